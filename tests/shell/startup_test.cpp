// Start-up of the window: the first page and menus, the installation folder and the command line.
#include <QAction>
#include <QLabel>
#include <QMenu>

#include "install/install_path.h"
#include "install/registry.h"
#include "tests/shell/scripted_dialogs.h"

namespace railkit::shell::testing {
namespace {

using StartUpTest = WindowTest;

TEST_F(StartUpTest, FirstStateHasNoDocumentMenusAndShowsTheStartPage) {
    Start();
    // Start without an own folder uses the installation folder, where SetUp has placed the
    // simulator file.
    EXPECT_EQ(window->objectName(), "frmMain");
    EXPECT_EQ(Title(), "NoLimits Rail-Kit");
    EXPECT_EQ(window->centralWidget()->size(), QSize(633, 445));
    // Equal minimum and maximum sizes leave the user no room to resize the window.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());  // not resizable
    // isVisible is true only when the parents are shown too, so this relies on Start having shown
    // the window.
    EXPECT_TRUE(Find<QWidget>("ucFTab_0")->isVisible());
    // Page 0 is the start page; the loop makes sure that no other page is visible along with it.
    for (int i = 1; i < kPageCount; ++i) {
        EXPECT_FALSE(Find<QWidget>(("ucFTab_" + std::to_string(i)).c_str())->isVisible()) << i;
    }
    EXPECT_EQ(Find<QLabel>("lblTitle")->text(), "About NoLimits Rail-Kit...");
    EXPECT_FALSE(Find<QLabel>("lblIndicator")->isVisible());
    EXPECT_FALSE(Find<QWidget>("pbView_0")->isVisible());
    EXPECT_FALSE(Find<QWidget>("pbView_1")->isVisible());
    // A menu is enabled or disabled through its menu action, which is also what Choose looks at.
    EXPECT_FALSE(Find<QMenu>("mnuT")->menuAction()->isEnabled());
    EXPECT_FALSE(Find<QMenu>("mnuE")->menuAction()->isEnabled());
    EXPECT_FALSE(Find<QAction>("mnuSaveAs")->isEnabled());
    EXPECT_TRUE(Find<QAction>("mnuOpen")->isEnabled());
    EXPECT_FALSE(Find<QLabel>("lblTrackTools_10")->isEnabled());
    EXPECT_FALSE(Find<QLabel>("lblElementTools_1")->isEnabled());
    // The simulator in the program's own folder: no question, both installation tools offered.
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(Find<QLabel>("lblNolimitsTools_0")->isEnabled());
    EXPECT_TRUE(Find<QAction>("mnuNLFileAssoc")->isEnabled());
    EXPECT_EQ(window->NoLimitsNativePath(), install);
}

TEST_F(StartUpTest, RegistryValueIsUsedWithoutAQuestion) {
    // The value is stored without its final separator, so start-up has to add one. The type and
    // names are those under which the installation is looked up.
    registry.SetRaw(install::kHkeyCurrentUser, install::kInstallKey, install::kInstallValue, 1,
                    install.substr(0, install.size() - 1));
    // The folder "Elsewhere" is never created, so the simulator cannot be found there and the
    // registry value has to supply the path.
    Start({}, Path("Elsewhere") + "/");
    EXPECT_TRUE(dialogs.messages.empty());
    // The document keeps the path with a closing backslash, although the stored value had none.
    EXPECT_EQ(window->Doc().NoLimitsPath.back(), '\\');
    EXPECT_TRUE(Find<QLabel>("lblNolimitsTools_1")->isEnabled());
}

TEST_F(StartUpTest, NoInstallationAndAnswerNoDisablesTheInstallationTools) {
    // The question comes up during Start, so its answer must be queued first.
    dialogs.QueueAnswer(MessageAnswer::No);
    Start({}, Path("Elsewhere") + "/");
    // Neither the own folder nor the registry leads to an installation here, which leaves the
    // question as the last resort.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].Title, "Unknown NoLimits Path");
    EXPECT_EQ(dialogs.messages[0].Text,
              "Unable to locate your NoLimits Installation Path.\r\nThis path is required to use "
              "some of the Tools featured in this Rail-Kit.\r\nLocate this path yourself?");
    EXPECT_EQ(dialogs.messages[0].Icon, MessageIcon::Question);
    EXPECT_EQ(dialogs.messages[0].Buttons, MessageButtons::YesNo);
    // After No the user is not sent on to the locate dialog.
    EXPECT_TRUE(dialogs.fileRequests.empty());
    EXPECT_EQ(window->Doc().NoLimitsPath, "");
    // Both ways to the installation tools, the labels and the menu entries, must be closed
    // together.
    EXPECT_FALSE(Find<QLabel>("lblNolimitsTools_0")->isEnabled());
    EXPECT_FALSE(Find<QLabel>("lblNolimitsTools_1")->isEnabled());
    EXPECT_FALSE(Find<QAction>("mnuNLEnvOrganizer")->isEnabled());
    EXPECT_FALSE(Find<QAction>("mnuNLFileAssoc")->isEnabled());
    // A disabled label does not react to a click.
    Click("lblNolimitsTools_1");
    // Page 0 is still the current one, so the click on the disabled label had no effect.
    EXPECT_EQ(window->CurrentPage(), 0);
}

TEST_F(StartUpTest, LocatingTheSimulatorShowsTheNoteAndTakesItsFolder) {
    // Yes answers the question and the file answers the locate dialog that follows it. The note
    // afterwards is a plain OK box and needs no script.
    dialogs.QueueAnswer(MessageAnswer::Yes);
    dialogs.QueueFile(install + "NoLimitsSimulator.exe");
    Start({}, Path("Elsewhere") + "/");
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    const FileDialogRequest& locate = dialogs.fileRequests[0];
    EXPECT_EQ(locate.Title, "Locate NoLimits Simulator...");
    // The filter names the simulator file itself, so other programs are not offered.
    EXPECT_EQ(locate.Filters,
              (std::vector<FilterEntry>{{"NoLimits Simulator", "NoLimitsSimulator.exe"}}));
    EXPECT_EQ(locate.DefaultExt, "exe");
    EXPECT_EQ(locate.InitialFolder, "");
    EXPECT_EQ(locate.Flags, kOfnFileMustExist | kOfnHideReadOnly);
    // Message 0 is the question and message 1 the note, which appears only after a file was
    // chosen.
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].Title, "Note");
    EXPECT_EQ(
        dialogs.messages[1].Text,
        "To prevent this message in the future, run NoLimits Rail-Kit from your NoLimits Folder.");
    EXPECT_EQ(dialogs.messages[1].Icon, MessageIcon::Information);
    // The file name is cut off and the separator kept, so the result equals the folder the chosen
    // path was built from.
    EXPECT_EQ(window->NoLimitsNativePath(), install);
    EXPECT_TRUE(Find<QLabel>("lblNolimitsTools_0")->isEnabled());
}

TEST_F(StartUpTest, CommandLineIsOnePathWithQuotesRemoved) {
    // The blank in the name is the point of this test: it makes the path arrive in more than one
    // argument.
    const std::string path = SampleTrack("My Ride.nltrack");
    // The quotes become part of the outer arguments: the first begins with one and the last,
    // "Ride.nltrack" here, ends with one. Start-up must join the parts with a blank again and drop
    // the quotes.
    const QString quoted = "\"" + QString::fromStdString(path) + "\"";
    // Split at the blank as a shell would hand it over.
    Start(quoted.split(' '));
    EXPECT_EQ(window->Doc().DocumentKind, kTrackDocument);
    EXPECT_EQ(window->Doc().DocumentPath, path);
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: My Ride.nltrack");
    EXPECT_TRUE(Find<QMenu>("mnuT")->menuAction()->isEnabled());
}

TEST_F(StartUpTest, EmptyCommandLineOpensNothing) {
    // The one argument consists of two quote characters. Once they are removed no path is left,
    // and that must count as no file instead of a failed load.
    Start({"\"\""});
    EXPECT_EQ(window->Doc().DocumentKind, kNoDocument);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(StartUpTest, MissingCommandLineTrackShowsTheTrackMessage) {
    // The file is never written. Its extension alone makes this a track, which decides between the
    // track message and another one.
    Start({QString::fromStdString(Path("missing.nltrack"))});
    // One message only: the installation is found without a question, so the load error is the
    // first box.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].Title, "Error");
    EXPECT_EQ(dialogs.messages[0].Text, "Error Loading Track File!");
    EXPECT_EQ(dialogs.messages[0].Icon, MessageIcon::Exclamation);
    EXPECT_EQ(dialogs.messages[0].Buttons, MessageButtons::Ok);
    // A failed load leaves the title bare, without the name of the missing file.
    EXPECT_EQ(Title(), "NoLimits Rail-Kit");
}

TEST_F(StartUpTest, UpperCaseExtensionOpensATrack) {
    // The extension is compared without regard to case, while the title shows the name exactly as
    // given.
    const std::string path = SampleTrack("Loop.NLTRACK");
    Start({QString::fromStdString(path)});
    EXPECT_EQ(window->Doc().DocumentKind, kTrackDocument);
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: Loop.NLTRACK");
}

// One control and the rectangle it must occupy. The control's name also serves as the test name
// suffix.
struct PlaceCase {
    const char* Name;
    // Position first, then size: QRect(4, 4, 117, 437) is 117 wide and 437 high.
    QRect Geometry;  // relative to the containing panel
};

class WindowLayoutTest : public WindowTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(WindowLayoutTest, ControlStandsAtItsPlace) {
    Start();
    // Qt gives the geometry relative to the parent widget, so moving a panel does not disturb the
    // values of the controls inside it.
    EXPECT_EQ(Find<QWidget>(GetParam().Name)->geometry(), GetParam().Geometry);
}

// The figures fit together: a page starts at x 124 and is 505 wide, so it ends at 629 and leaves a
// margin of 4 in the 633 wide window. Downwards 32 + 409 = 441 leaves 4 of 445. The first and last
// pages share one rectangle, because pages lie on top of each other.
INSTANTIATE_TEST_SUITE_P(Controls, WindowLayoutTest,
                         ::testing::Values(PlaceCase{"ucFrame1", QRect(4, 4, 117, 437)},
                                           PlaceCase{"ucFrame2", QRect(124, 4, 505, 25)},
                                           PlaceCase{"imgToolBar_0", QRect(4, 4, 16, 16)},
                                           PlaceCase{"imgToolBar_1", QRect(28, 4, 16, 16)},
                                           PlaceCase{"lblTitle", QRect(236, 6, 265, 13)},
                                           PlaceCase{"Label1", QRect(4, 4, 101, 13)},
                                           PlaceCase{"lblTrackTools_0", QRect(12, 40, 89, 13)},
                                           PlaceCase{"lblTrackTools_9", QRect(12, 184, 97, 13)},
                                           PlaceCase{"Label3", QRect(8, 224, 89, 13)},
                                           PlaceCase{"lblElementTools_1", QRect(12, 256, 89, 13)},
                                           PlaceCase{"lblNolimitsTools_1", QRect(12, 312, 89, 13)},
                                           PlaceCase{"ucFTab_0", QRect(124, 32, 505, 409)},
                                           PlaceCase{"ucFTab_15", QRect(124, 32, 505, 409)},
                                           PlaceCase{"picAbout", QRect(4, 4, 497, 401)},
                                           PlaceCase{"imgLogo", QRect(108, 8, 290, 90)},
                                           PlaceCase{"lblAboutName", QRect(8, 108, 489, 37)},
                                           PlaceCase{"lblAboutVersion", QRect(8, 140, 489, 17)}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace railkit::shell::testing
