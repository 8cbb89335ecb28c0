// The Windows registry through the wide registry functions (Windows builds only): the registry
// layer's UTF-8 text is converted to UTF-16 at each call and back, so any path works whatever the
// system's ANSI code page is.
#pragma once

#ifdef _WIN32

#include <string>

#include "install/registry/registry.h"

namespace railkit::install {

class Win32Registry final : public Registry {
  public:
    std::string Describe() const override { return "Windows registry"; }
    void NotifyFileTypesChanged() override;

  protected:
    RegError QueryValue(std::uint32_t root, const std::string& keyPath,
                        const std::string& valueName, Query& query) override;
    RegError SetValue(std::uint32_t root, const std::string& keyPath, const std::string& valueName,
                      std::uint32_t type, const std::string& data, bool& existed) override;
    RegError DeleteKey(std::uint32_t root, const std::string& keyPath) override;
    // The process's environment, through ExpandEnvironmentStringsW.
    std::optional<std::string> Variable(const std::string& name) override;
};

}  // namespace railkit::install

#endif
