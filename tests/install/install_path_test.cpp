// Finding the installation folder: own folder, then the registry, then the user.
#include "install/install_path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/file_io.h"
#include "common/unicode_text.h"
#include "install/native_path.h"
#include "install/registry/memory_registry.h"
#include "tests/install/install_fixture.h"

namespace railkit::install {
namespace {

// Maps the native folder root to drive Q:, so that the tests run alike on every system.
class DriveQ final : public PathMapper {
  public:
    // The root is kept with a trailing separator, so the prefix test in NativeToWindows matches
    // whole folder names only: with the root "/tmp/t/" a path such as "/tmp/tx/a" is not taken as
    // lying below it.
    explicit DriveQ(std::string root) : root_(WithNativeSeparator(std::move(root))) {}
    // "Q:\Games\" becomes the root followed by "Games" and a native separator. A path on another
    // drive, or one without "Q:\" in front, has no native form here and gives an empty string.
    std::string WindowsToNative(const std::string& windows) const override {
        if (windows.rfind("Q:\\", 0) != 0) return {};
        std::string rest = windows.substr(3);
        for (char& c : rest) {
            if (c == '\\') c = kNativeSeparator;
        }
        return root_ + rest;
    }
    std::string NativeToWindows(const std::string& native) const override {
        // Searching backwards from position 0 can match only at the start, so this is a "starts
        // with" test. A path outside the root gives an empty string.
        if (native.rfind(root_, 0) != 0) return {};
        std::string rest = native.substr(root_.size());
        for (char& c : rest) {
            if (c == kNativeSeparator) c = '\\';
        }
        return "Q:\\" + rest;
    }

  private:
    std::string root_;
};

class FindInstall : public ::testing::Test {
  protected:
    // The returned folder ends with a separator, so tests can append a file name directly.
    // Creating a folder that already exists is no error, so an expectation may call this again
    // just to get the path.
    std::string Folder(const std::string& name) {
        const auto path = dir_.Path() / name;
        std::filesystem::create_directories(path);
        return WithNativeSeparator(path.string());
    }
    // Type 1 is REG_SZ. The terminating zero is added here because registry text is normally
    // stored with it; value itself may hold further zeros, which some cases rely on.
    void SetInstPath(const std::string& value) {
        registry_.SetRaw(kHkeyCurrentUser, "Software\\NoLimits Coasters", "InstPath", 1,
                         value + '\0');
    }
    // An asking step that counts its calls and answers answer.
    AskForSimulator Ask(std::optional<std::string> answer) {
        // The answer is copied into the step, but the counter is reached through this, so the step
        // must not outlive the fixture.
        return [this, answer] {
            ++asked_;
            return answer;
        };
    }

    testing::TempDir dir_;
    // Members are initialized in the order of their declaration, and the mapper reads the path of
    // dir_, so dir_ has to stay above it.
    DriveQ mapper_{dir_.Path().string()};
    MemoryRegistry registry_;
    int asked_ = 0;
};

TEST_F(FindInstall, OwnFolderWithTheSimulatorInAnyCaseComesFirst) {
    const std::string own = Folder("NoLimits");
    testing::WriteText(own + "nolimitssimulator.EXE", "MZ");
    // The registry names another folder on purpose: were it consulted, the source, the path or the
    // log would give it away.
    SetInstPath("Q:\\Elsewhere");
    InstallFolder found;
    const std::string given = own.substr(0, own.size() - 1);  // without the separator
    ASSERT_TRUE(FindNoLimitsPath(given, registry_, mapper_, Ask("x"), found));
    EXPECT_EQ(found.Source, InstallSource::OwnFolder);
    EXPECT_EQ(found.NativePath, own);
    EXPECT_EQ(found.WindowsPath, "Q:\\NoLimits\\");
    EXPECT_TRUE(registry_.Log().empty());  // no registry read
    EXPECT_EQ(asked_, 0);
}

// The search needs a regular file of that name. The registry is empty and there is no asking step,
// so nothing after the own folder can succeed either.
TEST_F(FindInstall, AFolderNamedLikeTheSimulatorDoesNotCount) {
    const std::string own = Folder("Tools");
    std::filesystem::create_directories(own + "NoLimitsSimulator.exe");
    InstallFolder found;
    EXPECT_FALSE(FindNoLimitsPath(own, registry_, mapper_, nullptr, found));
}

TEST_F(FindInstall, RegistryValueIsTakenAsItIsWithABackslash) {
    struct Case {
        std::string Value;
        std::string Windows;
    };
    // A backslash is added only where none ends the value. The empty value therefore becomes a
    // lone "\", for which DriveQ has no native form, and it still counts as found.
    const Case cases[] = {
        {"Q:\\Games\\NoLimits", "Q:\\Games\\NoLimits\\"},
        {"Q:\\Games\\NoLimits\\", "Q:\\Games\\NoLimits\\"},
        {"", "\\"},
    };
    const std::string own = Folder("Tools");
    for (const Case& c : cases) {
        SetInstPath(c.Value);
        InstallFolder found;
        // The asking step would answer if it were called, so the count of zero below shows that
        // the registry value alone was enough.
        ASSERT_TRUE(FindNoLimitsPath(own, registry_, mapper_, Ask("x"), found)) << c.Value;
        EXPECT_EQ(found.Source, InstallSource::Registry);
        EXPECT_EQ(found.WindowsPath, c.Windows);
        EXPECT_EQ(found.NativePath,
                  mapper_.WindowsToNative(c.Windows));  // not tested for the simulator
    }
    EXPECT_EQ(asked_, 0);
}

// A REG_EXPAND_SZ InstPath is expanded with the system's variables (in any letter case); one
// that names a variable without a value is no folder: the user is asked, and the reason names
// the variable.
TEST_F(FindInstall, AnExpandableRegistryValueIsExpanded) {
    registry_.SetVariable("ProgramFiles", "Q:\\Program Files");
    registry_.SetVariable("ProgramFiles(x86)", "Q:\\Program Files (x86)");
    registry_.SetVariable("SystemDrive", "Q:");
    struct Case {
        std::string Value;
        std::string Windows;  // empty: not found, the user is asked
    };
    // Only a name between two percent signs is replaced. "50%%" has nothing between its signs and
    // "100%" has no second sign, so both stay as they are. USERPROFILE is never set above, which
    // makes the last case fail.
    const Case cases[] = {
        {"%ProgramFiles%\\NoLimits", "Q:\\Program Files\\NoLimits\\"},
        {"%programfiles(X86)%\\NoLimits", "Q:\\Program Files (x86)\\NoLimits\\"},
        {"%SystemDrive%\\Games\\50%%", "Q:\\Games\\50%%\\"},
        {"%SystemDrive%\\Games\\100%", "Q:\\Games\\100%\\"},
        {"%USERPROFILE%\\NoLimits", ""},
    };
    const std::string own = Folder("Tools");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        // Type 2 is REG_EXPAND_SZ.
        registry_.SetRaw(kHkeyCurrentUser, "Software\\NoLimits Coasters", "InstPath", 2,
                         c.Value + '\0');
        // The fixture, and with it the counter, is shared by all rounds of the loop.
        asked_ = 0;
        InstallFolder found;
        const bool ok = FindNoLimitsPath(own, registry_, mapper_, Ask(std::nullopt), found);
        EXPECT_EQ(ok, !c.Windows.empty());
        EXPECT_EQ(asked_, c.Windows.empty() ? 1 : 0);
        if (ok) {
            EXPECT_EQ(found.Source, InstallSource::Registry);
            EXPECT_EQ(found.WindowsPath, c.Windows);
        }
    }
    std::string ignored;
    RegError why;
    // The registry still holds the value of the last case, so the case with %USERPROFILE% has to
    // stay at the end of the table.
    EXPECT_FALSE(registry_.RegReadPath(kHkeyCurrentUser, "Software\\NoLimits Coasters", "InstPath",
                                       ignored, &why));
    EXPECT_NE(why.Message.find("names the variable %USERPROFILE%, which has no value"),
              std::string::npos)
        << why.Message;
    // Other readers of the registry still take only REG_SZ.
    EXPECT_FALSE(registry_.RegReadValue(kHkeyCurrentUser, "Software\\NoLimits Coasters", "InstPath",
                                        ignored));
}

TEST_F(FindInstall, TheUserIsAskedLastAndTheFolderOfTheChosenFileIsTaken) {
    const std::string own = Folder("Tools");
    // Only "Games" is created; the "NoLimits" folder and the simulator in it do not exist. The
    // user's choice is thus taken without a look at the disk, and its file name is cut off.
    const std::string chosen =
        Folder("Games") + "NoLimits" + kNativeSeparator + "NoLimitsSimulator.exe";
    InstallFolder found;
    ASSERT_TRUE(FindNoLimitsPath(own, registry_, mapper_, Ask(chosen), found));
    EXPECT_EQ(asked_, 1);
    EXPECT_EQ(found.Source, InstallSource::User);
    EXPECT_EQ(found.WindowsPath, "Q:\\Games\\NoLimits\\");
    EXPECT_EQ(found.NativePath, Folder("Games") + "NoLimits" + kNativeSeparator);
    // The single log entry shows that the registry was tried once, and failed, before the user's
    // answer was used.
    ASSERT_EQ(registry_.Log().size(), 1u);
    EXPECT_EQ(registry_.Log()[0],
              "read HKEY_CURRENT_USER\\Software\\NoLimits Coasters [InstPath] -> fail");
}

TEST_F(FindInstall, NoAnswerLeavesTheFolderUntouched) {
    const std::string own = Folder("Tools");
    InstallFolder found;
    // The marker text shows that the result is written on success only, both when the user gives
    // no answer and when there is no asking step at all.
    found.WindowsPath = "untouched";
    EXPECT_FALSE(FindNoLimitsPath(own, registry_, mapper_, Ask(std::nullopt), found));
    EXPECT_EQ(asked_, 1);
    EXPECT_FALSE(FindNoLimitsPath(own, registry_, mapper_, nullptr, found));
    EXPECT_EQ(found.WindowsPath, "untouched");
    EXPECT_EQ(found.Source, InstallSource::None);
}

// Neither input ends with a separator, yet both forms of the result do.
TEST(InstallFolderText, WindowsPathsAreMappedAndNativeFoldersGetTheirWindowsForm) {
    testing::TempDir dir;
    const DriveQ mapper(dir.Path().string());
    const InstallFolder windows = InstallFolderFromText("Q:\\Games", mapper);
    EXPECT_EQ(windows.WindowsPath, "Q:\\Games\\");
    EXPECT_EQ(windows.NativePath, WithNativeSeparator((dir.Path() / "Games").string()));
#ifndef _WIN32
    // On Windows every native folder is a Windows path already.
    const InstallFolder native = InstallFolderFromText((dir.Path() / "NL").string(), mapper);
    EXPECT_EQ(native.WindowsPath, "Q:\\NL\\");
    EXPECT_EQ(native.Source, InstallSource::User);
#endif
}

}  // namespace
}  // namespace railkit::install

namespace railkit::install {
namespace {

// A Windows path comes back unchanged even on a drive the mapper does not know. A native file
// outside the mapped root has no Windows form and gives an empty string.
TEST(WindowsFormOfFile, NativeFilesGetTheirDriveWindowsPathsStay) {
    testing::TempDir dir;
    const DriveQ mapper(dir.Path().string());
    EXPECT_EQ(WindowsFormOfFile("D:\\Icons\\my.ico", mapper), "D:\\Icons\\my.ico");
    EXPECT_EQ(WindowsFormOfFile("", mapper), "");
#ifndef _WIN32
    EXPECT_EQ(WindowsFormOfFile((dir.Path() / "icons" / "my.ico").string(), mapper),
              "Q:\\icons\\my.ico");
    EXPECT_EQ(WindowsFormOfFile("/elsewhere/my.ico", mapper), "");
#endif
}

// A value with a zero inside names the text before the zero, in both forms, and that folder is
// taken only when the simulator is there; otherwise the user is asked.
TEST_F(FindInstall, ValueWithAZeroInsideNamesTheTextBeforeItAndNeedsTheSimulator) {
    struct Case {
        const char* Name;
        std::string Stored;
        bool Simulator;
        bool Found;
    };
    // The lengths are given because a string built from a plain literal would end at the first
    // zero: "Q:\WithSim" is 10 characters, the zero 1 and "Q:\Else" 7, together 18. In the second
    // and third case the text after the zero names the folder with the simulator and must still be
    // ignored.
    const std::vector<Case> cases = {
        {"CutWithSimulator", std::string("Q:\\WithSim\0Q:\\Else", 18), true, true},
        {"CutWithoutSimulator", std::string("Q:\\NoSim\0Q:\\WithSim", 19), false, false},
        {"ZeroFirst", std::string("\0Q:\\WithSim", 11), false, false},
        {"TwoZerosAtTheEnd", std::string("Q:\\WithSim\0", 11), true, true},
    };
    const std::string withSim = Folder("WithSim");
    testing::WriteText(withSim + "NoLimitsSimulator.exe", "MZ");
    Folder("NoSim");
    for (const Case& c : cases) {
        SetInstPath(c.Stored);
        asked_ = 0;
        InstallFolder found;
        // With an empty own folder the registry value decides, and the asking step gives no
        // answer, so a refused value ends in failure with one question counted.
        const bool ok = FindNoLimitsPath("", registry_, mapper_, Ask(std::nullopt), found);
        EXPECT_EQ(ok, c.Found) << c.Name;
        EXPECT_EQ(asked_, c.Found ? 0 : 1) << c.Name;
        if (c.Found) {
            EXPECT_EQ(found.WindowsPath, "Q:\\WithSim\\") << c.Name;
            EXPECT_EQ(found.NativePath, withSim) << c.Name;
            EXPECT_EQ(found.WindowsPath.find('\0'), std::string::npos) << c.Name;
        }
    }
}

TEST(OwnExecutable, PathIsTheRunningProgramAndFolderHoldsIt) {
    const std::string path = OwnExecutablePath();
    ASSERT_FALSE(path.empty());
    const std::filesystem::path exe = common::PathFromUtf8(path);
    EXPECT_TRUE(exe.is_absolute()) << path;
    EXPECT_TRUE(std::filesystem::is_regular_file(exe)) << path;
    // This ties the test to the name of the test program: renaming that program means changing the
    // text here.
    EXPECT_NE(exe.filename().string().find("railkit_install_tests"), std::string::npos) << path;
    EXPECT_EQ(WithNativeSeparator(common::Utf8FromPath(exe.parent_path())), OwnExecutableFolder());
}

}  // namespace
}  // namespace railkit::install
