// Page switching, the marker, the previews, the menus and labels by document kind, and what the
// view is told.
#include "tests/app/scripted_services.h"

namespace railkit::app::testing {
namespace {

struct LabelCase {
    const char* Label;
    int Page;
    const char* Title;
};

class LabelClickTest : public SessionTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(LabelClickTest, ShowsItsPageTitleMarkerAndPreviews) {
    const std::string track = SampleTrack();
    const std::string element = SampleElement();
    const LabelCase& c = GetParam();
    Start({c.Page == 10 || c.Page == 11 ? element : track});
    Press(c.Label);
    EXPECT_EQ(session->CurrentPage(), c.Page);
    EXPECT_TRUE(Visible("ucFTab_" + std::to_string(c.Page)));
    EXPECT_FALSE(Visible("ucFTab_0"));
    EXPECT_EQ(Text("lblTitle"), c.Title);
    EXPECT_TRUE(Visible("lblIndicator"));
    EXPECT_EQ(State("lblIndicator").Place.Top, State(c.Label).Place.Top);
    EXPECT_EQ(State("lblIndicator").Place.Left, 4);
    const bool previews = PageShowsPreviews(c.Page);
    EXPECT_EQ(Visible("pbView_0"), previews);
    EXPECT_EQ(Visible("pbView_1"), previews);
}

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

using NavigationTest = SessionTest;

TEST_F(NavigationTest, MenusFollowTheDocumentKind) {
    const std::string track = SampleTrack();
    const std::string element = SampleElement();
    Start({track});
    EXPECT_TRUE(MenuReachable("mnuT"));
    EXPECT_FALSE(MenuReachable("mnuE"));
    EXPECT_TRUE(MenuReachable("mnuSaveAs"));
    EXPECT_TRUE(Enabled("lblTrackTools_10"));
    EXPECT_FALSE(Enabled("lblElementTools_0"));

    Choose("mnuTMirror");
    EXPECT_EQ(session->CurrentPage(), 6);
    services.QueueFile(element);
    Choose("mnuOpen");
    EXPECT_EQ(Doc().DocumentKind, kElementDocument);
    EXPECT_EQ(session->CurrentPage(), 0);  // a successful open shows the start page
    EXPECT_FALSE(Visible("lblIndicator"));
    EXPECT_FALSE(MenuReachable("mnuT"));
    EXPECT_TRUE(MenuReachable("mnuE"));
    for (int i = 0; i < 11; ++i) EXPECT_FALSE(Enabled("lblTrackTools_" + std::to_string(i))) << i;
    EXPECT_TRUE(Enabled("lblElementTools_1"));
    Choose("mnuTOverview");  // unreachable in the disabled Track menu
    EXPECT_EQ(session->CurrentPage(), 0);
    Choose("mnuERotate");
    EXPECT_EQ(session->CurrentPage(), 11);
    Choose("mnuHAbout");
    EXPECT_EQ(session->CurrentPage(), 0);
    EXPECT_FALSE(Visible("lblIndicator"));
}

TEST_F(NavigationTest, OpenDialogSettingsAndCancel) {
    Start();
    services.QueueFile(std::nullopt);
    Press("imgToolBar_0");
    ASSERT_EQ(services.fileRequests.size(), 1u);
    const FileDialogRequest& open = services.fileRequests[0];
    EXPECT_EQ(open.Title, "Open NoLimits File...");
    ASSERT_EQ(open.Filters.size(), 4u);
    EXPECT_EQ(open.Filters[0],
              (FilterEntry{"NoLimits Files (*.nltrack;*.nlelem)", "*.nltrack;*.nlelem"}));
    // Every file too, for tracks and elements named without their extension.
    EXPECT_EQ(open.Filters[3], (FilterEntry{"All Files (*)", "*"}));
    EXPECT_EQ(open.FilterIndex, 1);
    EXPECT_EQ(open.DefaultExt, "nltrack");
    EXPECT_EQ(open.InitialFolder, install);
    EXPECT_EQ(open.FileName, "");
    EXPECT_EQ(open.Flags, kOfnFileMustExist | kOfnHideReadOnly);
    EXPECT_EQ(Title(), "NoLimits Rail-Kit");
    EXPECT_EQ(Doc().DocumentKind, kNoDocument);
}

struct LoadFailureCase {
    const char* Name;
    const char* File;
    const char* Content;
    const char* Message;
    bool KeepsPath;  // the failed reader keeps the previous path; an unknown type empties it
};

class LoadFailureTest : public SessionTest,
                        public ::testing::WithParamInterface<LoadFailureCase> {};

TEST_P(LoadFailureTest, ShowsItsMessageAndTakesTheToolsAway) {
    const std::string track = SampleTrack();
    Start({track});
    Press("lblTrackTools_2");
    const std::string bad = Path(GetParam().File);
    Touch(bad, GetParam().Content);
    services.QueueFile(bad);
    Choose("mnuOpen");
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].Title, "NoLimits Rail-Kit: Error");
    EXPECT_EQ(services.messages[0].Text, GetParam().Message);
    EXPECT_EQ(services.messages[0].Icon, MessageIcon::Exclamation);
    EXPECT_EQ(Doc().DocumentKind, kNoDocument);
    EXPECT_FALSE(Doc().DocumentChanged);
    EXPECT_EQ(Doc().DocumentPath, GetParam().KeepsPath ? track : "");
    // There is no document: the title names no file, the start page is shown and the tools of
    // the failed record are no longer offered.
    EXPECT_EQ(Title(), "NoLimits Rail-Kit");
    EXPECT_EQ(session->CurrentPage(), 0);
    EXPECT_FALSE(MenuReachable("mnuT"));
    EXPECT_FALSE(MenuReachable("mnuSaveAs"));
    EXPECT_FALSE(Enabled("lblTrackTools_0"));
    // Save As through the toolbar has nothing to save: no dialog (the script would fail on one).
    Press("imgToolBar_1");
    EXPECT_EQ(services.fileRequests.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Failures, LoadFailureTest,
                         ::testing::Values(LoadFailureCase{"Track", "broken.nltrack", "NLIMxx",
                                                           "Error Loading Track File!", true},
                                           LoadFailureCase{"Element", "broken.NLELEM", "ELEM",
                                                           "Error Loading Element File!", true},
                                           LoadFailureCase{"Unknown", "notes.txt", "hello",
                                                           "Unknown File Type!", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(NavigationTest, PreviewShowsGridAxesAndColouredTrack) {
    Start({SampleTrack()});
    Press("lblTrackTools_2");
    const preview::RasterSurface& plan = session->Preview(0);
    ASSERT_EQ(plan.Width(), 220);
    ASSERT_EQ(plan.Height(), 220);
    EXPECT_EQ(plan.PixelAt(0, 0), (preview::Rgb{32, 32, 32}));    // grid line at 0
    EXPECT_EQ(plan.PixelAt(110, 3), (preview::Rgb{64, 64, 64}));  // vertical axis
    EXPECT_EQ(plan.PixelAt(2, 2), (preview::Rgb{0, 0, 0}));       // background
    int coloured = 0;
    for (int y = 0; y < 220; ++y) {
        for (int x = 0; x < 220; ++x) {
            const preview::Rgb c = plan.PixelAt(x, y);
            if (c.R != c.G || c.G != c.B) ++coloured;
        }
    }
    EXPECT_GT(coloured, 50);
}

TEST_F(NavigationTest, InternetLinksGoToTheBrowser) {
    Start();
    Choose("mnuHINoLimits");
    Choose("mnuHICommunity_2");
    Choose("mnuHI1");  // a separator does nothing
    ASSERT_EQ(services.urls.size(), 2u);
    EXPECT_NE(services.urls[0], services.urls[1]);
}

TEST_F(NavigationTest, TheViewIsToldWhatChanged) {
    Start({SampleTrack()});
    view.Take();
    Press("lblTrackTools_6");
    Changes changes = view.Take();
    EXPECT_TRUE(changes.Frame);
    EXPECT_FALSE(changes.Title);
    EXPECT_FALSE(changes.Previews);
    Press("btnTTunnel_0");
    // One handler, one report: the title, the previews and every refreshed track page.
    ASSERT_EQ(view.seen.size(), 1u);
    changes = view.Take();
    EXPECT_TRUE(changes.Title);
    EXPECT_TRUE(changes.Previews);
    EXPECT_TRUE(changes.Pages & (1u << 1));  // the overview was rebuilt
    EXPECT_FALSE(changes.Pages & (1u << 12));
    // A handler that changes nothing says nothing.
    Press("lblTrackTools_6");
    EXPECT_TRUE(view.seen.empty());
}

// A page picked by the user (tool column or menu) takes the keyboard's focus to its first
// control; a page shown by the program (the start page after an open) does not.
TEST_F(NavigationTest, APagePickedByTheUserTakesTheFocus) {
    Start({SampleTrack()});
    view.Take();
    Press("lblTrackTools_2");
    EXPECT_TRUE(view.Take().FocusPage);
    Choose("mnuTRotate");
    EXPECT_TRUE(view.Take().FocusPage);
    EXPECT_EQ(session->CurrentPage(), PageIndex(PageId::Rotate));
    EXPECT_TRUE(session->OpenDocument(SampleTrack("b.nltrack")));
    Changes opened = view.Take();
    EXPECT_TRUE(opened.Frame);  // the start page shows
    EXPECT_FALSE(opened.FocusPage);
}

TEST_F(NavigationTest, EventsForNoControlAreIgnored) {
    Start({SampleTrack()});
    view.Take();
    session->Press({});
    session->Press({kTableCount, 0});
    session->Change({3, 999}, 1);
    session->Choose(-1);
    session->Choose(999);
    EXPECT_TRUE(view.seen.empty());
    EXPECT_FALSE(session->State({3, 999}).Visible);
    EXPECT_FALSE(Doc().DocumentChanged);
}

}  // namespace
}  // namespace railkit::app::testing
