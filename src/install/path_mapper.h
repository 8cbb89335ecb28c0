// Translation between the Windows form of a path, which the simulator and the registry use, and
// the native folder the program reads and writes.
#pragma once

#include <string>

namespace railkit::install {

// Maps paths between the two forms. On Windows both forms are the same; under Wine the drive
// letters are the links in the prefix's "dosdevices" folder.
class PathMapper {
  public:
    virtual ~PathMapper() = default;

    // Both forms are UTF-8.
    // The native path of a Windows path such as "C:\Games\NoLimits\". Parts below the drive are
    // matched without regard to case against what exists; parts that do not exist keep their
    // spelling. A trailing "\" becomes the native separator. Empty when the drive is unknown or
    // the path names no drive.
    virtual std::string WindowsToNative(const std::string& windowsPath) const = 0;

    // The Windows form of a native path: the drive whose folder holds it (the longest match),
    // with "\" as separator. Empty when no drive holds it.
    virtual std::string NativeToWindows(const std::string& nativePath) const = 0;
};

// Windows builds: returns paths unchanged.
class IdentityPathMapper final : public PathMapper {
  public:
    std::string WindowsToNative(const std::string& windowsPath) const override {
        return windowsPath;
    }
    std::string NativeToWindows(const std::string& nativePath) const override { return nativePath; }
};

// The drive links of a Wine prefix: prefix/dosdevices/c: -> ../drive_c and so on. The links are
// read on every call.
class WinePathMapper final : public PathMapper {
  public:
    explicit WinePathMapper(std::string prefix) : prefix_(std::move(prefix)) {}
    std::string WindowsToNative(const std::string& windowsPath) const override;
    std::string NativeToWindows(const std::string& nativePath) const override;
    const std::string& Prefix() const { return prefix_; }

  private:
    std::string prefix_;
};

// The Wine prefix in use: $WINEPREFIX when set and not empty, else $HOME/.wine. Empty when
// neither variable is set.
std::string DefaultWinePrefix();

}  // namespace railkit::install
