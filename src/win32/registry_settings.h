// The settings store of the Win32 window: text values under
// HKEY_CURRENT_USER\Software\NoLimits Rail-Kit\Recent Files (REG_SZ, UTF-16 in the registry,
// UTF-8 in the program).
#pragma once

#include <string>

#include "app/recent_files.h"

namespace railkit::win32 {

inline constexpr const wchar_t* kSettingsKey = L"Software\\NoLimits Rail-Kit\\Recent Files";

class RegistrySettingsStore : public app::SettingsStore {
  public:
    // The values under HKEY_CURRENT_USER\key (tests name a key of their own).
    explicit RegistrySettingsStore(std::wstring key = kSettingsKey);

    std::optional<std::string> Read(const std::string& name) const override;
    void Write(const std::string& name, const std::string& value) override;
    void Remove(const std::string& name) override;

  private:
    std::wstring key_;
};

}  // namespace railkit::win32
