// The file association's registry operations, their order, and the page's option rules.
#include "install/file_association.h"

#include <gtest/gtest.h>

#include "install/registry/memory_registry.h"

namespace railkit::install {
namespace {

const std::string kDir = "C:\\Program Files\\NoLimits\\";

std::vector<std::string> Press(MemoryRegistry& registry, const AssociationSettings& settings,
                               const std::string& installFolder = kDir) {
    AssociationState state;
    EXPECT_TRUE(PrepareAssociation(state, installFolder));
    registry.ClearLog();
    const AssociationReport report = SetTrackAssociation(state, registry, settings);
    EXPECT_TRUE(report.Failures.empty()) << report.Failures[0];
    return registry.Log();
}

TEST(FileAssociation, DefaultsWriteEveryKeyInOrder) {
    MemoryRegistry registry;
    const std::vector<std::string> expected = {
        "write HKEY_CLASSES_ROOT\\.nltrack [] = NoLimits.Trackfile\\0 -> ok",
        "write HKEY_CLASSES_ROOT\\NoLimits.Trackfile\\Shell\\Ride [] = Ride!\\0 -> ok",
        "write HKEY_CLASSES_ROOT\\NoLimits.Trackfile\\Shell\\Ride\\Command [] = "
        "\"C:\\Program Files\\NoLimits\\NoLimitsSimulator.exe\" -s \"%1\"\\0 -> ok",
        "write HKEY_CLASSES_ROOT\\NoLimits.Trackfile\\Shell\\Edit [] = Edit\\0 -> ok",
        "write HKEY_CLASSES_ROOT\\NoLimits.Trackfile\\Shell\\Edit\\Command [] = "
        "\"C:\\Program Files\\NoLimits\\NoLimitsEditor.exe\" \"%1\"\\0 -> ok",
        "write HKEY_CLASSES_ROOT\\NoLimits.Trackfile\\Shell\\Tera [] = Terraform\\0 -> ok",
        "write HKEY_CLASSES_ROOT\\NoLimits.Trackfile\\Shell\\Tera\\Command [] = "
        "\"C:\\Program Files\\NoLimits\\NoLimitsTerraformer.exe\" \"%1\"\\0 -> ok",
        "write HKEY_CLASSES_ROOT\\NoLimits.Trackfile\\Shell\\Tool [] = Railkit\\0 -> ok",
        "write HKEY_CLASSES_ROOT\\NoLimits.Trackfile\\Shell\\Tool\\Command [] = "
        "\"C:\\Program Files\\NoLimits\\NoLimitsRailkit.exe\" \"%1\"\\0 -> ok",
        "write HKEY_CLASSES_ROOT\\NoLimits.Trackfile\\Shell [] = Ride\\0 -> ok",
        "write HKEY_CLASSES_ROOT\\NoLimits.Trackfile\\DefaultIcon [] = "
        "C:\\Program Files\\NoLimits\\NoLimitsSimulator.exe,0\\0 -> ok",
    };
    AssociationPage page = DefaultAssociationPage();
    EXPECT_EQ(Press(registry, CollectAssociationSettings(page)), expected);
    std::string verb;
    EXPECT_TRUE(registry.RegReadValue(kHkeyClassesRoot, "nolimits.trackfile\\shell", "", verb));
    EXPECT_EQ(verb, "Ride");
}

TEST(FileAssociation, UntickedVerbIsRemovedCommandFirstAndAgainSilently) {
    MemoryRegistry registry;
    AssociationPage page = DefaultAssociationPage();
    Press(registry, CollectAssociationSettings(page));
    page.RightClick[2] = false;
    const std::vector<std::string> log = Press(registry, CollectAssociationSettings(page));
    ASSERT_EQ(log.size(), 11u);
    EXPECT_EQ(log[5], "remove HKEY_CLASSES_ROOT\\NoLimits.Trackfile\\Shell\\Tera\\Command -> ok");
    EXPECT_EQ(log[6], "remove HKEY_CLASSES_ROOT\\NoLimits.Trackfile\\Shell\\Tera -> ok");
    EXPECT_FALSE(registry.HasKey(kHkeyClassesRoot, "NoLimits.Trackfile\\Shell\\Tera"));
    EXPECT_TRUE(registry.HasKey(kHkeyClassesRoot, "NoLimits.Trackfile\\Shell\\Tool\\Command"));
    // Pressed again: the same removals are tried, fail, and that is no failure to report.
    const std::vector<std::string> again = Press(registry, CollectAssociationSettings(page));
    EXPECT_EQ(again[5],
              "remove HKEY_CLASSES_ROOT\\NoLimits.Trackfile\\Shell\\Tera\\Command -> fail");
    EXPECT_EQ(again[6], "remove HKEY_CLASSES_ROOT\\NoLimits.Trackfile\\Shell\\Tera -> fail");
}

TEST(FileAssociation, DoubleClickEditKeepsTheEditVerb) {
    AssociationPage page = DefaultAssociationPage();
    EXPECT_FALSE(page.RightClickEnabled[0]);
    page.RightClick[1] = false;  // unticked while it was offered
    SelectDoubleClick(page, 1);
    EXPECT_EQ(page.RightClickEnabled, (std::array<bool, 4>{true, false, true, true}));
    SelectDoubleClick(page, 2);
    EXPECT_EQ(page.RightClickEnabled, (std::array<bool, 4>{true, true, false, true}));
    SelectDoubleClick(page, 1);
    const AssociationSettings settings = CollectAssociationSettings(page);
    EXPECT_TRUE(page.RightClick[1]);  // checked again by the button
    EXPECT_EQ(settings.RightClick, (std::array<bool, 4>{true, true, true, true}));
    MemoryRegistry registry;
    const auto log = Press(registry, settings);
    EXPECT_EQ(log[3],
              "write HKEY_CLASSES_ROOT\\NoLimits.Trackfile\\Shell\\Edit [] = Edit\\0 -> ok");
    EXPECT_EQ(log[9], "write HKEY_CLASSES_ROOT\\NoLimits.Trackfile\\Shell [] = Edit\\0 -> ok");
}

// Rail-Kit on a double-click: the Tool verb becomes the default and its box stays checked.
TEST(FileAssociation, DoubleClickRailkitMakesTheToolVerbTheDefault) {
    AssociationPage page = DefaultAssociationPage();
    page.RightClick[3] = false;
    SelectDoubleClick(page, kRailkitDoubleClick);
    EXPECT_EQ(page.RightClickEnabled, (std::array<bool, 4>{true, true, true, false}));
    const AssociationSettings settings = CollectAssociationSettings(page);
    EXPECT_TRUE(settings.RightClick[3]);
    MemoryRegistry registry;
    AssociationState state;
    PrepareAssociation(state, kDir, "D:\\Kit\\NoLimitsRailkit.exe");
    const AssociationReport report = SetTrackAssociation(state, registry, settings);
    ASSERT_TRUE(report.Failures.empty());
    std::string verb, command;
    ASSERT_TRUE(registry.RegReadValue(kHkeyClassesRoot, "NoLimits.Trackfile\\Shell", "", verb));
    EXPECT_EQ(verb, "Tool");
    ASSERT_TRUE(registry.RegReadValue(kHkeyClassesRoot, "NoLimits.Trackfile\\Shell\\Tool\\Command",
                                      "", command));
    EXPECT_EQ(command, "\"D:\\Kit\\NoLimitsRailkit.exe\" \"%1\"");
    SelectDoubleClick(page, 0);
    EXPECT_EQ(page.RightClickEnabled, (std::array<bool, 4>{false, true, true, true}));
}

// The shell hears of the change once, after the writes; a registry that took nothing is not
// announced.
TEST(FileAssociation, TheShellIsToldOnceAfterTheWrites) {
    MemoryRegistry registry;
    AssociationState state;
    PrepareAssociation(state, kDir);
    SetTrackAssociation(state, registry, AssociationSettings{});
    EXPECT_EQ(registry.Notified(), 1);
    EXPECT_EQ(registry.LogBeforeNotice(), registry.Log().size());
    MemoryRegistry refusing;
    refusing.SetReadOnly(true);
    SetTrackAssociation(state, refusing, AssociationSettings{});
    EXPECT_EQ(refusing.Notified(), 0);
}

// What the page says afterwards: for whom, under which key, and what was set.
TEST(FileAssociation, TheSummarySaysWhatWasWrittenAndWhere) {
    struct Case {
        const char* Name;
        bool Denied;
        int DoubleClick;
        bool ReadOnly;
        const char* Expected;
    };
    const Case cases[] = {
        {"AllUsers", false, 3, false,
         "Written for all users, under HKEY_CLASSES_ROOT.\r\nDouble-click: Rail-Kit. Right-click: "
         "Ride, Edit, Rail-Kit. Icon: From Editor."},
        {"ForYou", true, 0, false,
         "Written for you, under HKEY_CURRENT_USER\\Software\\Classes.\r\nDouble-click: Ride. "
         "Right-click: Ride, Edit, Rail-Kit. Icon: From Editor."},
        {"NothingWritten", false, 0, true, ""},
    };
    for (const Case& c : cases) {
        MemoryRegistry registry;
        if (c.Denied) registry.DenyRoot(kHkeyClassesRoot);
        registry.SetReadOnly(c.ReadOnly);
        AssociationState state;
        PrepareAssociation(state, kDir);
        AssociationSettings settings;
        settings.DoubleClick = c.DoubleClick;
        settings.RightClick[2] = false;
        settings.Icon = 1;
        const AssociationReport report = SetTrackAssociation(state, registry, settings);
        EXPECT_EQ(AssociationSummary(report, settings), c.Expected) << c.Name;
    }
}

TEST(FileAssociation, IconOptionsShowTheirPreviewAndOwnIconControls) {
    AssociationPage page = DefaultAssociationPage();
    EXPECT_EQ(page.PreviewIcon, 0);
    EXPECT_FALSE(page.OwnIconEnabled);
    page.OwnIconPath = "D:\\my.ico";
    SelectIcon(page, 7);
    EXPECT_EQ(page.PreviewIcon, -1);
    EXPECT_TRUE(page.OwnIconEnabled);
    SelectIcon(page, 4);
    EXPECT_EQ(page.PreviewIcon, 4);
    EXPECT_FALSE(page.OwnIconEnabled);
    EXPECT_EQ(page.OwnIconPath, "D:\\my.ico");  // the text box keeps its text
}

TEST(FileAssociation, IconValuesFollowTheChoice) {
    const std::string values[] = {
        kDir + "NoLimitsSimulator.exe,0", kDir + "NoLimitsEditor.exe,0", kDir + "Iconbank.dll,0",
        kDir + "Iconbank.dll,1",          kDir + "Iconbank.dll,2",       kDir + "Iconbank.dll,3",
        kDir + "Iconbank.dll,4",          "E:\\Icons\\track.ico,0",
    };
    for (int i = 0; i < kIconChoiceCount; ++i) {
        EXPECT_EQ(IconValue(kDir, i, "E:\\Icons\\track.ico"), values[i]) << i;
    }
    EXPECT_EQ(IconValue(kDir, 7, ""), ",0");
    EXPECT_EQ(IconValue(kDir, 8, "x"), "");
    MemoryRegistry registry;
    AssociationSettings settings;
    settings.Icon = 7;
    EXPECT_EQ(Press(registry, settings).back(),
              "write HKEY_CLASSES_ROOT\\NoLimits.Trackfile\\DefaultIcon [] = ,0\\0 -> ok");
    settings.Icon = 9;
    settings.DoubleClick = kDoubleClickCount;
    const auto log = Press(registry, settings);
    EXPECT_EQ(log.size(), 9u);  // neither a default verb nor an icon
}

TEST(FileAssociation, FolderWithoutBackslashGetsOneAndNoFolderDoesNothing) {
    MemoryRegistry registry;
    const auto log = Press(registry, AssociationSettings{}, "D:\\NoLimits");
    EXPECT_EQ(log[2],
              "write HKEY_CLASSES_ROOT\\NoLimits.Trackfile\\Shell\\Ride\\Command [] = "
              "\"D:\\NoLimits\\NoLimitsSimulator.exe\" -s \"%1\"\\0 -> ok");
    AssociationState empty;
    EXPECT_TRUE(PrepareAssociation(empty, ""));
    EXPECT_EQ(empty.ExeDir, "");
    registry.ClearLog();
    const AssociationReport report = SetTrackAssociation(empty, registry, AssociationSettings{});
    EXPECT_TRUE(report.Steps.empty());
    EXPECT_EQ(report.Failures.size(), 1u);
    EXPECT_TRUE(registry.Log().empty());
}

TEST(FileAssociation, FailuresAreReportedOnceEach) {
    MemoryRegistry registry;
    registry.SetReadOnly(true);
    AssociationState state;
    PrepareAssociation(state, kDir);
    AssociationSettings settings;
    settings.RightClick[3] = false;
    const AssociationReport report = SetTrackAssociation(state, registry, settings);
    ASSERT_EQ(report.Failures.size(), 1u);
    EXPECT_NE(report.Failures[0].find("read-only"), std::string::npos);
    EXPECT_EQ(report.Steps.size(), 11u);
    for (const AssociationStep& step : report.Steps) EXPECT_FALSE(step.Ok) << step.Key;
}

TEST(FileAssociation, AVerbKeyThatKeepsSubkeysIsAFailure) {
    MemoryRegistry registry;
    registry.CreateKey(kHkeyClassesRoot, "NoLimits.Trackfile\\Shell\\Tool\\Command");
    registry.CreateKey(kHkeyClassesRoot, "NoLimits.Trackfile\\Shell\\Tool\\DropTarget");
    AssociationState state;
    PrepareAssociation(state, kDir);
    AssociationSettings settings;
    settings.RightClick[3] = false;
    const AssociationReport report = SetTrackAssociation(state, registry, settings);
    ASSERT_EQ(report.Failures.size(), 1u);
    EXPECT_NE(report.Failures[0].find("subkeys"), std::string::npos);
}

// Both places the association can go, with the running program's own path in the Railkit verb:
// the classes root when it may be written, else the user's own classes, and the report says which.
TEST(FileAssociation, PerUserClassesWhenTheClassesRootIsDenied) {
    struct Case {
        const char* Name;
        bool Denied;
        const char* Prefix;  // of every key written
    };
    const Case cases[] = {
        {"ClassesRoot", false, "HKEY_CLASSES_ROOT\\"},
        {"PerUser", true, "HKEY_CURRENT_USER\\Software\\Classes\\"},
    };
    for (const Case& c : cases) {
        MemoryRegistry registry;
        if (c.Denied) registry.DenyRoot(kHkeyClassesRoot);
        AssociationState state;
        PrepareAssociation(state, "C:\\NL", "D:\\Tools\\Rail Kit\\NoLimitsRailkit.exe");
        AssociationSettings settings;
        settings.RightClick[2] = false;  // one removal among the writes
        const AssociationReport report = SetTrackAssociation(state, registry, settings);
        EXPECT_TRUE(report.Failures.empty()) << c.Name << ": " << report.Failures[0];
        EXPECT_EQ(report.PerUser, c.Denied) << c.Name;
        ASSERT_EQ(report.Steps.size(), 11u) << c.Name;
        for (const AssociationStep& step : report.Steps) {
            EXPECT_EQ(step.FullKey, c.Prefix + step.Key) << c.Name;
            EXPECT_TRUE(step.Ok || step.Remove) << c.Name << " " << step.Key;
        }
        const std::uint32_t root = c.Denied ? kHkeyCurrentUser : kHkeyClassesRoot;
        const std::string below = c.Denied ? "Software\\Classes\\" : "";
        std::string command;
        ASSERT_TRUE(registry.RegReadValue(root, below + "NoLimits.Trackfile\\Shell\\Tool\\Command",
                                          "", command))
            << c.Name;
        EXPECT_EQ(command, "\"D:\\Tools\\Rail Kit\\NoLimitsRailkit.exe\" \"%1\"");
        std::string type;
        ASSERT_TRUE(registry.RegReadValue(root, below + ".nltrack", "", type)) << c.Name;
        EXPECT_EQ(type, "NoLimits.Trackfile");
        // The other verbs still name the installation's programs.
        ASSERT_TRUE(registry.RegReadValue(root, below + "NoLimits.Trackfile\\Shell\\Edit\\Command",
                                          "", command));
        EXPECT_EQ(command, "\"C:\\NL\\NoLimitsEditor.exe\" \"%1\"");
        if (c.Denied) {
            // Nothing reached the classes root, and the refused first write is not reported.
            EXPECT_FALSE(registry.HasKey(kHkeyClassesRoot, ".nltrack"));
            EXPECT_EQ(registry.Log().front(),
                      "write HKEY_CLASSES_ROOT\\.nltrack [] = NoLimits.Trackfile\\0 -> fail");
            EXPECT_EQ(registry.Log()[1],
                      "write HKEY_CURRENT_USER\\Software\\Classes\\.nltrack [] = "
                      "NoLimits.Trackfile\\0 -> ok");
        }
    }
}

// A registry that refuses for another reason (a running wineserver, a read-only registry) is
// reported as a failure; the per-user place is no way round it.
TEST(FileAssociation, OtherRefusalsAreFailuresNotPerUser) {
    MemoryRegistry registry;
    registry.SetReadOnly(true);
    AssociationState state;
    PrepareAssociation(state, "C:\\NL");
    const AssociationReport report = SetTrackAssociation(state, registry, AssociationSettings{});
    EXPECT_FALSE(report.PerUser);
    ASSERT_FALSE(report.Failures.empty());
    EXPECT_FALSE(registry.HasKey(kHkeyCurrentUser, "Software\\Classes\\.nltrack"));
}

}  // namespace
}  // namespace railkit::install
