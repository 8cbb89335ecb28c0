// The Win32 window that grows: a real resize and maximise move every control where the
// application layer arranges its row, at 96 and 144 dpi; the window never gets smaller than its
// design size; the previews are drawn by the core at their boxes' pixels; Fit Previews is a
// ticked menu entry; the window's place is kept between runs.
#include <gtest/gtest.h>

#include "app/layout.h"
#include "app/small_previews.h"
#include "app/window_placement.h"
#include "tests/win32/window_fixture.h"
#include "win32/dpi.h"
#include "win32/gdi.h"

namespace railkit::win32::testing {
namespace {

// The client area's size in layout pixels.
app::ClientSize ClientOf(HWND window, int dpi) {
    RECT client{};
    GetClientRect(window, &client);
    return {MulDiv(client.right, kLayoutDpi, dpi), MulDiv(client.bottom, kLayoutDpi, dpi)};
}

// Resizes the outer window so that its client area grows by (dx, dy) device pixels.
void Grow(HWND window, int dx, int dy) {
    RECT outer{};
    GetWindowRect(window, &outer);
    SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left + dx,
                 outer.bottom - outer.top + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

class GrowthTest : public WindowTest, public ::testing::WithParamInterface<int> {
  protected:
    // Every control whose row follows the window stands where Arrange puts it, scaled.
    void ExpectArranged() {
        const int dpi = Window().Dpi();
        const app::ClientSize client = ClientOf(Main(), dpi);
        for (int table = 0; table < app::kTableCount; ++table) {
            const auto rows = app::Layout(table);
            const std::vector<app::Rect> places = app::Arrange(table, client);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                // Group boxes hold no windows: the rows inside them stay Fixed, as the boxes do.
                if (rows[i].Anchoring == app::Anchor::Fixed) continue;
                const BuiltControl* built =
                    Window().Control(app::ControlRef{table, static_cast<int>(i)});
                ASSERT_NE(built, nullptr);
                const app::Rect& r = places[i];
                const RECT expected = ScaleRect(r.Left, r.Top, r.Width, r.Height, dpi);
                const RECT actual = PlaceInParent(built->Window);
                SCOPED_TRACE(app::ObjectName(rows[i]) + " at " + std::to_string(client.Width) +
                             " x " + std::to_string(client.Height) + ", " + std::to_string(dpi) +
                             " dpi");
                EXPECT_EQ(actual.left, expected.left);
                EXPECT_EQ(actual.top, expected.top);
                EXPECT_EQ(actual.right, expected.right);
                EXPECT_EQ(actual.bottom, expected.bottom);
            }
        }
    }
    // The previews' pictures have the inner size of their boxes, and the screen shows them
    // there pixel for pixel (not stretched, not painted over by the page below them).
    void ExpectPreviewsAtTheirPixels() {
        for (int i = 0; i < 2; ++i) {
            HWND box = Find("pbView_" + std::to_string(i));
            RECT inner{};
            GetClientRect(box, &inner);
            const preview::RasterSurface& picture = Session().Preview(i);
            EXPECT_EQ(picture.Width(), inner.right);
            EXPECT_EQ(picture.Height(), inner.bottom);
            RedrawWindow(Main(), nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            Settle();
            POINT origin{0, 0};
            ClientToScreen(box, &origin);
            HDC screen = GetDC(nullptr);
            const preview::RasterSurface shown =
                CaptureDc(screen, origin.x, origin.y, inner.right, inner.bottom);
            ReleaseDC(nullptr, screen);
            EXPECT_TRUE(shown.Pixels() == picture.Pixels()) << "pbView_" << i << " on the screen";
        }
    }
};

TEST_P(GrowthTest, AResizeAndAMaximiseArrangeTheControlsAndThePreviews) {
    const int dpi = GetParam();
    Start({SamplePath("Sample Coaster.nltrack")}, dpi);
    Click("lblTrackTools_2");  // Move: the previews and the controls below them
    ASSERT_EQ(ClientOf(Main(), dpi), (app::ClientSize{}));
    ExpectPreviewsAtTheirPixels();
    // At 144 dpi the core draws the pictures at the screen's scale, not a 220-pixel bitmap.
    EXPECT_EQ(Session().PreviewArea(0).Scale, dpi / 96.0);
    EXPECT_EQ(Session().PreviewArea(1).Scale, dpi / 96.0);
    EXPECT_EQ(Session().Preview(0).Width() > preview::kPreviewSize, dpi > 96);

    Grow(Main(), Scale(300, dpi), Scale(160, dpi));
    Settle();
    const app::ClientSize grown = ClientOf(Main(), dpi);
    EXPECT_EQ(grown.Width, app::kClientWidth + 300);
    EXPECT_EQ(grown.Height, app::kClientHeight + 160);
    ExpectArranged();
    ExpectPreviewsAtTheirPixels();
    // The previews share the extra room; the Move buttons stay below them.
    RECT left{}, right{}, button{};
    GetWindowRect(Find("pbView_0"), &left);
    GetWindowRect(Find("pbView_1"), &right);
    GetWindowRect(Find("btnTMove_0"), &button);
    EXPECT_EQ(left.right - left.left, right.right - right.left);
    EXPECT_GE(left.right - left.left, Scale(224 + 150, dpi) - 1);
    EXPECT_GT(button.top, left.bottom);

    ShowWindow(Main(), SW_MAXIMIZE);
    Settle(100);
    EXPECT_TRUE(IsZoomed(Main()));
    EXPECT_GT(ClientOf(Main(), dpi).Width, grown.Width);
    ExpectArranged();
    ExpectPreviewsAtTheirPixels();

    // Back and then smaller than the design: the least size holds.
    ShowWindow(Main(), SW_RESTORE);
    Settle(100);
    Grow(Main(), -Scale(600, dpi), -Scale(400, dpi));
    Settle();
    EXPECT_EQ(ClientOf(Main(), dpi), (app::ClientSize{}));
    ExpectArranged();
    RECT box{};
    GetClientRect(Find("pbView_0"), &box);
    EXPECT_EQ(box.right, Scale(224, dpi) - 4);
}

INSTANTIATE_TEST_SUITE_P(Dpi, GrowthTest, ::testing::Values(96, 144),
                         [](const auto& info) { return std::to_string(info.param); });

TEST_F(GrowthTest, AGrownWindowKeepsItsLayoutSizeOnAMonitorOfAnotherDensity) {
    Start({SamplePath("Sample Coaster.nltrack")}, 96);
    Click("lblTrackTools_5");  // Mirror
    Grow(Main(), 300, 160);
    Settle();
    const app::ClientSize grown = ClientOf(Main(), 96);
    ASSERT_EQ(grown, (app::ClientSize{app::kClientWidth + 300, app::kClientHeight + 160}));
    for (int dpi : {144, 96}) {
        RECT suggested{};
        GetWindowRect(Main(), &suggested);
        SendMessageW(Main(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        Settle();
        EXPECT_EQ(ClientOf(Main(), dpi), grown) << dpi;
        ExpectArranged();
        ExpectPreviewsAtTheirPixels();
    }
}

TEST_F(WindowTest, TheWindowHasASizingBorderAndAMaximiseBox) {
    Start();
    const LONG_PTR style = GetWindowLongPtrW(Main(), GWL_STYLE);
    EXPECT_NE(style & WS_THICKFRAME, 0);
    EXPECT_NE(style & WS_MAXIMIZEBOX, 0);
    MINMAXINFO info{};
    SendMessageW(Main(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    const SIZE least =
        OuterSizeForClient(Scale(app::kClientWidth, 96), Scale(app::kClientHeight, 96), kMainStyle,
                           kMainExStyle, true, 96);
    EXPECT_EQ(info.ptMinTrackSize.x, least.cx);
    EXPECT_EQ(info.ptMinTrackSize.y, least.cy);
}

TEST_F(WindowTest, FitPreviewsIsATickedEntryThatRedrawsThePreviews) {
    Start({SamplePath("Sample Coaster.nltrack")});
    const int row = app::FindMenuRow("mnuViewFit");
    auto ticked = [&] {
        return (GetMenuState(Window().Menu(), static_cast<UINT>(MainWindow::MenuId(row)),
                             MF_BYCOMMAND) &
                MF_CHECKED) != 0;
    };
    EXPECT_FALSE(ticked());
    const std::vector<std::uint8_t> fixed = Session().Preview(0).Pixels();
    Choose("mnuViewFit");
    EXPECT_TRUE(ticked());
    EXPECT_NE(Session().Preview(0).Pixels(), fixed);
    EXPECT_EQ(settings_.Read(app::kPreviewsFitKey), std::optional<std::string>("1"));
    Choose("mnuViewFit");
    EXPECT_FALSE(ticked());
    EXPECT_EQ(Session().Preview(0).Pixels(), fixed);
}

TEST_F(WindowTest, ThePlaceIsKeptAndRestoredOnlyOnAScreenItFits) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    const app::Rect kept{work.left + 30, work.top + 40, 900, 640};
    settings_.Write(app::kWindowPlacementKey, app::PlacementText({kept, false}));
    Start();
    RECT outer{};
    GetWindowRect(Main(), &outer);
    EXPECT_EQ(outer.left, kept.Left);
    EXPECT_EQ(outer.top, kept.Top);
    EXPECT_EQ(outer.right - outer.left, kept.Width);
    EXPECT_EQ(outer.bottom - outer.top, kept.Height);

    // Maximised and closed: the next run opens maximised over the same normal place.
    ShowWindow(Main(), SW_MAXIMIZE);
    Settle(100);
    SendMessageW(Main(), WM_CLOSE, 0, 0);
    Settle();
    const std::optional<app::WindowPlacement> saved =
        app::ParsePlacement(settings_.Read(app::kWindowPlacementKey).value_or(""));
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->Maximised);
    EXPECT_EQ(saved->Normal, kept);
    Start();
    EXPECT_TRUE(IsZoomed(Main()));
    SendMessageW(Main(), WM_CLOSE, 0, 0);
    Settle();

    // Off every screen: centred at the design size.
    settings_.Write(app::kWindowPlacementKey,
                    app::PlacementText({{work.right + 100, work.top, 900, 640}, false}));
    Start();
    EXPECT_EQ(ClientOf(Main(), 96), (app::ClientSize{}));
    GetWindowRect(Main(), &outer);
    EXPECT_LE(std::abs((outer.left + outer.right) / 2 - (work.left + work.right) / 2), 1);
}

}  // namespace
}  // namespace railkit::win32::testing
