// Page switching, the marker, the previews and the menus and labels by document kind.
#include <QAction>
#include <QLabel>
#include <QMenu>

#include "shell/preview_box.h"
#include "tests/shell/scripted_dialogs.h"

namespace railkit::shell::testing {
namespace {

// One navigation label, the page number it must open and the title shown there.
struct LabelCase {
    const char* Label;
    int Page;
    const char* Title;
};

// WindowTest is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class LabelClickTest : public WindowTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(LabelClickTest, ShowsItsPageTitleMarkerAndPreviews) {
    const std::string track = SampleTrack();
    const std::string element = SampleElement();
    const LabelCase& c = GetParam();
    // Pages 10 and 11 are element tools, whose labels are disabled while a track is open, so these
    // cases start with the element sample. The other pages start with the track.
    Start({QString::fromStdString(c.Page == 10 || c.Page == 11 ? element : track)});
    Click(c.Label);
    EXPECT_EQ(window->CurrentPage(), c.Page);
    EXPECT_TRUE(Find<QWidget>(("ucFTab_" + std::to_string(c.Page)).c_str())->isVisible());
    EXPECT_FALSE(Find<QWidget>("ucFTab_0")->isVisible());
    EXPECT_EQ(Find<QLabel>("lblTitle")->text(), c.Title);
    QLabel* marker = Find<QLabel>("lblIndicator");
    EXPECT_TRUE(marker->isVisible());
    // The marker has to sit at the same height as the clicked label, which ties it to the label
    // and not to the page number.
    EXPECT_EQ(marker->y(), Find<QLabel>(c.Label)->y());
    // The expected value comes from PageShowsPreviews itself, so this checks that both preview
    // boxes follow it, not which pages it names.
    const bool previews = PageShowsPreviews(c.Page);
    EXPECT_EQ(Find<QWidget>("pbView_0")->isVisible(), previews);
    EXPECT_EQ(Find<QWidget>("pbView_1")->isVisible(), previews);
}

// Page numbers do not simply follow the label index. Track labels 0 to 8 open pages 1 to 9, but 9
// and 10 open 14 and 15, because 10 to 13 belong to the element and NoLimits tools. The last
// argument turns the label into the test name, so labels must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Labels, LabelClickTest,
    ::testing::Values(LabelCase{"lblTrackTools_0", 1, "Track Tool: Overview"},
                      LabelCase{"lblTrackTools_1", 2, "Track Tool: Remove Data"},
                      LabelCase{"lblTrackTools_2", 3, "Track Tool: Move"},
                      LabelCase{"lblTrackTools_3", 4, "Track Tool: Scale"},
                      LabelCase{"lblTrackTools_4", 5, "Track Tool: Rotate"},
                      LabelCase{"lblTrackTools_5", 6, "Track Tool: Mirror"},
                      LabelCase{"lblTrackTools_6", 7, "Track Tool: Tunnel Test"},
                      LabelCase{"lblTrackTools_7", 8, "Track Tool: Shuttle Make"},
                      LabelCase{"lblTrackTools_8", 9, "Track Tool: Backwards Rebuild"},
                      LabelCase{"lblTrackTools_9", 14, "Track Tool: Node Smoother"},
                      LabelCase{"lblTrackTools_10", 15, "Track Tool: 3DS Renamer"},
                      LabelCase{"lblElementTools_0", 10, "Element Tool: Reverse"},
                      LabelCase{"lblElementTools_1", 11, "Element Tool: Rotate"},
                      LabelCase{"lblNolimitsTools_0", 12, "NoLimits Tool: Environment Organizer"},
                      LabelCase{"lblNolimitsTools_1", 13, "NoLimits Tool: File Association"}),
    [](const auto& info) { return std::string(info.param.Label); });

using NavigationTest = WindowTest;

// Opens a track, then replaces it with an element in the same window, so the second half also
// proves that the track state is taken back.
TEST_F(NavigationTest, MenusFollowTheDocumentKind) {
    const std::string track = SampleTrack();
    const std::string element = SampleElement();
    Start({QString::fromStdString(track)});
    // A menu's entry in the menu bar is its menuAction(), so that is where the enabled state is
    // read.
    EXPECT_TRUE(Find<QMenu>("mnuT")->menuAction()->isEnabled());
    EXPECT_FALSE(Find<QMenu>("mnuE")->menuAction()->isEnabled());
    EXPECT_TRUE(Find<QAction>("mnuSaveAs")->isEnabled());
    EXPECT_TRUE(Find<QLabel>("lblTrackTools_10")->isEnabled());
    EXPECT_FALSE(Find<QLabel>("lblElementTools_0")->isEnabled());

    // Leaves the start page first; otherwise page 0 after the open would prove nothing.
    Choose("mnuTMirror");
    EXPECT_EQ(window->CurrentPage(), 6);
    dialogs.QueueFile(element);
    Choose("mnuOpen");
    EXPECT_EQ(window->Doc().DocumentKind, kElementDocument);
    EXPECT_EQ(window->CurrentPage(), 0);  // a successful open shows the start page
    EXPECT_FALSE(Find<QLabel>("lblIndicator")->isVisible());
    EXPECT_FALSE(Find<QMenu>("mnuT")->menuAction()->isEnabled());
    EXPECT_TRUE(Find<QMenu>("mnuE")->menuAction()->isEnabled());
    // Covers all eleven track labels, 0 to 10, and prints the index of one that stayed enabled.
    for (int i = 0; i < 11; ++i) {
        EXPECT_FALSE(Find<QLabel>(("lblTrackTools_" + std::to_string(i)).c_str())->isEnabled())
            << i;
    }
    EXPECT_TRUE(Find<QLabel>("lblElementTools_1")->isEnabled());
    Choose("mnuTOverview");  // unreachable in the disabled Track menu
    EXPECT_EQ(window->CurrentPage(), 0);
    Choose("mnuERotate");
    EXPECT_EQ(window->CurrentPage(), 11);
    // About leads to the start page, which has no label of its own, so the marker is hidden again.
    Choose("mnuHAbout");
    EXPECT_EQ(window->CurrentPage(), 0);
    EXPECT_FALSE(Find<QLabel>("lblIndicator")->isVisible());
}

TEST_F(NavigationTest, OpenDialogSettingsAndCancel) {
    Start();
    // An empty answer stands for a cancelled dialog. The request is still recorded, so its
    // settings can be read afterwards.
    dialogs.QueueFile(std::nullopt);
    Click("imgToolBar_0");
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    // This refers into the request list, so no further dialog may be opened while it is in use.
    const FileDialogRequest& open = dialogs.fileRequests[0];
    EXPECT_EQ(open.Title, "Open NoLimits File...");
    ASSERT_EQ(open.Filters.size(), 3u);
    EXPECT_EQ(open.Filters[0],
              (FilterEntry{"NoLimits Files (*.nltrack;*.nlelem)", "*.nltrack;*.nlelem"}));
    // The filter index counts from 1, as in the Windows file dialog, so 1 selects Filters[0], the
    // entry with both file types.
    EXPECT_EQ(open.FilterIndex, 1);
    EXPECT_EQ(open.DefaultExt, "nltrack");
    EXPECT_EQ(open.InitialFolder, install);
    EXPECT_EQ(open.FileName, "");
    EXPECT_EQ(open.Flags, kOfnFileMustExist | kOfnHideReadOnly);
    // After the cancel there is still no document, and the title is the bare program name without
    // the colon.
    EXPECT_EQ(Title(), "NoLimits Rail-Kit");
    EXPECT_EQ(window->Doc().DocumentKind, kNoDocument);
}

// A file that cannot be loaded, with the message it must cause. Name only becomes the suffix of
// the test name.
struct LoadFailureCase {
    const char* Name;
    const char* File;
    const char* Content;
    const char* Message;
    bool KeepsPath;  // the failed reader keeps the previous path; an unknown type empties it
};

class LoadFailureTest : public WindowTest, public ::testing::WithParamInterface<LoadFailureCase> {};

// Each case starts with a good track open on page 3, so it shows what a failed open clears and
// what it leaves standing.
TEST_P(LoadFailureTest, ShowsItsMessageAndTakesTheToolsAway) {
    const std::string track = SampleTrack();
    Start({QString::fromStdString(track)});
    Click("lblTrackTools_2");
    const std::string bad = Path(GetParam().File);
    Touch(bad, GetParam().Content);
    dialogs.QueueFile(bad);
    Choose("mnuOpen");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].Title, "Error");
    EXPECT_EQ(dialogs.messages[0].Text, GetParam().Message);
    EXPECT_EQ(dialogs.messages[0].Icon, MessageIcon::Exclamation);
    EXPECT_EQ(window->Doc().DocumentKind, kNoDocument);
    EXPECT_FALSE(window->Doc().DocumentChanged);
    // The path and the kind part ways here: after a failed track or element the path still names
    // the sample while the kind is already none. Code that needs a loaded document must therefore
    // test the kind, not the path.
    EXPECT_EQ(window->Doc().DocumentPath, GetParam().KeepsPath ? track : "");
    // The title and page stay; the tools of the failed record are no longer offered.
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: Sample.nltrack");
    EXPECT_EQ(window->CurrentPage(), 3);
    EXPECT_FALSE(Find<QMenu>("mnuT")->menuAction()->isEnabled());
    EXPECT_FALSE(Find<QAction>("mnuSaveAs")->isEnabled());
    EXPECT_FALSE(Find<QLabel>("lblTrackTools_0")->isEnabled());
    // Save As through the toolbar has nothing to save: no dialog (the script would fail on one).
    Click("imgToolBar_1");
    // The one request is the earlier Open; Save As must not have added a second.
    EXPECT_TRUE(dialogs.fileRequests.size() == 1u);
}

// The extension picks the reader and so the message. "broken.NLELEM" reaches the element reader in
// spite of its capitals, and "notes.txt" fails on its type, whatever it contains.
INSTANTIATE_TEST_SUITE_P(Failures, LoadFailureTest,
                         ::testing::Values(LoadFailureCase{"Track", "broken.nltrack", "NLIMxx",
                                                           "Error Loading Track File!", true},
                                           LoadFailureCase{"Element", "broken.NLELEM", "ELEM",
                                                           "Error Loading Element File!", true},
                                           LoadFailureCase{"Unknown", "notes.txt", "hello",
                                                           "Unknown File Type!", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Checks single pixels of the first preview, so the picture size is asserted before any of them is
// read.
TEST_F(NavigationTest, PreviewShowsGridAxesAndColouredTrack) {
    Start({QString::fromStdString(SampleTrack())});
    Click("lblTrackTools_2");
    const QImage plan = Find<PreviewBox>("pbView_0")->Picture();
    ASSERT_EQ(plan.size(), QSize(220, 220));
    EXPECT_EQ(plan.pixelColor(0, 0), QColor(32, 32, 32));    // grid line at 0
    // The axis stands in the middle of the picture: 220 / 2 = 110.
    EXPECT_EQ(plan.pixelColor(110, 3), QColor(64, 64, 64));  // vertical axis
    EXPECT_EQ(plan.pixelColor(2, 2), QColor(0, 0, 0));       // background
    int coloured = 0;
    for (int y = 0; y < 220; ++y) {
        for (int x = 0; x < 220; ++x) {
            const QColor c = plan.pixelColor(x, y);
            // Background, grid and axes are greys with equal red, green and blue. A pixel whose
            // channels differ can therefore only come from the track. The limit of 50 is a loose
            // lower bound and does not pin the exact drawing.
            if (c.red() != c.green() || c.green() != c.blue()) ++coloured;
        }
    }
    EXPECT_GT(coloured, 50);
    // The box is 224 x 224 with a sunken border around the 220 x 220 picture.
    EXPECT_EQ(Find<QWidget>("pbView_0")->geometry(), QRect(128, 36, 224, 224));
    // Each box is 220 + 2 * 2 = 224 wide, so the first ends at 128 + 224 = 352 and leaves a gap of
    // 48 before the second.
    EXPECT_EQ(Find<QWidget>("pbView_1")->geometry(), QRect(400, 36, 224, 224));
}

// The scripted dialogs record the addresses, so the test can count and compare them. It checks
// that two entries lead to different places, without fixing the addresses themselves.
TEST_F(NavigationTest, InternetLinksGoToTheBrowser) {
    Start();
    Choose("mnuHINoLimits");
    Choose("mnuHICommunity_2");
    ASSERT_EQ(dialogs.urls.size(), 2u);
    EXPECT_NE(dialogs.urls[0], dialogs.urls[1]);
    // In Qt separators are actions too, so adding one to this menu would also change the count.
    EXPECT_EQ(Find<QMenu>("mnuHI")->actions().size(), 8);
}

}  // namespace
}  // namespace railkit::shell::testing
