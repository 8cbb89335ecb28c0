// Start-up of the session: the first page and menus, the installation folder and the command
// line.
#include "install/install_path.h"
#include "install/registry/registry.h"
#include "tests/app/scripted_services.h"

namespace railkit::app::testing {
namespace {

using StartUpTest = SessionTest;

TEST_F(StartUpTest, FirstStateHasNoDocumentMenusAndShowsTheStartPage) {
    Start();
    EXPECT_EQ(Title(), "NoLimits Rail-Kit");
    EXPECT_TRUE(Visible("ucFTab_0"));
    for (int i = 1; i < kPageCount; ++i) {
        EXPECT_FALSE(Visible("ucFTab_" + std::to_string(i))) << i;
    }
    EXPECT_EQ(Text("lblTitle"), "About NoLimits Rail-Kit...");
    EXPECT_FALSE(Visible("lblIndicator"));
    EXPECT_FALSE(Visible("pbView_0"));
    EXPECT_FALSE(Visible("pbView_1"));
    EXPECT_FALSE(MenuReachable("mnuT"));
    EXPECT_FALSE(MenuReachable("mnuTOverview"));
    EXPECT_FALSE(MenuReachable("mnuE"));
    EXPECT_FALSE(MenuReachable("mnuSaveAs"));
    EXPECT_TRUE(MenuReachable("mnuOpen"));
    EXPECT_TRUE(MenuReachable("mnuHINoLimits"));
    EXPECT_FALSE(Enabled("lblTrackTools_10"));
    EXPECT_FALSE(Enabled("lblElementTools_1"));
    EXPECT_TRUE(Enabled("imgToolBar_1"));  // the pictures are never disabled
    // The simulator in the program's own folder: no question, both installation tools offered.
    EXPECT_TRUE(services.messages.empty());
    EXPECT_TRUE(Enabled("lblNolimitsTools_0"));
    EXPECT_TRUE(MenuReachable("mnuNLFileAssoc"));
    EXPECT_EQ(session->NoLimitsNativePath(), install);
    // The view heard of the title, frame and menus once the start-up was done.
    const Changes changes = view.Take();
    EXPECT_TRUE(changes.Frame);
    EXPECT_TRUE(changes.Menus);
}

TEST_F(StartUpTest, RegistryValueIsUsedWithoutAQuestion) {
    registry.SetRaw(install::kHkeyCurrentUser, install::kInstallKey, install::kInstallValue, 1,
                    install.substr(0, install.size() - 1));
    Start({}, Folder("Elsewhere"));
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(Doc().NoLimitsPath.back(), '\\');
    EXPECT_TRUE(Enabled("lblNolimitsTools_1"));
}

TEST_F(StartUpTest, NoInstallationAndAnswerNoDisablesTheInstallationTools) {
    services.QueueAnswer(MessageAnswer::No);
    Start({}, Folder("Elsewhere"));
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].Title, "Unknown NoLimits Path");
    EXPECT_EQ(services.messages[0].Text,
              "Unable to locate your NoLimits Installation Path.\r\nThis path is required to use "
              "some of the Tools featured in this Rail-Kit.\r\nLocate this path yourself?");
    EXPECT_EQ(services.messages[0].Icon, MessageIcon::Question);
    EXPECT_EQ(services.messages[0].Buttons, MessageButtons::YesNo);
    EXPECT_EQ(services.messages[0].Owner.Native, &view);
    EXPECT_TRUE(services.fileRequests.empty());
    EXPECT_EQ(Doc().NoLimitsPath, "");
    EXPECT_FALSE(Enabled("lblNolimitsTools_0"));
    EXPECT_FALSE(Enabled("lblNolimitsTools_1"));
    EXPECT_FALSE(MenuReachable("mnuNLEnvOrganizer"));
    EXPECT_FALSE(MenuReachable("mnuNLFileAssoc"));
    // A disabled label does not react to a click, nor a disabled entry to a choice.
    Press("lblNolimitsTools_1");
    Choose("mnuNLFileAssoc");
    EXPECT_EQ(session->CurrentPage(), 0);
}

TEST_F(StartUpTest, LocatingTheSimulatorShowsTheNoteAndTakesItsFolder) {
    services.QueueAnswer(MessageAnswer::Yes);
    services.QueueFile(install + "NoLimitsSimulator.exe");
    Start({}, Folder("Elsewhere"));
    ASSERT_EQ(services.fileRequests.size(), 1u);
    EXPECT_EQ(services.locates, 1);
    const FileDialogRequest& locate = services.fileRequests[0];
    EXPECT_EQ(locate.Title, "Locate NoLimits Simulator...");
    EXPECT_EQ(locate.Filters,
              (std::vector<FilterEntry>{{"NoLimits Simulator", "NoLimitsSimulator.exe"}}));
    EXPECT_EQ(locate.DefaultExt, "exe");
    EXPECT_EQ(locate.InitialFolder, "");
    EXPECT_EQ(locate.Flags, kOfnFileMustExist | kOfnHideReadOnly);
    ASSERT_EQ(services.messages.size(), 2u);
    EXPECT_EQ(services.messages[1].Title, "Note");
    EXPECT_EQ(
        services.messages[1].Text,
        "To prevent this message in the future, run NoLimits Rail-Kit from your NoLimits Folder.");
    EXPECT_EQ(services.messages[1].Icon, MessageIcon::Information);
    EXPECT_EQ(session->NoLimitsNativePath(), install);
    EXPECT_TRUE(Enabled("lblNolimitsTools_0"));
}

TEST_F(StartUpTest, CommandLineIsOnePathWithQuotesRemoved) {
    const std::string path = SampleTrack("My Ride.nltrack");
    // Split at the blank as a shell would hand it over.
    const std::string quoted = "\"" + path + "\"";
    const auto blank = quoted.find(' ');
    Start({quoted.substr(0, blank), quoted.substr(blank + 1)});
    EXPECT_EQ(Doc().DocumentKind, kTrackDocument);
    EXPECT_EQ(Doc().DocumentPath, path);
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: My Ride.nltrack");
    EXPECT_TRUE(MenuReachable("mnuTOverview"));
}

TEST_F(StartUpTest, EmptyCommandLineOpensNothing) {
    Start({"\"\""});
    EXPECT_EQ(Doc().DocumentKind, kNoDocument);
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(StartUpTest, MissingCommandLineTrackShowsTheTrackMessage) {
    Start({Path("missing.nltrack")});
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].Title, "NoLimits Rail-Kit: Error");
    EXPECT_EQ(services.messages[0].Text, "Error Loading Track File!");
    EXPECT_EQ(services.messages[0].Icon, MessageIcon::Exclamation);
    EXPECT_EQ(services.messages[0].Buttons, MessageButtons::Ok);
    EXPECT_EQ(Title(), "NoLimits Rail-Kit");
}

TEST_F(StartUpTest, UpperCaseExtensionOpensATrack) {
    Start({SampleTrack("Loop.NLTRACK")});
    EXPECT_EQ(Doc().DocumentKind, kTrackDocument);
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: Loop.NLTRACK");
}

}  // namespace
}  // namespace railkit::app::testing
