// find-install, env-scan, env-organize and associate, run as a user runs them, on a Wine prefix
// and an installation made in a temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "install/registry/wine_registry.h"
#include "tests/cli/cli_paths.h"
#include "tests/install/install_fixture.h"
#include "tests/support/run_cli.h"

namespace railkit::cli {
namespace {

namespace fs = std::filesystem;
using install::testing::ReadText;
using install::testing::WriteText;
using railkit::testing::RunCli;

// Gives each test a temporary folder that holds a Wine prefix, an installation inside its drive_c
// and a home folder, with WINEPREFIX and HOME pointing at them. SetUp only works out the paths and
// creates the home; the prefix itself appears when a test calls MakePrefix, so a test can also run
// with nothing to find. Put adds files to the installation, while Tree and Read report what a
// command left on disk and in the registry.
class InstallCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        prefix_ = dir_.Path() / "prefix";
        install_ = prefix_ / "drive_c" / "games" / "nolimits";
        setenv("WINEPREFIX", prefix_.c_str(), 1);
        // The search also looks through the home folder's prefixes: an empty home of its own.
        if (const char* home = std::getenv("HOME")) oldHome_ = home;
        fs::create_directories(dir_.Path() / "home");
        setenv("HOME", (dir_.Path() / "home").c_str(), 1);
    }
    // HOME belongs to the whole test process, so it is put back for the tests that follow. If it
    // was not set before, it is removed again, since an empty value is not the same as none.
    void TearDown() override {
        if (oldHome_) {
            setenv("HOME", oldHome_->c_str(), 1);
        } else {
            unsetenv("HOME");
        }
    }
    // A Bottles prefix of the home folder with the simulator in Program Files; returns it.
    fs::path MakeBottle(const std::string& name) {
        const fs::path bottle = dir_.Path() / "home/.local/share/bottles/bottles" / name;
        install::testing::MakeFakePrefix(bottle);
        WriteText(bottle / "drive_c/Program Files/NoLimits/NoLimitsSimulator.exe", "MZ");
        return bottle;
    }
    // Creates the prefix and the installation folder, with or without the registry entry that
    // leads to it. Wine's registry files double each backslash, hence four in the source for one
    // in the path. The entry says Games\NoLimits while the folder on disk is games/nolimits, so
    // the program has to match names regardless of case, as Windows does.
    void MakePrefix(bool withInstPath = true) {
        install::testing::MakeFakePrefix(
            prefix_, withInstPath ? "\n[Software\\\\NoLimits Coasters] 1700000000\n#time=1d9\n"
                                    "\"InstPath\"=\"C:\\\\Games\\\\NoLimits\"\n"
                                  : "");
        fs::create_directories(install_);
    }
    void Put(const std::string& relative, const std::string& text) {
        WriteText(install_ / relative, text);
    }
    // Maps each path below the installation to its text, or to "<folder>" for a directory. Two
    // such maps are equal only if nothing was added, removed, renamed or rewritten, and empty
    // folders count as well.
    std::map<std::string, std::string> Tree() const {
        std::map<std::string, std::string> tree;
        for (const auto& entry : fs::recursive_directory_iterator(install_)) {
            tree[fs::relative(entry.path(), install_).generic_string()] =
                entry.is_directory() ? "<folder>" : ReadText(entry.path());
        }
        return tree;
    }
    std::string Read(const std::string& key, const std::string& name = "") {
        install::WineRegistry registry(prefix_.string());
        std::string value = "<none>";
        registry.RegReadValue(install::kHkeyClassesRoot, key, name, value);
        return value;
    }

    railkit::testing::TempDir dir_;
    // Empty when HOME was not set. It is a copy because the pointer from getenv may no longer be
    // valid once setenv has changed the variable.
    std::optional<std::string> oldHome_;
    fs::path prefix_;
    fs::path install_;
};

TEST_F(InstallCommands, FindInstallPrintsBothForms) {
    MakePrefix();
    const auto r = RunCli(kCli, {"find-install"});
    EXPECT_EQ(r.ExitCode, 0) << r.Out;
    // NoLimitsPath keeps the spelling of the registry and gains a closing backslash, while Folder
    // is the real path with the lower-case names on disk.
    EXPECT_EQ(r.Out, "NoLimitsPath: C:\\Games\\NoLimits\\\nFolder: " + install_.string() +
                         "/\nFound in: InstPath in " + prefix_.string() +
                         "/user.reg\nWine prefix: " + prefix_.string() + "/ (WINEPREFIX)\n");
}

TEST_F(InstallCommands, FindInstallAllListsEveryPrefixAndPrefixChoosesOne) {
    MakePrefix();
    // The bottle has no InstPath entry, so it can be found only through the simulator's program
    // file, which is what its "Found in" line must say.
    const fs::path bottle = MakeBottle("Coasters");
    const std::string bottleFolder = bottle.string() + "/drive_c/Program Files/NoLimits/";
    const auto all = RunCli(kCli, {"find-install", "--all"});
    EXPECT_EQ(all.ExitCode, 0) << all.Out;
    // The WINEPREFIX installation comes first and the home folder's bottle second, with an empty
    // line between them. The order matters, because a run without --all takes the first.
    EXPECT_EQ(all.Out, "NoLimitsPath: C:\\Games\\NoLimits\\\nFolder: " + install_.string() +
                           "/\nFound in: InstPath in " + prefix_.string() +
                           "/user.reg\nWine prefix: " + prefix_.string() +
                           "/ (WINEPREFIX)\n\n"
                           "NoLimitsPath: C:\\Program Files\\NoLimits\\\nFolder: " +
                           bottleFolder + "\nFound in: NoLimitsSimulator.exe in " + bottleFolder +
                           "\nWine prefix: " + bottle.string() + "/ (Bottles)\n");

    // Without --all the first is taken, and the others are mentioned.
    const auto first = RunCli(kCli, {"find-install"});
    EXPECT_EQ(first.ExitCode, 0);
    EXPECT_NE(first.Out.find("NoLimitsPath: C:\\Games\\NoLimits\\\n"), std::string::npos);
    EXPECT_NE(first.Out.find("(1 more installation was found"), std::string::npos) << first.Out;

    const auto chosen = RunCli(kCli, {"find-install", "--prefix", bottle.string()});
    EXPECT_EQ(chosen.ExitCode, 0) << chosen.Out;
    // A prefix named by the user has no origin to report, so the last line ends without the
    // "(Bottles)" of the listing above.
    EXPECT_EQ(chosen.Out, "NoLimitsPath: C:\\Program Files\\NoLimits\\\nFolder: " + bottleFolder +
                              "\nFound in: NoLimitsSimulator.exe in " + bottleFolder +
                              "\nWine prefix: " + bottle.string() + "/\n");

    // The installation lies inside a prefix but is not one itself; --prefix wants the prefix's own
    // folder and does not search upwards from a folder within it.
    const auto notPrefix = RunCli(kCli, {"env-scan", "--prefix", install_.string()});
    EXPECT_EQ(notPrefix.ExitCode, 1);
    EXPECT_NE(notPrefix.Out.find("is no Wine prefix"), std::string::npos) << notPrefix.Out;
    // Two installations can still be found at this point, so exit code 1 shows that --prefix
    // limits the search of --all instead of adding to it.
    const auto empty =
        RunCli(kCli, {"find-install", "--all", "--prefix", (dir_.Path() / "home").string()});
    EXPECT_EQ(empty.ExitCode, 1) << empty.Out;
}

TEST_F(InstallCommands, TheChosenPrefixIsTheOneWorkedOn) {
    MakePrefix();
    const fs::path bottle = MakeBottle("Coasters");
    // Only the bottle gets an environment. A scan of the WINEPREFIX installation by mistake would
    // not count the one expected below.
    WriteText(bottle / "drive_c/Program Files/NoLimits/Environments/Alpine.env",
              "sky.texture.path = Environments/alpine_sky.bmp\r\n");
    const auto scan = RunCli(kCli, {"env-scan", "--prefix", bottle.string()});
    EXPECT_EQ(scan.ExitCode, 0) << scan.Out;
    EXPECT_NE(scan.Out.find("Wine prefix: " + bottle.string() + "/\nTotal Environments: 1\n"),
              std::string::npos)
        << scan.Out;

    const auto r = RunCli(kCli, {"associate", "--prefix", bottle.string()});
    EXPECT_EQ(r.ExitCode, 0) << r.Out;
    EXPECT_NE(r.Out.find("Registry: Wine prefix " + bottle.string()), std::string::npos) << r.Out;
    // Read looks only into prefix_, so the bottle's registry has to be opened separately.
    install::WineRegistry bottles(bottle.string());
    std::string command;
    ASSERT_TRUE(bottles.RegReadValue(install::kHkeyClassesRoot,
                                     "NoLimits.Trackfile\\Shell\\Ride\\Command", "", command));
    EXPECT_EQ(command, "\"C:\\Program Files\\NoLimits\\NoLimitsSimulator.exe\" -s \"%1\"");
    EXPECT_EQ(Read(".nltrack"), "<none>");  // the other prefix is left alone

    // --install inside a prefix works on that prefix's registry.
    const auto inside = RunCli(kCli, {"associate", "--install", install_.string()});
    EXPECT_EQ(inside.ExitCode, 0) << inside.Out;
    EXPECT_EQ(Read(".nltrack"), "NoLimits.Trackfile");
}

TEST_F(InstallCommands, FindInstallWithNothingToFindFails) {
    // MakePrefix is not called: WINEPREFIX names a folder that does not exist, and the home is
    // empty.
    const auto r = RunCli(kCli, {"find-install"});
    EXPECT_EQ(r.ExitCode, 1);
    // rfind with position 0 can match only at the very start, so the message must open the output;
    // the hint about --install may come anywhere after it.
    EXPECT_EQ(r.Out.rfind("Unable to locate your NoLimits Installation Path.\n", 0), 0u) << r.Out;
    EXPECT_NE(r.Out.find("--install"), std::string::npos);
}

TEST_F(InstallCommands, DryRunPrintsAPlanAndChangesNothing) {
    MakePrefix();
    // Alpine's texture exists but lies outside the environment's own folder, so it is copied to
    // Environments/Alpine. Gone's texture does not exist, so only its path is rewritten and a note
    // is given. Once copied, the original sky is a loose file like readme.txt, which makes two
    // environments, one copied texture and two moved files.
    Put("Environments/Alpine.env", "sky.texture.path = Environments/alpine_sky.bmp\r\n");
    Put("Environments/Gone.env", "sky.texture.path = Environments\\missing.bmp\r\n");
    Put("Environments/alpine_sky.bmp", "sky");
    Put("Environments/readme.txt", "r");
    // Taken after the last Put, so that any later difference is the command's doing.
    const auto before = Tree();
    const auto r = RunCli(kCli, {"env-organize", "--dry-run"});
    EXPECT_EQ(r.ExitCode, 0) << r.Out;
    // The whole output is compared because the order of the steps is part of the plan: the sky
    // must be copied before the original is moved away.
    EXPECT_EQ(
        r.Out,
        "Installation folder: " + install_.string() + "/\nWine prefix: " + prefix_.string() +
            "/ (WINEPREFIX)\n"
            "Dry run, nothing is changed. The organizer would:\n"
            "  create folder Environments/Alpine\n"
            "  copy Environments/alpine_sky.bmp -> Environments/Alpine/alpine_sky.bmp\n"
            "  rewrite Environments/Alpine.env\n"
            "  rewrite Environments/Gone.env\n"
            "  create folder Environments/__Unused Files__\n"
            "  move Environments/alpine_sky.bmp -> Environments/__Unused Files__/alpine_sky.bmp\n"
            "  move Environments/readme.txt -> Environments/__Unused Files__/readme.txt\n"
            "Organize 2 environments.\n"
            "Copy 1 texture into their environments' folders.\n"
            "Move 2 loose files into \"__Unused Files__\".\n"
            "note: Environments/Gone.env: the texture \"Environments\\missing.bmp\" does not "
            "exist; its path now reads \"Environments\\Gone\\missing.bmp\".\n");
    EXPECT_EQ(Tree(), before);
}

// An environment's own text in the organizer's notes reaches a terminal with its controls shown,
// not acted on; to a pipe it is as the file holds it.
TEST_F(InstallCommands, NotesShowAnEnvironmentsControlCharactersEscapedOnATerminal) {
    MakePrefix(false);
    // A hex escape runs on as long as hex digits follow. The "g" of "gone" ends \x07; a name
    // starting with a letter from a to f would become part of the number. The sequences themselves
    // clear the screen and set the window title on common terminals.
    Put("Environments/Odd.env", "sky.texture.path = Environments\\\x1B[2J\x1B]0;x\x07gone.bmp\r\n");
    // Both runs share these arguments, so the kind of output is the only difference between them.
    const std::vector<std::string> args = {"env-organize", "--dry-run", "--install",
                                           install_.string()};
    const auto pipe = RunCli(kCli, args);
    EXPECT_EQ(pipe.ExitCode, 0) << pipe.Out;
    EXPECT_NE(pipe.Out.find("\x1B[2J\x1B]0;x\x07gone.bmp"), std::string::npos) << pipe.Out;
    const auto tty = testing::RunCliOnTerminal(kCli, args);
    EXPECT_EQ(tty.ExitCode, 0) << tty.Out;
    // The doubled backslashes make this a search for the visible characters \x1B, not for the
    // control byte. The two checks after it cover the whole output, not just this note.
    EXPECT_NE(tty.Out.find("\\x1B[2J\\x1B]0;x\\x07gone.bmp"), std::string::npos) << tty.Out;
    EXPECT_EQ(tty.Out.find('\x1B'), std::string::npos) << tty.Out;
    EXPECT_EQ(tty.Out.find('\x07'), std::string::npos) << tty.Out;
}

TEST_F(InstallCommands, OrganizeDoesTheWorkAndFailuresExitOne) {
    // No InstPath is needed, since --install names the folder directly.
    MakePrefix(false);
    Put("Environments/Alpine.env", "sky.texture.path = Environments/alpine_sky.bmp\r\n");
    Put("Environments/alpine_sky.bmp", "sky");
    // A file of the same name already waits in the unused folder, so moving the loose sky there
    // has to fail.
    Put("Environments/__Unused Files__/alpine_sky.bmp", "older sky");
    const std::string folder = install_.string();
    const auto scan = RunCli(kCli, {"env-scan", "--install", folder});
    EXPECT_EQ(scan.ExitCode, 0);
    EXPECT_NE(scan.Out.find("Total Environments: 1\nUnOrganized Environments: 1\n"),
              std::string::npos)
        << scan.Out;
    const auto r = RunCli(kCli, {"env-organize", "--install", folder});
    // One failed move is enough for exit code 1, yet the rest of the work is still done: the
    // texture is copied, the environment counts as organized, and the older file keeps its text.
    EXPECT_EQ(r.ExitCode, 1) << r.Out;
    EXPECT_NE(r.Out.find("error: Cannot move \"Environments/alpine_sky.bmp\""), std::string::npos)
        << r.Out;
    EXPECT_NE(r.Out.find("UnOrganized Environments: 0\n"), std::string::npos) << r.Out;
    EXPECT_EQ(ReadText(install_ / "Environments/Alpine/alpine_sky.bmp"), "sky");
    EXPECT_EQ(ReadText(install_ / "Environments/__Unused Files__/alpine_sky.bmp"), "older sky");
}

TEST_F(InstallCommands, AMissingInstallationFolderIsAFailure) {
    MakePrefix(false);
    const std::string missing = (install_ / "no such folder").string();
    for (const char* command : {"env-scan", "env-organize"}) {
        SCOPED_TRACE(command);
        const auto r = RunCli(kCli, {command, "--install", missing});
        EXPECT_EQ(r.ExitCode, 1);
        EXPECT_NE(r.Out.find("does not exist"), std::string::npos) << r.Out;
        // A total would make a mistyped path look like an installation without environments, so
        // none may be printed.
        EXPECT_EQ(r.Out.find("Total Environments"), std::string::npos) << r.Out;
    }
}

TEST_F(InstallCommands, AssociateWritesThePrefixRegistry) {
    MakePrefix();
    // The word on the command line differs from the name in the registry: "terraform" becomes the
    // action Tera, which starts NoLimitsTerraformer.exe.
    const auto r =
        RunCli(kCli, {"associate", "--double-click", "terraform", "--no-edit", "--icon", "extra2"});
    EXPECT_EQ(r.ExitCode, 0) << r.Out;
    // A new prefix never had the Edit action. Removing it is still listed as a step, marked "(not
    // there)", and does not count as a failure.
    EXPECT_NE(
        r.Out.find(
            "  remove HKEY_CLASSES_ROOT\\NoLimits.Trackfile\\Shell\\Edit\\Command  (not there)\n"),
        std::string::npos)
        << r.Out;
    EXPECT_EQ(Read(".nltrack"), "NoLimits.Trackfile");
    // The default value of Shell names the action that a double-click runs.
    EXPECT_EQ(Read("NoLimits.Trackfile\\Shell"), "Tera");
    EXPECT_EQ(Read("NoLimits.Trackfile\\Shell\\Tera\\Command"),
              "\"C:\\Games\\NoLimits\\NoLimitsTerraformer.exe\" \"%1\"");
    EXPECT_EQ(Read("NoLimits.Trackfile\\Shell\\Edit"), "<none>");
    // The number after the comma is the icon's index in the file: "extra2" leads to index 1 of
    // Iconbank.dll.
    EXPECT_EQ(Read("NoLimits.Trackfile\\DefaultIcon"), "C:\\Games\\NoLimits\\Iconbank.dll,1");
}

TEST_F(InstallCommands, DoubleClickRailkitOpensTracksInRailkitAndSaysWhere) {
    MakePrefix();
    const auto r = RunCli(kCli, {"associate", "--double-click", "railkit"});
    EXPECT_EQ(r.ExitCode, 0) << r.Out;
    // The action for Rail-Kit is stored under the name Tool. No --no option was given, so the
    // right-click list in the message holds all four actions.
    EXPECT_EQ(Read("NoLimits.Trackfile\\Shell"), "Tool");
    EXPECT_NE(r.Out.find("Written for all users, under HKEY_CLASSES_ROOT.\nDouble-click: Rail-Kit. "
                         "Right-click: Ride, Edit, Terraform, Rail-Kit. Icon: From Simulator.\n"),
              std::string::npos)
        << r.Out;
}

TEST_F(InstallCommands, OwnIconFilesAreNamedInTheirWindowsForm) {
    MakePrefix();
    WriteText(prefix_ / "drive_c" / "icons" / "track.ico", "ico");
    // The icon is given by its path on the host. Since it lies in the prefix's drive_c, it is
    // stored as a path on C:, with ",0" added for the first icon.
    const auto r =
        RunCli(kCli, {"associate", "--icon", (prefix_ / "drive_c/icons/track.ico").string()});
    EXPECT_EQ(r.ExitCode, 0) << r.Out;
    EXPECT_EQ(Read("NoLimits.Trackfile\\DefaultIcon"), "C:\\icons\\track.ico,0");
    // A path already in Windows form needs no translation. The test makes no such file, and the
    // command accepts the name all the same.
    const auto windows = RunCli(kCli, {"associate", "--icon", "D:\\Art\\Caf\xC3\xA9.ico"});
    EXPECT_EQ(windows.ExitCode, 0) << windows.Out;
    install::WineRegistry registry(prefix_.string());
    std::string icon;
    ASSERT_TRUE(registry.RegReadValue(install::kHkeyClassesRoot, "NoLimits.Trackfile\\DefaultIcon",
                                      "", icon));
    EXPECT_EQ(icon, "D:\\Art\\Caf\xC3\xA9.ico,0");  // as given, the registry layer's text is UTF-8
}

TEST_F(InstallCommands, UsageErrorsExitTwo) {
    MakePrefix();
    // Three rows switch off the very action that the double-click would run, the first of them
    // through the default. The others have an unknown action, an unknown option and a surplus
    // word.
    const std::vector<std::vector<std::string>> cases = {
        {"associate", "--no-ride"},  // Ride is the double-click action
        {"associate", "--double-click", "edit", "--no-edit"},
        {"associate", "--double-click", "fly"},
        {"associate", "--double-click", "railkit", "--no-railkit"},
        {"env-organize", "--force"},
        {"env-scan", "extra"},
    };
    for (const auto& words : cases) {
        const auto r = RunCli(kCli, words);
        // The message prints words[1], so each row needs at least two words.
        EXPECT_EQ(r.ExitCode, 2) << words[1] << r.Out;
    }
    // Checked once after all the rows: a call refused for its usage must not have written any part
    // of the association.
    EXPECT_EQ(Read(".nltrack"), "<none>");
}

}  // namespace
}  // namespace railkit::cli
