// The registry of a Wine prefix, read from and written to its text hives: user.reg holds
// HKEY_CURRENT_USER, system.reg holds HKEY_CLASSES_ROOT below "Software\Classes".
#pragma once

#include <string>

#include "install/registry/registry.h"

namespace railkit::install {

class WineRegistry final : public Registry {
  public:
    // prefix: the prefix folder (the one holding user.reg and system.reg).
    explicit WineRegistry(std::string prefix) : prefix_(std::move(prefix)) {}

    std::string Describe() const override { return "Wine prefix " + prefix_; }
    const std::string& Prefix() const { return prefix_; }

  protected:
    RegError QueryValue(std::uint32_t root, const std::string& keyPath,
                        const std::string& valueName, Query& query) override;
    RegError SetValue(std::uint32_t root, const std::string& keyPath, const std::string& valueName,
                      std::uint32_t type, const std::string& data, bool& existed) override;
    RegError DeleteKey(std::uint32_t root, const std::string& keyPath) override;
    // The prefix's own values of the standard variables: SystemRoot, SystemDrive, ProgramFiles,
    // ProgramFiles(x86) and USERPROFILE, as its system.reg and user.reg hold them.
    std::optional<std::string> Variable(const std::string& name) override;

  private:
    std::optional<std::string> Variable(const std::string& name, int depth);
    RegError QueryHive(std::uint32_t root, const std::string& keyPath, const std::string& valueName,
                       Query& query);

    std::string prefix_;
};

// True when a wineserver runs on prefix: it holds the lock file of the prefix's server folder
// (/tmp/.wine-<uid>/server-<dev>-<inode>/lock, or, for Wine builds that name their own temporary
// folder in prefix/wineserver, that folder's server-<dev>-<inode>/lock). Sets why to a sentence
// naming the server's process when it runs. Reads only; the server is not contacted.
bool WineserverRunning(const std::string& prefix, std::string* why);

}  // namespace railkit::install
