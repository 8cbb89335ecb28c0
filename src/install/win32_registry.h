// The Windows registry through the ANSI registry functions (Windows builds only).
#pragma once

#ifdef _WIN32

#include <string>

#include "install/registry.h"

namespace railkit::install {

class Win32Registry final : public Registry {
  public:
    std::string Describe() const override { return "Windows registry"; }

  protected:
    RegError QueryValue(std::uint32_t root, const std::string& keyPath,
                        const std::string& valueName, Query& query) override;
    RegError SetValue(std::uint32_t root, const std::string& keyPath, const std::string& valueName,
                      std::uint32_t type, const std::string& data, bool& existed) override;
    RegError DeleteKey(std::uint32_t root, const std::string& keyPath) override;
};

}  // namespace railkit::install

#endif
