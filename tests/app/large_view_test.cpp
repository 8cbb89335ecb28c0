// The large view's state without a window: each pane's viewport, following the fit until the
// user zooms or pans (also across a change of the document), the wheel, drags, keys, the title,
// the placement inside the work area and the export through the dialog.

#include "app/large_view.h"

#include <cmath>

#include "tests/app/scripted_services.h"

namespace railkit::app::testing {
namespace {

constexpr int kPlan = LargeViewModel::kPlanPane;
constexpr int kSide = LargeViewModel::kSidePane;

class LargeViewTest : public SessionTest {
  protected:
    // A model with both panes of width x height, the sample track open.
    LargeViewModel Opened(int width = 400, int height = 300) {
        Start({SampleTrack("Coaster.nltrack")});
        LargeViewModel model;
        model.Resize(Doc(), kPlan, width, height);
        model.Resize(Doc(), kSide, width, height);
        return model;
    }
    preview::Viewport Fitted(int pane, int width = 400, int height = 300) {
        const preview::ViewPair views = FitLargeView(Doc(), width, height);
        return pane == kPlan ? views.Plan : views.Side;
    }
};

struct ToolCase {
    const char* Name;
    const char* Page;
    const char* Bar;  // set to Value first, or nullptr
    int Value;
    const char* Button;
};

class LargeViewToolTest : public LargeViewTest, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(LargeViewToolTest, APaneThatFollowsTheFitIsFramedAnewAfterATool) {
    LargeViewModel model = Opened();
    ASSERT_EQ(model.View(kPlan), Fitted(kPlan));
    const preview::ViewPair before = model.Views();
    Press(GetParam().Page);
    if (GetParam().Bar != nullptr) Change(GetParam().Bar, GetParam().Value);
    Press(GetParam().Button);
    model.DocumentChanged(Doc());
    // The tool moved or grew the track: the old framing no longer fits, the new one does.
    EXPECT_NE(Fitted(kPlan), before.Plan);
    EXPECT_EQ(model.View(kPlan), Fitted(kPlan));
    EXPECT_EQ(model.View(kSide), Fitted(kSide));
    EXPECT_TRUE(model.FollowsFit(kPlan));
}

INSTANTIATE_TEST_SUITE_P(
    Tools, LargeViewToolTest,
    ::testing::Values(ToolCase{"Scale200", "lblTrackTools_3", "hsTScale", 20000, "btnTScale"},
                      ToolCase{"MoveEast", "lblTrackTools_2", nullptr, 0, "btnTMove_2"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(LargeViewTest, AfterScalingTo200PercentThePlanShowsTheTrackAtHalfTheScale) {
    LargeViewModel model = Opened();
    const double scale = model.View(kPlan).Scale;
    Press("lblTrackTools_3");
    Change("hsTScale", 20000);
    Press("btnTScale");
    model.DocumentChanged(Doc());
    EXPECT_NEAR(model.View(kPlan).Scale, scale / 2, scale * 0.02);
}

TEST_F(LargeViewTest, AZoomedPaneKeepsItsViewWhileTheOtherFollowsTheFit) {
    LargeViewModel model = Opened();
    model.Wheel(kPlan, 1, 100, 100);
    const preview::Viewport zoomed = model.View(kPlan);
    EXPECT_FALSE(model.FollowsFit(kPlan));
    EXPECT_TRUE(model.FollowsFit(kSide));
    Press("lblTrackTools_3");
    Change("hsTScale", 20000);
    Press("btnTScale");
    model.DocumentChanged(Doc());
    EXPECT_EQ(model.View(kPlan), zoomed);
    EXPECT_EQ(model.View(kSide), Fitted(kSide));
    // A new size keeps the zoomed pane's scale and refits the other.
    model.Resize(Doc(), kPlan, 500, 350);
    model.Resize(Doc(), kSide, 500, 350);
    EXPECT_EQ(model.View(kPlan).Scale, zoomed.Scale);
    EXPECT_EQ(model.View(kPlan).Width, 500);
    EXPECT_EQ(model.View(kSide), Fitted(kSide, 500, 350));
    // Fit frames both again, and they follow from then on.
    model.Fit(Doc());
    EXPECT_EQ(model.View(kPlan), Fitted(kPlan, 500, 350));
    EXPECT_TRUE(model.FollowsFit(kPlan));
}

TEST_F(LargeViewTest, TheWheelZoomsAboutThePointUnderTheCursor) {
    LargeViewModel model = Opened();
    const preview::Viewport before = model.View(kSide);
    model.Wheel(kSide, 2, 120, 80);
    const preview::Viewport after = model.View(kSide);
    EXPECT_NEAR(after.Scale, before.Scale * 1.25 * 1.25, 1e-9);
    // The metre under (120, 80) stays under it.
    EXPECT_NEAR((120 - after.CentreX) / after.Scale, (120 - before.CentreX) / before.Scale, 1e-9);
    EXPECT_NEAR((80 - after.CentreY) / after.Scale, (80 - before.CentreY) / before.Scale, 1e-9);
    EXPECT_EQ(model.View(kPlan), Fitted(kPlan));
    // No notches, no change (and the pane still follows the fit).
    model.Wheel(kPlan, 0, 10, 10);
    EXPECT_TRUE(model.FollowsFit(kPlan));
}

TEST_F(LargeViewTest, ADragMovesThePressedPaneUntilReleased) {
    LargeViewModel model = Opened();
    const preview::Viewport plan = model.View(kPlan);
    const preview::Viewport side = model.View(kSide);
    EXPECT_FALSE(model.Drag(50, 50));  // no button down
    model.Press(kSide, 100, 100);
    EXPECT_TRUE(model.Dragging());
    EXPECT_FALSE(model.Drag(100, 100));  // not moved yet
    EXPECT_TRUE(model.FollowsFit(kSide));
    EXPECT_TRUE(model.Drag(130, 90));
    EXPECT_TRUE(model.Drag(140, 95));
    EXPECT_NEAR(model.View(kSide).CentreX, side.CentreX + 40, 1e-9);
    EXPECT_NEAR(model.View(kSide).CentreY, side.CentreY - 5, 1e-9);
    EXPECT_FALSE(model.FollowsFit(kSide));
    EXPECT_EQ(model.View(kPlan), plan);
    model.Release();
    EXPECT_FALSE(model.Dragging());
    EXPECT_FALSE(model.Drag(200, 200));
    EXPECT_NEAR(model.View(kSide).CentreX, side.CentreX + 40, 1e-9);
}

struct KeyCase {
    const char* Name;
    LargeViewKey Key;
    LargeViewReply Reply;
    double Zoom;  // expected scale over the scale before
    double Dx;    // expected move of the centre
    double Dy;
};

class LargeViewKeyTest : public LargeViewTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(LargeViewKeyTest, AKeyActsOnBothPanes) {
    LargeViewModel model = Opened();
    const KeyCase& c = GetParam();
    const preview::ViewPair before = model.Views();
    EXPECT_EQ(model.Key(Doc(), c.Key), c.Reply);
    for (int pane : {kPlan, kSide}) {
        const preview::Viewport& was = pane == kPlan ? before.Plan : before.Side;
        const preview::Viewport& now = model.View(pane);
        EXPECT_NEAR(now.Scale, was.Scale * c.Zoom, 1e-9) << pane;
        if (c.Zoom != 1.0) {
            // About the pane's middle: the metre there stays there.
            EXPECT_NEAR((200 - now.CentreX) / now.Scale, (200 - was.CentreX) / was.Scale, 1e-9);
            EXPECT_NEAR((150 - now.CentreY) / now.Scale, (150 - was.CentreY) / was.Scale, 1e-9);
        } else {
            EXPECT_NEAR(now.CentreX, was.CentreX + c.Dx, 1e-9) << pane;
            EXPECT_NEAR(now.CentreY, was.CentreY + c.Dy, 1e-9) << pane;
        }
        const bool moved = c.Zoom != 1.0 || c.Dx != 0 || c.Dy != 0;
        EXPECT_EQ(model.FollowsFit(pane), !moved) << pane;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LargeViewKeyTest,
    ::testing::Values(
        KeyCase{"ZoomIn", LargeViewKey::ZoomIn, LargeViewReply::Redraw, 1.25, 0, 0},
        KeyCase{"ZoomOut", LargeViewKey::ZoomOut, LargeViewReply::Redraw, 0.8, 0, 0},
        KeyCase{"Left", LargeViewKey::PanLeft, LargeViewReply::Redraw, 1, kLargeViewKeyPan, 0},
        KeyCase{"Right", LargeViewKey::PanRight, LargeViewReply::Redraw, 1, -kLargeViewKeyPan, 0},
        KeyCase{"Up", LargeViewKey::PanUp, LargeViewReply::Redraw, 1, 0, kLargeViewKeyPan},
        KeyCase{"Down", LargeViewKey::PanDown, LargeViewReply::Redraw, 1, 0, -kLargeViewKeyPan},
        KeyCase{"Fit", LargeViewKey::Fit, LargeViewReply::Redraw, 1, 0, 0},
        KeyCase{"Close", LargeViewKey::Close, LargeViewReply::Close, 1, 0, 0},
        KeyCase{"Export", LargeViewKey::Export, LargeViewReply::Export, 1, 0, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(LargeViewTest, ZeroFitsAfterZoomingAndPanning) {
    LargeViewModel model = Opened();
    model.Key(Doc(), LargeViewKey::ZoomIn);
    model.Key(Doc(), LargeViewKey::PanLeft);
    ASSERT_NE(model.View(kPlan), Fitted(kPlan));
    EXPECT_EQ(model.Key(Doc(), *LargeViewCharacterKey(U'0')), LargeViewReply::Redraw);
    EXPECT_EQ(model.View(kPlan), Fitted(kPlan));
    EXPECT_EQ(model.View(kSide), Fitted(kSide));
    EXPECT_TRUE(model.FollowsFit(kPlan) && model.FollowsFit(kSide));
}

TEST(LargeViewKeysTest, CharactersAndAccessKeysNameTheirKeys) {
    const std::pair<char32_t, std::optional<LargeViewKey>> typed[] = {
        {U'+', LargeViewKey::ZoomIn}, {U'=', LargeViewKey::ZoomIn}, {U'-', LargeViewKey::ZoomOut},
        {U'0', LargeViewKey::Fit},    {U'1', std::nullopt},         {U'f', std::nullopt},
        {U' ', std::nullopt}};
    for (const auto& [character, key] : typed) {
        EXPECT_EQ(LargeViewCharacterKey(character), key) << static_cast<int>(character);
    }
    const std::pair<char, std::optional<LargeViewKey>> alt[] = {
        {'F', LargeViewKey::Fit},    {'f', LargeViewKey::Fit}, {'E', LargeViewKey::Export},
        {'e', LargeViewKey::Export}, {'X', std::nullopt},      {0, std::nullopt}};
    for (const auto& [letter, key] : alt) EXPECT_EQ(LargeViewAltKey(letter), key) << letter;
}

TEST_F(LargeViewTest, TheTitleNamesTheFile) {
    Start();
    EXPECT_EQ(LargeViewTitle(Doc()), "Large View");
    ASSERT_TRUE(session->OpenDocument(SampleTrack("My Coaster.nltrack")));
    EXPECT_EQ(LargeViewTitle(Doc()), "Large View - My Coaster.nltrack");
    ASSERT_TRUE(session->OpenDocument(SampleElement("Loop.nlelem")));
    EXPECT_EQ(LargeViewTitle(Doc()), "Large View - Loop.nlelem");
}

TEST_F(LargeViewTest, ExportAsksForANameAndWritesBothViews) {
    LargeViewModel model = Opened();
    const std::string svg = Path("views.svg");
    services.QueueFile(svg);
    EXPECT_TRUE(AskAndExportLargeView(services, OwnerHandle{&view}, Doc(), model.Views()));
    ASSERT_EQ(services.fileRequests.size(), 1u);
    const FileDialogRequest& asked = services.fileRequests[0];
    EXPECT_TRUE(asked.Save);
    EXPECT_EQ(asked.Title, kExportTitle);
    EXPECT_EQ(asked.Filters, ConvertFilter(kExportFilter));
    EXPECT_EQ(asked.Owner, OwnerHandle{&view});
    EXPECT_TRUE(asked.Flags & kOfnOverwritePrompt);
    std::ifstream written(PathOf(svg), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(written), {}};
    EXPECT_EQ(text, preview::TrackViewsSvg(Doc().Track, Doc().TrackCurve, model.Views()));
    EXPECT_TRUE(services.messages.empty());

    // Cancelled: nothing is written, nothing is said.
    services.QueueFile(std::nullopt);
    EXPECT_FALSE(AskAndExportLargeView(services, OwnerHandle{&view}, Doc(), model.Views()));
    EXPECT_TRUE(services.messages.empty());
    // A name the export cannot write: the reason in a box.
    services.QueueFile(Path("views.gif"));
    EXPECT_FALSE(AskAndExportLargeView(services, OwnerHandle{&view}, Doc(), model.Views()));
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].Text, "Export as a name ending in .png or .svg.");
    EXPECT_EQ(services.messages[0].Icon, MessageIcon::Exclamation);
    EXPECT_FALSE(std::filesystem::exists(PathOf(Path("views.gif"))));
}

}  // namespace
}  // namespace railkit::app::testing
