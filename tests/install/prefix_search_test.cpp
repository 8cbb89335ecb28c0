// The search through every Wine prefix of a home folder: which folders are prefixes, where the
// launchers keep theirs, what counts as an installation, and the bounds of the search.
#include "install/prefix_search.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "install/native_path.h"
#include "tests/install/install_fixture.h"

namespace railkit::install {
namespace {

namespace fs = std::filesystem;
using testing::MakeFakePrefix;
using testing::WriteText;

// The user.reg lines that name the installation folder.
std::string InstPathLines(const std::string& windowsFolder) {
    std::string escaped;
    for (char c : windowsFolder) {
        if (c == '\\') escaped += '\\';
        escaped += c;
    }
    return "\n[Software\\\\NoLimits Coasters] 1700000000\n#time=1d9\n\"InstPath\"=\"" + escaped +
           "\"\n";
}

class PrefixSearch : public ::testing::Test {
  protected:
    fs::path Home() const { return home_.Path(); }
    SearchPlaces Places() const { return {Home().string(), wineprefix_}; }
    // A prefix at relative (below the home), its user.reg naming instPath when given, with the
    // simulator in drive_c's folder simulatorAt when given.
    fs::path Prefix(const std::string& relative, const std::string& instPath = {},
                    const std::string& simulatorAt = {}) {
        const fs::path prefix = Home() / relative;
        MakeFakePrefix(prefix, instPath.empty() ? std::string() : InstPathLines(instPath));
        if (!simulatorAt.empty()) {
            WriteText(prefix / "drive_c" / simulatorAt / "NoLimitsSimulator.exe", "MZ");
        }
        return prefix;
    }
    static std::string Slash(const fs::path& path) { return WithNativeSeparator(path.string()); }

    testing::TempDir home_;
    std::string wineprefix_;
};

// One fake prefix of each kind, each where a launcher keeps its prefixes, and what a user
// expects the search to make of it.
struct PrefixCase {
    const char* Name;
    const char* Relative;     // below the home folder
    const char* InstPath;     // user.reg's value ("" none)
    const char* MakeFolder;   // a folder made below drive_c ("" none)
    const char* SimulatorAt;  // the simulator's folder below drive_c ("" none)
    // Expected: nothing found when Source is None.
    InstallSource Source;
    const char* Folder;   // native, below the prefix's drive_c
    const char* Windows;  // its Windows form
    const char* Launcher;
};

const PrefixCase kPrefixCases[] = {
    {"RegistryValueOnly", ".wine", "C:\\Games\\NoLimits", "Games/NoLimits", "",
     InstallSource::Registry, "Games/NoLimits/", "C:\\Games\\NoLimits\\", "Wine"},
    {"FileOnly", ".local/share/bottles/bottles/Coasters", "", "", "Program Files (x86)/NoLimits",
     InstallSource::SimulatorFile, "Program Files (x86)/NoLimits/",
     "C:\\Program Files (x86)\\NoLimits\\", "Bottles"},
    {"FileInGamesAnyCase", "Games/nolimits", "", "", "games/NOLIMITS Coaster",
     InstallSource::SimulatorFile, "games/NOLIMITS Coaster/", "C:\\games\\NOLIMITS Coaster\\",
     "Lutris"},
    {"FileAtTheTop", ".PlayOnLinux/wineprefix/NL", "", "", "NoLimits1",
     InstallSource::SimulatorFile, "NoLimits1/", "C:\\NoLimits1\\", "PlayOnLinux"},
    {"BothTheValueWins", ".cxoffice/Coasters", "C:\\NL", "NL", "Program Files/NoLimits",
     InstallSource::Registry, "NL/", "C:\\NL\\", "CrossOver"},
    {"StaleValueFallsBackToTheFile", ".steam/steam/steamapps/compatdata/1234/pfx", "C:\\Gone", "",
     "Program Files/NoLimits", InstallSource::SimulatorFile, "Program Files/NoLimits/",
     "C:\\Program Files\\NoLimits\\", "Steam"},
    {"BrokenValueAndNoFile", ".local/share/bottles/bottles/Broken", "C:\\Gone", "", "",
     InstallSource::None, "", "", ""},
    {"SimulatorOutsideTheUsualFolders", "Games/Other", "", "", "Tools/NoLimits",
     InstallSource::None, "", "", ""},
};

class EachPrefixKind : public PrefixSearch, public ::testing::WithParamInterface<PrefixCase> {};

TEST_P(EachPrefixKind, FindsWhatTheUserExpects) {
    const PrefixCase& c = GetParam();
    const fs::path prefix = Prefix(c.Relative, c.InstPath, c.SimulatorAt);
    if (*c.MakeFolder) fs::create_directories(prefix / "drive_c" / c.MakeFolder);

    SearchReport report;
    const std::vector<Installation> found = SearchWinePrefixes(Places(), {}, &report);
    EXPECT_EQ(report.PrefixesLooked, 1u);
    if (c.Source == InstallSource::None) {
        EXPECT_TRUE(found.empty()) << found.front().Folder.NativePath;
        return;
    }
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Prefix, Slash(prefix));
    EXPECT_EQ(found[0].Launcher, c.Launcher);
    EXPECT_EQ(found[0].Folder.Source, c.Source);
    EXPECT_EQ(found[0].Folder.NativePath, Slash(prefix / "drive_c") + c.Folder);
    EXPECT_EQ(found[0].Folder.WindowsPath, c.Windows);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EachPrefixKind, ::testing::ValuesIn(kPrefixCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PrefixSearch, FoldersThatAreNoPrefixOrCannotBeReadArePassedOverQuietly) {
    // A folder with no drive_c, one with a folder where user.reg should be, a broken link, and a
    // launcher folder that is a file: none of them is a prefix, and nothing fails.
    const fs::path noDrive = Prefix(".local/share/bottles/bottles/NoDrive", "C:\\NL");
    fs::remove_all(noDrive / "drive_c");
    const fs::path folderHive = Prefix(".cxoffice/FolderHive", "", "NoLimits");
    fs::remove(folderHive / "user.reg");
    fs::create_directories(folderHive / "user.reg");
    fs::create_directories(Home() / ".PlayOnLinux/wineprefix");
    fs::create_symlink(Home() / "nowhere", Home() / ".PlayOnLinux/wineprefix/Dangling");
    WriteText(Home() / "Games", "not a folder");
    // A user.reg that is a pipe would never finish reading: it is no hive.
    const fs::path piped = Prefix(".local/share/bottles/bottles/Piped", "", "NoLimits");
    fs::remove(piped / "user.reg");
    ASSERT_EQ(::mkfifo((piped / "user.reg").c_str(), 0600), 0);
    // The one real prefix behind all of them.
    const fs::path real = Prefix(".steam/steam/steamapps/compatdata/99/pfx", "", "NoLimits");

    const std::vector<Installation> found = SearchWinePrefixes(Places());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Prefix, Slash(real));
    EXPECT_FALSE(IsWinePrefix(noDrive.string()));
    EXPECT_FALSE(IsWinePrefix(folderHive.string()));
    EXPECT_FALSE(IsWinePrefix(piped.string()));
}

TEST_F(PrefixSearch, AnUnreadableFolderOrHiveIsSkipped) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    const fs::path locked = Prefix(".local/share/bottles/bottles/Locked", "", "NoLimits");
    const fs::path hidden = Prefix(".cxoffice/Hidden", "C:\\NL", "");
    fs::create_directories(hidden / "drive_c/NL");
    fs::permissions(locked / "drive_c", fs::perms::none);
    fs::permissions(hidden / "user.reg", fs::perms::none);
    const std::vector<Installation> found = SearchWinePrefixes(Places());
    fs::permissions(locked / "drive_c", fs::perms::owner_all);
    fs::permissions(hidden / "user.reg", fs::perms::owner_all);
    EXPECT_TRUE(found.empty());
}

TEST_F(PrefixSearch, PrefixesComeInTheLaunchersOrderEachOnce) {
    const fs::path variable = Prefix("custom", "", "NoLimits");
    wineprefix_ = variable.string();
    const fs::path wine = Prefix(".wine", "", "NoLimits");
    const fs::path bottleB = Prefix(".local/share/bottles/bottles/B", "", "NoLimits");
    const fs::path bottleA = Prefix(".local/share/bottles/bottles/A", "", "NoLimits");
    const fs::path flatpak =
        Prefix(".var/app/com.usebottles.bottles/data/bottles/bottles/F", "", "NoLimits");
    // Lutris names its prefix in a game file (one written with "~"), and keeps others in ~/Games.
    const fs::path lutris = Prefix("lutris-prefixes/nolimits", "", "NoLimits");
    WriteText(Home() / ".config/lutris/games/nolimits-1.yml",
              "game:\n  exe: /x/NoLimitsSimulator.exe\n  prefix: ~/lutris-prefixes/nolimits\n"
              "wine:\n  version: lutris-7\n");
    WriteText(Home() / ".local/share/lutris/games/again.yml",
              "game:\n  prefix: '" + bottleA.string() + "'\n");  // already listed: once
    const fs::path games = Prefix("Games/coasters", "", "NoLimits");
    const fs::path pol = Prefix(".PlayOnLinux/wineprefix/NL", "", "NoLimits");
    const fs::path cx = Prefix(".cxoffice/NL", "", "NoLimits");
    const fs::path proton = Prefix(".steam/steam/steamapps/compatdata/10/pfx", "", "NoLimits");
    // A second Steam library, named in libraryfolders.vdf.
    const fs::path library = Home() / "mnt/SteamLibrary";
    const fs::path proton2 = Prefix("mnt/SteamLibrary/steamapps/compatdata/20/pfx", "", "NoLimits");
    WriteText(Home() / ".steam/steam/steamapps/libraryfolders.vdf",
              "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" +
                  (Home() / ".steam/steam").string() + "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" +
                  library.string() + "\"\n\t}\n}\n");
    // ~/.wine reached again through a link in ~/Games: listed once, as ~/.wine.
    fs::create_symlink(wine, Home() / "Games/wine-link");

    const std::vector<PrefixCandidate> candidates = CandidatePrefixes(Places());
    const std::vector<std::pair<fs::path, std::string>> expected = {
        {variable, "WINEPREFIX"}, {wine, "Wine"},     {bottleA, "Bottles"}, {bottleB, "Bottles"},
        {flatpak, "Bottles"},     {lutris, "Lutris"}, {games, "Lutris"},    {pol, "PlayOnLinux"},
        {cx, "CrossOver"},        {proton, "Steam"},  {proton2, "Steam"},
    };
    ASSERT_EQ(candidates.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(candidates[i].Path, expected[i].first.string()) << i;
        EXPECT_EQ(candidates[i].Launcher, expected[i].second) << i;
    }
    const std::vector<Installation> found = SearchWinePrefixes(Places());
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(found[i].Prefix, Slash(expected[i].first)) << i;
}

TEST_F(PrefixSearch, OneInstallationNamedByTwoPrefixesIsListedOnce) {
    // Both prefixes' values name the same folder through a shared drive link.
    const fs::path shared = Home() / "shared-games";
    fs::create_directories(shared / "NoLimits");
    for (const char* relative : {".wine", ".cxoffice/Other"}) {
        const fs::path prefix = Prefix(relative, "D:\\NoLimits");
        fs::create_symlink(shared, prefix / "dosdevices" / "d:");
    }
    const std::vector<Installation> found = SearchWinePrefixes(Places());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Launcher, "Wine");
    EXPECT_EQ(found[0].Folder.WindowsPath, "D:\\NoLimits\\");
}

TEST_F(PrefixSearch, TheSearchIsBounded) {
    for (int i = 0; i < 30; ++i)
        Prefix(".local/share/bottles/bottles/b" + std::to_string(100 + i), "", "NoLimits");
    SearchLimits limits;
    limits.MaxReads = 20;
    SearchReport report;
    const std::vector<Installation> found = SearchWinePrefixes(Places(), limits, &report);
    EXPECT_TRUE(report.OutOfReads);
    EXPECT_LE(report.Reads, limits.MaxReads);
    EXPECT_FALSE(found.empty());
    EXPECT_LT(found.size(), 30u);

    // A hive over the size limit is not read; the usual folders are still looked at.
    Prefix(".wine", "C:\\Elsewhere", "");
    fs::create_directories(Home() / ".wine/drive_c/Elsewhere");
    limits = {};
    limits.MaxHiveBytes = 64;
    report = {};
    const std::vector<Installation> big = SearchWinePrefixes(Places(), limits, &report);
    ASSERT_FALSE(big.empty());
    EXPECT_EQ(big[0].Launcher, "Bottles");
    ASSERT_FALSE(report.Skipped.empty());
    EXPECT_NE(report.Skipped.front().find("too large"), std::string::npos);
}

// The value is read as Wine reads it, though only the simulator's sections are parsed.
TEST_F(PrefixSearch, InstPathIsReadAsWineReadsIt) {
    const std::string big = [] {
        std::string keys;
        for (int i = 0; i < 50; ++i)
            keys += "\n[Software\\\\Other" + std::to_string(i) + "] 1\n\"V\"=\"x\"\n";
        return keys;
    }();
    struct Case {
        const char* Name;
        std::string Lines;
        const char* Expected;  // Windows form; "" when the usual folders are used
    };
    const Case cases[] = {
        {"KeyInTwoSectionsLastLineWins",
         "\n[Software\\\\NoLimits Coasters] 1\n\"InstPath\"=\"C:\\\\Old\"\n" + big +
             "\n[Software\\\\NoLimits Coasters] 2\n\"InstPath\"=\"C:\\\\NL\"\n",
         "C:\\NL\\"},
        {"HeaderInOtherCase",
         big + "\n[software\\\\NOLIMITS COASTERS] 1\n\"instpath\"=\"C:\\\\NL\"\n", "C:\\NL\\"},
        {"CrLfLines", "\r\n[Software\\\\NoLimits Coasters] 1\r\n\"InstPath\"=\"C:\\\\NL\"\r\n",
         "C:\\NL\\"},
        {"NameOnlyInAnotherValue",
         "\n[Software\\\\Other] 1\n\"Note\"=\"NoLimits Coasters\"\n\"InstPath\"=\"C:\\\\NL\"\n",
         ""},
        {"SubkeyOnly", "\n[Software\\\\NoLimits Coasters\\\\Sub] 1\n\"InstPath\"=\"C:\\\\NL\"\n",
         ""},
        {"NotAString", "\n[Software\\\\NoLimits Coasters] 1\n\"InstPath\"=dword:00000001\n", ""},
    };
    for (const Case& c : cases) {
        testing::TempDir home;
        const fs::path prefix = home.Path() / "p";
        MakeFakePrefix(prefix, c.Lines);
        fs::create_directories(prefix / "drive_c/NL");
        WriteText(prefix / "drive_c/NoLimits/NoLimitsSimulator.exe", "MZ");
        const std::optional<Installation> found = InstallationInPrefix({prefix.string(), "Wine"});
        ASSERT_TRUE(found) << c.Name;
        if (*c.Expected) {
            EXPECT_EQ(found->Folder.Source, InstallSource::Registry) << c.Name;
            EXPECT_EQ(found->Folder.WindowsPath, c.Expected) << c.Name;
        } else {
            EXPECT_EQ(found->Folder.Source, InstallSource::SimulatorFile) << c.Name;
            EXPECT_EQ(found->Folder.WindowsPath, "C:\\NoLimits\\") << c.Name;
        }
    }
}

// An expandable value is expanded with the prefix's own variables, as Wine does.
TEST_F(PrefixSearch, AnExpandableInstPathUsesThePrefixsVariables) {
    const fs::path prefix = Home() / ".wine";
    MakeFakePrefix(
        prefix,
        "\n[Software\\\\NoLimits Coasters] 1\n\"InstPath\"=str(2):\"%SystemDrive%\\\\NL\"\n",
        "\n[Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion] 1\n"
        "\"SystemRoot\"=\"C:\\\\windows\"\n");
    fs::create_directories(prefix / "drive_c/NL");
    const std::vector<Installation> found = SearchWinePrefixes(Places());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Folder.Source, InstallSource::Registry);
    EXPECT_EQ(found[0].Folder.WindowsPath, "C:\\NL\\");
    EXPECT_EQ(found[0].Folder.NativePath, Slash(prefix / "drive_c/NL"));
}

TEST_F(PrefixSearch, PrefixOfAFolderIsTheFolderAboveDriveC) {
    const fs::path prefix = Prefix(".wine", "", "Games/NoLimits");
    EXPECT_EQ(PrefixOfFolder((prefix / "drive_c/Games/NoLimits/").string()), Slash(prefix));
    EXPECT_EQ(PrefixOfFolder((prefix / "drive_c").string()), Slash(prefix));
    EXPECT_EQ(PrefixOfFolder(Home().string()), "");
    fs::remove(prefix / "system.reg");
    EXPECT_EQ(PrefixOfFolder((prefix / "drive_c/Games").string()), "");
}

}  // namespace
}  // namespace railkit::install

#endif  // _WIN32
