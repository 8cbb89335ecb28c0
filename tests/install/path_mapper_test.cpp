// Windows paths of a Wine prefix and their native folders, through the prefix's drive links.
#ifndef _WIN32
#include "install/path_mapper.h"

#include <gtest/gtest.h>

#include "tests/install/install_fixture.h"

namespace railkit::install {
namespace {

namespace fs = std::filesystem;

class WineDrives : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::MakeFakePrefix(dir_.Path());
        fs::create_directories(dir_.Path() / "drive_c" / "Games" / "NoLimits" / "Environments");
        fs::create_directories(dir_.Path() / "media" / "cd");
        fs::create_symlink(dir_.Path() / "media" / "cd", dir_.Path() / "dosdevices" / "D:");
    }
    std::string Native(const std::string& below) const { return (dir_.Path() / below).string(); }

    testing::TempDir dir_;
    WinePathMapper mapper_{dir_.Path().string()};
};

TEST_F(WineDrives, WindowsPathsMapThroughTheDriveLinksInAnyCase) {
    struct Case {
        std::string Windows;
        std::string Native;  // below the prefix; "" for none
    };
    const Case cases[] = {
        {"C:\\Games\\NoLimits\\", "drive_c/Games/NoLimits/"},
        {"c:\\GAMES\\nolimits", "drive_c/Games/NoLimits"},
        {"C:/games/NoLimits/environments/", "drive_c/Games/NoLimits/Environments/"},
        {"C:\\Games\\NoLimits\\New Folder\\", "drive_c/Games/NoLimits/New Folder/"},  // not there
        {"C:\\Games\\..\\Games\\.\\NoLimits", "drive_c/Games/NoLimits"},
        {"C:\\", "drive_c/"},
        {"C:", "drive_c/"},
        {"d:\\", "media/cd/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mapper_.WindowsToNative(c.Windows), Native(c.Native)) << c.Windows;
    for (const char* none : {"E:\\Games\\", "\\", "", "Games\\NoLimits", "\\\\server\\share"}) {
        EXPECT_EQ(mapper_.WindowsToNative(none), "") << none;
    }
}

TEST_F(WineDrives, NativePathsTakeTheDriveThatHoldsThemMost) {
    EXPECT_EQ(mapper_.NativeToWindows(Native("drive_c/Games/NoLimits/")), "C:\\Games\\NoLimits\\");
    EXPECT_EQ(mapper_.NativeToWindows(Native("drive_c/Games/NoLimits")), "C:\\Games\\NoLimits");
    EXPECT_EQ(mapper_.NativeToWindows(Native("drive_c")), "C:\\");
    EXPECT_EQ(mapper_.NativeToWindows(Native("media/cd/x.ico")), "D:\\x.ico");
    // Outside every drive but z: (the whole file system).
    EXPECT_EQ(mapper_.NativeToWindows("/usr/share/icons/"), "Z:\\usr\\share\\icons\\");
    fs::remove(dir_.Path() / "dosdevices" / "z:");
    EXPECT_EQ(mapper_.NativeToWindows("/usr/share/icons/"), "");
}

TEST_F(WineDrives, BothFormsAreUtf8AndMatchInAnyCase) {
    fs::create_directories(dir_.Path() / "drive_c" / "Caf\xC3\xA9");
    fs::create_directories(dir_.Path() / "drive_c" / "\xD0\x96\xC3\xBF");
    EXPECT_EQ(mapper_.WindowsToNative("C:\\CAF\xC3\x89\\"), Native("drive_c/Caf\xC3\xA9/"));
    EXPECT_EQ(mapper_.NativeToWindows(Native("drive_c/Caf\xC3\xA9/")), "C:\\Caf\xC3\xA9\\");
    // Cyrillic and the y diaeresis, whose capital lies outside Latin-1.
    EXPECT_EQ(mapper_.WindowsToNative("C:\\\xD0\xB6\xC5\xB8\\"),
              Native("drive_c/\xD0\x96\xC3\xBF/"));
}

}  // namespace
}  // namespace railkit::install
#endif
