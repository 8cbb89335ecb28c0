// The window that grows: the places of every row for a client size, the session's states after
// a resize, the small previews at their pixel size and with Fit Previews, and the window's place
// kept between runs.
#include <gtest/gtest.h>

#include "app/large_view.h"
#include "app/layout.h"
#include "app/page_registry.h"
#include "app/small_previews.h"
#include "app/window_placement.h"
#include "geometry/track_curve.h"
#include "preview/track_preview.h"
#include "tests/app/scripted_services.h"

namespace railkit::app {
namespace {

// The size the layout tables are written for. Every grown place below is checked as the table's
// place plus the difference between the client size and this one.
constexpr ClientSize kDesign{kClientWidth, kClientHeight};
// Sizes a user gives the window: wider, taller, both, maximised on 1080p and 4K screens.
constexpr ClientSize kLarger[] = {{800, 445}, {633, 700}, {900, 640}, {1920, 1017}, {3840, 2097}};

// Arrange returns its places in the order of Layout's rows, so the index found here is good for
// both.
int RowOf(int table, const char* name, int index = -1) {
    return FindRow(Layout(table), name, index);
}

// Arranges the whole frame table on each call, so the result depends only on the client size and
// not on a session. The name must be in the frame table, because the row is used as an index
// without a check.
Rect FramePlace(ClientSize client, const char* name, int index = -1) {
    return Arrange(kFrameTable, client)[static_cast<std::size_t>(RowOf(kFrameTable, name, index))];
}

// The edge is one past the last pixel, so two boxes that touch have equal edges: Left 124 and
// Width 505 give 629.
int Right(const Rect& r) { return r.Left + r.Width; }
int Bottom(const Rect& r) { return r.Top + r.Height; }

// Below the design size nothing shrinks or moves. Even a client area of 0 x 0 must give back the
// tables' own places.
TEST(WindowGrowthTest, AtTheDesignSizeAndBelowEveryRowStandsAtItsPlace) {
    for (const ClientSize client : {kDesign, ClientSize{400, 300}, ClientSize{0, 0}}) {
        for (int table = 0; table < kTableCount; ++table) {
            const std::span<const ControlRow> rows = Layout(table);
            const std::vector<Rect> places = Arrange(table, client);
            // Stops here on a different count, since the loop below indexes places by the row's
            // number.
            ASSERT_EQ(places.size(), rows.size()) << table;
            for (std::size_t i = 0; i < rows.size(); ++i) {
                EXPECT_EQ(places[i], rows[i].Place)
                    << ObjectName(rows[i]) << " at " << client.Width << " x " << client.Height;
            }
        }
    }
    // kTableCount is one past the last table, and a table number out of range gives an empty list.
    EXPECT_TRUE(Arrange(kTableCount, kDesign).empty());
}

TEST(WindowGrowthTest, TheFrameFollowsTheClientArea) {
    for (const ClientSize client : kLarger) {
        // The extra room over the design size. For a client of 800 x 445 dx is 167 and dy is 0.
        const int dx = client.Width - kClientWidth;
        const int dy = client.Height - kClientHeight;
        SCOPED_TRACE(std::to_string(client.Width) + " x " + std::to_string(client.Height));
        // The tool column reaches down as far as before, the title bar and pages across.
        EXPECT_EQ(Bottom(FramePlace(client, "ucFrame1")), client.Height - 4);
        EXPECT_EQ(FramePlace(client, "ucFrame1").Width, 117);
        EXPECT_EQ(Right(FramePlace(client, "ucFrame2")), client.Width - 4);
        EXPECT_EQ(FramePlace(client, "ucFrame2").Height, 25);
        for (int page = 0; page < kPageCount; ++page) {
            // Every page has the same box, whether it is showing or not. At the design size its
            // right edge is 124 + 505 = 629 and its bottom 32 + 409 = 441, which leaves 4 pixels
            // on both sides.
            EXPECT_EQ(FramePlace(client, "ucFTab", page), (Rect{124, 32, 505 + dx, 409 + dy}));
        }
        // lblTitle keeps its distance to the title bar's right edge; the pictures keep theirs
        // to its left edge, and the tool labels their places.
        const Rect title = FramePlace(client, "lblTitle");
        // The title's place is relative to the title bar, which is 505 + dx wide. Its right edge
        // is 236 + 265 = 501 at the design size, so the distance to keep is 4 pixels, and the
        // title moves right by dx without getting wider.
        EXPECT_EQ(505 + dx - Right(title), 505 - (236 + 265));
        EXPECT_EQ(title.Width, 265);
        EXPECT_EQ(FramePlace(client, "imgToolBar", 1), (Rect{28, 4, 16, 16}));
        EXPECT_EQ(FramePlace(client, "lblTrackTools", 3), (Rect{12, 88, 89, 13}));
    }
}

// The extra width is halved between the two previews, while each takes the whole extra height. At
// 800 x 445 the extra width of 167 gives 83 each, so both are 307 wide and the last pixel is left
// over.
TEST(WindowGrowthTest, ThePreviewsShareTheExtraRoomAndKeepTheirMargins) {
    for (const ClientSize client : kLarger) {
        SCOPED_TRACE(std::to_string(client.Width) + " x " + std::to_string(client.Height));
        const Rect left = FramePlace(client, "pbView", 0);
        const Rect right = FramePlace(client, "pbView", 1);
        const Rect page = FramePlace(client, "ucFTab", 3);
        EXPECT_EQ(left.Width, right.Width);
        EXPECT_EQ(left.Height, right.Height);
        EXPECT_GE(left.Width, 224);
        EXPECT_EQ(left.Height, 224 + client.Height - kClientHeight);
        EXPECT_EQ(right.Top, left.Top);
        // The same margins and gap as at the design size (an odd extra pixel stays at the right).
        EXPECT_EQ(left.Left, 128);
        // The left preview's growth pushes the right one along. At 800 wide the left one ends at
        // 128 + 307 = 435 and the right one starts at 483.
        EXPECT_EQ(right.Left - Right(left), 48);
        // The margin is 5 at the design size (629 - 624). When the extra width is odd, the pixel
        // that cannot be shared makes it 6: at 800 wide the page ends at 796 and the right preview
        // at 790.
        const int rightMargin = Right(page) - Right(right);
        EXPECT_GE(rightMargin, 5);
        EXPECT_LE(rightMargin, 6);
        // GrowthOfPreviews has to agree with what Arrange does to the pbView rows, or whatever is
        // sized from it would not match the boxes.
        const PreviewGrowth growth = GrowthOfPreviews(client);
        EXPECT_EQ(left.Width, 224 + growth.Width);
        EXPECT_EQ(left.Height, 224 + growth.Height);
    }
}

// Each row of a page, in the client area's coordinates when the window is client.
Rect OnClient(int page, std::size_t row, ClientSize client) {
    const std::span<const ControlRow> rows = Layout(page);
    const std::vector<Rect> places = Arrange(page, client);
    // Relative to the row's parent, or to the page when it has none. The steps below add the
    // offsets that turn it into client coordinates.
    Rect r = places[row];
    const Rect host = FramePlace(client, "ucFTab", page);
    r.Left += host.Left;
    r.Top += host.Top;
    // A row may stand in a container that stands in another, so the walk goes up until Parent is
    // negative, adding each container's grown offset. Width and height stay as arranged.
    for (int parent = rows[row].Parent; parent >= 0;
         parent = rows[static_cast<std::size_t>(parent)].Parent) {
        r.Left += places[static_cast<std::size_t>(parent)].Left;
        r.Top += places[static_cast<std::size_t>(parent)].Top;
    }
    return r;
}

TEST(WindowGrowthTest, ControlsBelowThePreviewsKeepTheirPlaceRelativeToThem) {
    for (int page = 0; page < kPageCount; ++page) {
        // Only pages that show the previews have rows that must move down with them.
        if (!PageShowsPreviews(page)) continue;
        const std::span<const ControlRow> rows = Layout(page);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Rect design = OnClient(page, i, kDesign);
            // Measured in client coordinates, because the previews are rows of the frame and these
            // rows belong to the page. A row directly on the page at top 256 is at 32 + 256 = 288.
            // The previews end at 36 + 224 = 260, so the gap is 28.
            const int gap = design.Top - Bottom(FramePlace(kDesign, "pbView", 0));
            // The check on the gap only makes sense for rows below the previews. A new row placed
            // beside or over a preview on such a page stops the test here.
            ASSERT_GT(gap, 0) << ObjectName(rows[i]) << " stands beside a preview";
            for (const ClientSize client : kLarger) {
                const Rect grown = OnClient(page, i, client);
                const Rect previews = FramePlace(client, "pbView", 0);
                EXPECT_EQ(grown.Top - Bottom(previews), gap) << ObjectName(rows[i]);
                // Rows go down with the previews but not sideways: the left edge stays, the width
                // may grow and the height is fixed.
                EXPECT_EQ(grown.Left, design.Left) << ObjectName(rows[i]);
                EXPECT_GE(grown.Width, design.Width) << ObjectName(rows[i]);
                EXPECT_EQ(grown.Height, design.Height) << ObjectName(rows[i]);
                // Still inside the page, whose right edge moved by the extra width.
                const Rect host = FramePlace(client, "ucFTab", page);
                EXPECT_LE(Right(grown), Right(host)) << ObjectName(rows[i]);
                EXPECT_LE(Bottom(grown), Bottom(host)) << ObjectName(rows[i]);
            }
        }
    }
}

TEST(WindowGrowthTest, EveryRowStaysInsideItsGrownHost) {
    for (const ClientSize client : kLarger) {
        for (int table = 0; table < kTableCount; ++table) {
            const std::span<const ControlRow> rows = Layout(table);
            const std::vector<Rect> places = Arrange(table, client);
            // The frame's rows stand on the client area itself, a page's rows in the page's box at
            // this client size.
            const Rect host = table == kFrameTable ? Rect{0, 0, client.Width, client.Height}
                                                   : FramePlace(client, "ucFTab", table);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                // Places are relative to the parent, so only the size of the surrounding box
                // matters and its own Left and Top are not added. The parent's grown size is used,
                // not the one in the table.
                const Rect outer = rows[i].Parent >= 0
                                       ? places[static_cast<std::size_t>(rows[i].Parent)]
                                       : Rect{0, 0, host.Width, host.Height};
                const Rect& r = places[i];
                SCOPED_TRACE(ObjectName(rows[i]) + " at " + std::to_string(client.Width));
                EXPECT_GE(r.Left, 0);
                EXPECT_GE(r.Top, 0);
                EXPECT_LE(Right(r), outer.Width);
                EXPECT_LE(Bottom(r), outer.Height);
                // No row may become smaller than in its table, even when its neighbours grow.
                EXPECT_GE(r.Width, rows[i].Place.Width);
                EXPECT_GE(r.Height, rows[i].Place.Height);
            }
        }
    }
}

// The logo need not be exactly centred in the tables. What must hold is the distance between the
// middle of the panel and that of the logo, which is taken from the design first.
TEST(WindowGrowthTest, TheStartPageKeepsItsLogoInTheMiddle) {
    const int start = PageIndex(PageId::Start);
    const std::span<const ControlRow> rows = Layout(start);
    const std::size_t panel = static_cast<std::size_t>(RowOf(start, "picAbout"));
    const std::size_t logo = static_cast<std::size_t>(RowOf(start, "imgLogo"));
    for (const ClientSize client : kLarger) {
        const std::vector<Rect> places = Arrange(start, client);
        const int designMiddle =
            rows[panel].Place.Width / 2 - (rows[logo].Place.Left + rows[logo].Place.Width / 2);
        const int middle = places[panel].Width / 2 - (places[logo].Left + places[logo].Width / 2);
        // Halving whole pixels drops a half for odd sizes, so a difference of one pixel is
        // allowed.
        EXPECT_LE(std::abs(middle - designMiddle), 1) << client.Width;
    }
}

TEST(WindowGrowthTest, TheInstallationLinesStayAtThePagesFoot) {
    // One page with its two controls at the foot. Both are checked in the same way.
    struct Foot {
        PageId Page;
        const char* Line;
        const char* Button;
    };
    for (const Foot& foot :
         {Foot{PageId::EnvironmentOrganizer, "lblNLEnvInstall", "btnNLEnvChange"},
          Foot{PageId::FileAssociation, "lblNLAssocInstall", "btnNLAssocChange"}}) {
        const int page = PageIndex(foot.Page);
        const std::span<const ControlRow> rows = Layout(page);
        for (const char* name : {foot.Line, foot.Button}) {
            const int row = RowOf(page, name);
            // A missing name gives a negative row, which must not reach the conversion to an index
            // below.
            ASSERT_GE(row, 0) << name;
            const Rect design = rows[static_cast<std::size_t>(row)].Place;
            for (const ClientSize client : kLarger) {
                const Rect host = FramePlace(client, "ucFTab", page);
                const Rect r = Arrange(page, client)[static_cast<std::size_t>(row)];
                // 409 and 505 are the page's height and width at the design size. The distances
                // from the control's bottom and right edges to the page's must be the same after
                // growth, and the left edge is not checked.
                EXPECT_EQ(host.Height - Bottom(r), 409 - Bottom(design)) << name;
                EXPECT_EQ(host.Width - Right(r), 505 - Right(design)) << name;
            }
        }
    }
}

using testing::SessionTest;

// Adds nothing to SessionTest. It only gives the tests that need a running session a suite name of
// their own.
class SessionGrowthTest : public SessionTest {};

TEST_F(SessionGrowthTest, AResizeMovesTheStatesAndKeepsTheMarker) {
    Start({SampleTrack()});
    session->ShowTab(PageId::Move);
    // Showing the Move page has moved the marker away from its place in the table, and the resize
    // must not put it back.
    const Rect marker = State("lblIndicator").Place;
    // If the marker still stood at its table place, the check after the resize would pass without
    // proving anything.
    ASSERT_NE(marker.Top,
              Layout(kFrameTable)[static_cast<std::size_t>(RowOf(kFrameTable, "lblIndicator"))]
                  .Place.Top);
    // Drops what starting and showing the page told the view, so that the changes gathered below
    // come from the resize alone.
    view.seen.clear();
    const ClientSize client{1200, 800};
    session->ResizeClient(client);
    EXPECT_EQ(session->Client(), client);
    for (int table = 0; table < kTableCount; ++table) {
        const std::vector<Rect> places = Arrange(table, client);
        const std::span<const ControlRow> rows = Layout(table);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The marker's place belongs to the session's state and not to Arrange, so it is
            // compared with the saved one after the loop.
            if (ObjectName(rows[i]) == "lblIndicator") continue;
            EXPECT_EQ(session->State({table, static_cast<int>(i)}).Place, places[i])
                << ObjectName(rows[i]);
        }
    }
    EXPECT_EQ(State("lblIndicator").Place, marker);
    // The resize may tell the view in several parts, so the flags of all the changes are joined
    // before they are checked.
    bool frame = false;
    std::uint32_t pages = 0;
    for (const Changes& c : view.seen) {
        frame |= c.Frame;
        pages |= c.Pages;
    }
    EXPECT_TRUE(frame);
    // Pages has one bit for each page, at the page's index. The page on show must be among those
    // to be laid out again.
    EXPECT_NE(pages & (1u << PageIndex(PageId::Move)), 0u);

    // Back to the design size: every state is where the tables put it.
    session->ResizeClient(kDesign);
    // Growing and shrinking back must leave no remainder: the right preview is again at 128 + 224
    // + 48 = 400.
    EXPECT_EQ(State("pbView_1").Place, (Rect{400, 36, 224, 224}));
    EXPECT_EQ(State("hsTMove").Place, (Rect{8, 256, 489, 17}));
}

// The plan preview's pixels differ from black somewhere.
bool Drawn(const preview::RasterSurface& surface) {
    // Black is 0 in every byte, so a single other byte shows that something was drawn.
    for (std::uint8_t byte : surface.Pixels()) {
        if (byte != 0) return true;
    }
    return false;
}

TEST_F(SessionGrowthTest, AtTheDesignPixelsThePreviewsAreTheCoresOwnPictures) {
    Start({SampleTrack()});
    preview::RasterSurface plan, side;
    preview::DrawTrackPreview(Doc().Track, Doc().TrackCurve, plan, side);
    EXPECT_EQ(session->Preview(0).Pixels(), plan.Pixels());
    EXPECT_EQ(session->Preview(1).Pixels(), side.Pixels());

    // Drawn at the screen's pixels: at 144 dpi the boxes' inner area is 332 pixels.
    const PreviewPixels at144{332, 332, 1.5};
    // The box of 224 becomes 336 at a scale of 1.5 and keeps 4 pixels for its edges, as 220 is 224
    // - 4 at the design size. Hence 332, where 220 x 1.5 would give 330.
    session->SetPreviewPixels({at144, at144});
    ASSERT_EQ(session->Preview(0).Width(), 332);
    ASSERT_EQ(session->Preview(1).Height(), 332);
    const preview::Viewport viewport = SmallPreviewViewport(
        Doc(), preview::ViewSide::Plan, session->PreviewArea(0), session->PreviewsFit());
    // The fixed scale of 0.5 times the screen's 1.5. The grid step grows by the same factor, and
    // the centre is half of 332.
    EXPECT_DOUBLE_EQ(viewport.Scale, 0.75);
    EXPECT_DOUBLE_EQ(viewport.GridStep, 7.5);
    EXPECT_DOUBLE_EQ(viewport.CentreX, 166.0);
    EXPECT_DOUBLE_EQ(viewport.CentreY, 166.0);
    preview::RasterSurface expected(332, 332);
    DrawLargeView(Doc(), preview::ViewSide::Plan, viewport, expected);
    // The session's own picture must be the one the large view's drawing gives for this viewport,
    // byte for byte.
    EXPECT_EQ(session->Preview(0).Pixels(), expected.Pixels());

    // Back at 96 dpi the pictures are the design's again.
    session->SetPreviewPixels({});
    // Default pixel sizes stand for the design size, and no trace of the larger pictures may
    // remain.
    EXPECT_EQ(session->Preview(0).Pixels(), plan.Pixels());
}

TEST(SmallPreviewsTest, TheFixedScaleKeepsTheOriginInTheMiddleOfALargerBox) {
    Document doc;
    doc.DocumentKind = kTrackDocument;
    const preview::Viewport v =
        SmallPreviewViewport(doc, preview::ViewSide::Side, {600, 400, 1.0}, false);
    // With fitting off, a larger box shows more of the surroundings and not a larger track: the
    // scale stays 0.5 and the origin is at half of 600 and half of 400.
    EXPECT_DOUBLE_EQ(v.Scale, 0.5);
    EXPECT_DOUBLE_EQ(v.CentreX, 300.0);
    EXPECT_DOUBLE_EQ(v.CentreY, 200.0);
    EXPECT_EQ(v.Width, 600);
    EXPECT_EQ(v.Height, 400);
    // Without a document both pictures stay black at any size.
    std::array<preview::RasterSurface, 2> previews;
    // The widths differ by one pixel to show that each surface takes its own size. Fitting is on
    // here, and must cope with having nothing to fit.
    DrawSmallPreviews(Document{}, {PreviewPixels{300, 200, 1.0}, PreviewPixels{301, 200, 1.0}},
                      true, previews);
    EXPECT_EQ(previews[0].Width(), 300);
    EXPECT_EQ(previews[1].Width(), 301);
    EXPECT_FALSE(Drawn(previews[0]));
    EXPECT_FALSE(Drawn(previews[1]));
}

TEST_F(SessionGrowthTest, FitPreviewsFramesTheTrackAndIsRemembered) {
    MemorySettingsStore settings;
    store = &settings;
    // Each call starts a new session over the same settings store, which stands for the next run
    // of the program.
    auto start = [&] { Start({SampleTrack()}); };
    start();
    const int fit = FindMenuRow("mnuViewFit");
    ASSERT_GE(fit, 0);
    EXPECT_TRUE(MenuLayout()[static_cast<std::size_t>(fit)].Checkable);
    EXPECT_FALSE(session->PreviewsFit());
    EXPECT_FALSE(session->MenuChecked(fit));
    // Kept to show later that turning the entry off brings back exactly this picture.
    const std::vector<std::uint8_t> fixed = session->Preview(0).Pixels();

    Choose("mnuViewFit");
    EXPECT_TRUE(session->PreviewsFit());
    EXPECT_TRUE(session->MenuChecked(fit));
    EXPECT_FALSE(session->MenuChecked(FindMenuRow("mnuViewLarge")));
    EXPECT_NE(session->Preview(0).Pixels(), fixed);
    // The framing of the large view's Fit at the previews' size.
    const preview::ViewPair framed = FitLargeView(Doc(), 220, 220);
    // The empty braces are the default pixel size, 220 x 220, so the framing must equal the large
    // view's for that size, for both sides.
    EXPECT_EQ(SmallPreviewViewport(Doc(), preview::ViewSide::Plan, {}, true), framed.Plan);
    EXPECT_EQ(SmallPreviewViewport(Doc(), preview::ViewSide::Side, {}, true), framed.Side);
    preview::RasterSurface expected(220, 220);
    DrawLargeView(Doc(), preview::ViewSide::Plan, framed.Plan, expected);
    EXPECT_EQ(session->Preview(0).Pixels(), expected.Pixels());

    // The next run starts with it on; choosing it again turns it off for good.
    start();
    EXPECT_TRUE(session->PreviewsFit());
    EXPECT_EQ(session->Preview(0).Pixels(), expected.Pixels());
    Choose("mnuViewFit");
    EXPECT_EQ(session->Preview(0).Pixels(), fixed);
    // A third run, because turning the entry off has to be stored just as turning it on was.
    start();
    EXPECT_FALSE(session->PreviewsFit());
}

TEST(WindowPlacementTest, TextRoundTripsAndDamagedTextsAreRefused) {
    // Left is negative for a window on a screen to the left of the main one, so the text must
    // carry a sign.
    const WindowPlacement placement{{-1200, 30, 900, 700}, true};
    EXPECT_EQ(PlacementText(placement), "-1200 30 900 700 1");
    EXPECT_EQ(ParsePlacement(PlacementText(placement)), placement);
    EXPECT_EQ(ParsePlacement("10 20 633 445 0"), (WindowPlacement{{10, 20, 633, 445}, false}));
    // Exactly five whole numbers with single spaces between them are accepted, the sizes above 0
    // and the last one 0 or 1. Refused are missing or extra numbers, commas, letters, spaces at
    // either end or doubled, and 99999999999, which does not fit in a 32-bit int.
    for (const char* bad :
         {"", "10 20 633 445", "10 20 633 445 2", "10 20 0 445 0", "10 20 633 -5 0",
          "10 20 633 445 0 7", "10,20,633,445,0", "10 20 633 445 0 ", " 10 20 633 445 0",
          "a b c d e", "99999999999 20 633 445 0", "10  20 633 445 0"}) {
        EXPECT_FALSE(ParsePlacement(bad)) << '"' << bad << '"';
    }
}

TEST(WindowPlacementTest, ASavedPlaceIsUsedOnlyOnAScreenItFits) {
    // Work areas, the second to the right of the first and 200 pixels higher. It reaches from 1920
    // to 3200 across and from -200 to 784 down.
    const Rect screens[] = {{0, 0, 1920, 1040}, {1920, -200, 1280, 984}};
    struct Case {
        Rect Normal;
        bool Restored;
    };
    // A window must lie wholly inside one screen, edges included. The one at 1500 with width 800
    // ends at 2300, past 1920, so it fits neither. In the last case 2147483000 + 2000 is more than
    // an int can hold, so the right edge cannot be found by a plain int sum.
    const Case cases[] = {
        {{100, 100, 800, 600}, true},         // on the first screen
        {{0, 0, 1920, 1040}, true},           // exactly the first screen's work area
        {{2000, -150, 900, 700}, true},       // on the second screen
        {{1500, 100, 800, 600}, false},       // across both screens
        {{-50, 100, 800, 600}, false},        // partly left of every screen
        {{100, 900, 800, 600}, false},        // below the first screen
        {{3300, 100, 800, 600}, false},       // on a screen that is gone
        {{0, 0, 1921, 1040}, false},          // larger than the screen
        {{2147483000, 0, 2000, 100}, false},  // far off, without overflowing
    };
    for (const Case& c : cases) {
        const std::optional<WindowPlacement> saved = WindowPlacement{c.Normal, true};
        const std::optional<WindowPlacement> restored = PlacementToRestore(saved, screens);
        EXPECT_EQ(restored.has_value(), c.Restored) << c.Normal.Left << "," << c.Normal.Top;
        if (restored) {
            // The placement comes back whole, with its flag, and is not adjusted to the screen.
            EXPECT_EQ(*restored, *saved);
        }
    }
    EXPECT_FALSE(PlacementToRestore(std::nullopt, screens));
    // Without any screen there is nothing the window could fit on.
    EXPECT_FALSE(PlacementToRestore(WindowPlacement{{0, 0, 800, 600}, false}, {}));
}

TEST(PlaceInWorkAreaTest, TheWindowEndsUpInsideTheWorkArea) {
    struct Case {
        const char* Name;
        Rect Window;
        Rect Work;
        Rect Expected;
    };
    // The window is moved as little as needed and made smaller only where it exceeds the area. In
    // the second case left becomes 1024 - 400 = 624 and top 768 - 300 = 468. In the fourth the
    // width is cut to 800, while the height of 560 fits and top moves up from 50 to 600 - 560 =
    // 40.
    const Case cases[] = {
        {"Inside stays", {100, 100, 400, 300}, {0, 0, 1024, 768}, {100, 100, 400, 300}},
        {"Past the right and bottom",
         {800, 600, 400, 300},
         {0, 0, 1024, 768},
         {624, 468, 400, 300}},
        {"Before the left and top", {-50, -20, 400, 300}, {0, 0, 1024, 768}, {0, 0, 400, 300}},
        {"Larger than the area", {-100, 50, 960, 560}, {0, 0, 800, 600}, {0, 40, 800, 560}},
        {"Taskbar at the top", {10, 0, 400, 300}, {0, 40, 1024, 728}, {10, 40, 400, 300}},
        {"Second screen", {1000, 100, 400, 300}, {1024, 0, 1280, 1024}, {1024, 100, 400, 300}},
    };
    for (const Case& c : cases) EXPECT_EQ(PlaceInWorkArea(c.Window, c.Work), c.Expected) << c.Name;
}

TEST(PlaceOverTest, ASecondaryWindowOpensOverTheMainWindowInsideTheWorkArea) {
    struct Case {
        const char* Name;
        Rect Over;
        // The size the secondary window asks for. It gets less only when the work area is smaller.
        int Width, Height;
        Rect Work;
        Rect Expected;
    };
    // The window is centred over the main one and then brought inside the work area. In the first
    // case left is 200 + (800 - 400) / 2 = 400. In the third, centring gives 966 - 283 = 683,
    // which is pulled back to 1600 - 1200 = 400. In the last, -1000 - 283 = -1283 already fits,
    // since that screen begins at -1600.
    const Case cases[] = {
        {"Centred when it fits",
         {200, 100, 800, 600},
         400,
         300,
         {0, 0, 1600, 1000},
         {400, 250, 400, 300}},
        {"Main window at the top left corner",
         {0, 0, 634, 464},
         1200,
         800,
         {0, 0, 1600, 1000},
         {0, 0, 1200, 800}},
        {"Main window at the lower right corner",
         {966, 536, 634, 464},
         1200,
         800,
         {0, 0, 1600, 1000},
         {400, 200, 1200, 800}},
        {"Taskbar on the left",
         {60, 0, 634, 464},
         1200,
         800,
         {60, 0, 1540, 1000},
         {60, 0, 1200, 800}},
        {"Larger than a small screen",
         {0, 0, 634, 464},
         1200,
         800,
         {0, 0, 1024, 728},
         {0, 0, 1024, 728}},
        {"Second screen to the left",
         {-1000, 300, 634, 464},
         1200,
         800,
         {-1600, 0, 1600, 1000},
         {-1283, 132, 1200, 800}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaceOver(c.Over, c.Width, c.Height, c.Work), c.Expected) << c.Name;
    }
}

TEST_F(SessionGrowthTest, ThePlacementIsKeptInTheSettings) {
    MemorySettingsStore settings;
    // Built by hand so that two sessions can be made over one settings store, with no document
    // opened.
    Environment environment;
    environment.Registry = &registry;
    environment.Paths = &paths;
    environment.OwnFolder = install;
    environment.Settings = &settings;
    session = std::make_unique<Session>(services, environment);
    EXPECT_FALSE(session->SavedPlacement());
    const WindowPlacement placement{{40, 50, 1000, 700}, false};
    session->RememberPlacement(placement);
    // The session stores the same text that ParsePlacement reads, under this key.
    EXPECT_EQ(settings.Read(kWindowPlacementKey), PlacementText(placement));
    // A new session has no memory of the first, so the placement can only come from the store.
    session = std::make_unique<Session>(services, environment);
    EXPECT_EQ(session->SavedPlacement(), placement);
    settings.Write(kWindowPlacementKey, "garbage");
    // The same session now finds no placement: it reads the store when asked, and treats a text it
    // cannot parse like a missing one.
    EXPECT_FALSE(session->SavedPlacement());
}

}  // namespace
}  // namespace railkit::app
