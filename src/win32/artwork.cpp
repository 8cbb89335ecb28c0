#include "win32/artwork.h"

#include <array>
#include <vector>

#include "win32/gdi.h"

namespace railkit::win32 {

namespace {

// A short coaster hill across a w x h box at (x, y): three cubic pieces, as PolyBezier takes
// them.
std::array<POINT, 10> HillPoints(double x, double y, double w, double h) {
    const double unit[10][2] = {{0.04, 0.85}, {0.25, 0.85}, {0.30, 0.10}, {0.45, 0.15},
                                {0.60, 0.20}, {0.60, 0.80}, {0.72, 0.70}, {0.82, 0.62},
                                {0.86, 0.40}, {0.96, 0.45}};
    std::array<POINT, 10> points{};
    for (int i = 0; i < 10; ++i) {
        points[i].x = static_cast<LONG>(x + unit[i][0] * w + 0.5);
        points[i].y = static_cast<LONG>(y + unit[i][1] * h + 0.5);
    }
    return points;
}

Pen RoundPen(int width, COLORREF colour) {
    LOGBRUSH brush{BS_SOLID, colour, 0};
    return Pen{ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND,
                            static_cast<DWORD>(width), &brush, 0, nullptr)};
}

void FillBox(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    Brush brush{CreateSolidBrush(colour)};
    RECT r{left, top, right, bottom};
    FillRect(dc, &r, brush.Get());
}

void Outline(HDC dc, int left, int top, int right, int bottom, COLORREF pen, COLORREF fill) {
    Pen p{CreatePen(PS_SOLID, 1, pen)};
    Brush b{CreateSolidBrush(fill)};
    SelectObjectScope sp(dc, p.Get());
    SelectObjectScope sb(dc, b.Get());
    Rectangle(dc, left, top, right, bottom);
}

void DrawToolbar(HDC dc, int index) {
    if (index == 0) {  // Open: a folder
        Outline(dc, 1, 4, 15, 15, RGB(128, 96, 0), RGB(255, 220, 96));
        Outline(dc, 1, 2, 7, 5, RGB(128, 96, 0), RGB(255, 220, 96));
        Pen p{CreatePen(PS_SOLID, 1, RGB(128, 96, 0))};
        Brush b{CreateSolidBrush(RGB(255, 240, 160))};
        SelectObjectScope sp(dc, p.Get());
        SelectObjectScope sb(dc, b.Get());
        const POINT front[4] = {{3, 7}, {15, 7}, {13, 14}, {1, 14}};
        Polygon(dc, front, 4);
    } else {  // Save As: a disk with an arrow
        Outline(dc, 1, 1, 15, 15, RGB(0, 0, 96), RGB(48, 80, 176));
        Outline(dc, 4, 1, 12, 7, RGB(0, 0, 96), RGB(255, 255, 255));
        Outline(dc, 4, 9, 12, 15, RGB(0, 0, 96), RGB(192, 192, 192));
        Pen red{CreatePen(PS_SOLID, 1, RGB(200, 0, 0))};
        SelectObjectScope sp(dc, red.Get());
        MoveToEx(dc, 12, 9, nullptr);
        LineTo(dc, 15, 12);
        LineTo(dc, 11, 16);
    }
}

void DrawLogo(HDC dc) {
    // Sky from deep to light blue, in bands.
    for (int y = 0; y < 90; ++y) {
        const int r = 90 + (210 - 90) * y / 89;
        const int g = 150 + (232 - 150) * y / 89;
        const int b = 230 + (255 - 230) * y / 89;
        FillBox(dc, 0, y, 290, y + 1, RGB(r, g, b));
    }
    FillBox(dc, 0, 76, 290, 90, RGB(70, 150, 70));
    const auto hill = HillPoints(0, 0, 290, 78);
    // Supports: posts from the rails down to the ground, every 12 pixels along the plan.
    BeginPath(dc);
    PolyBezier(dc, hill.data(), static_cast<DWORD>(hill.size()));
    EndPath(dc);
    FlattenPath(dc);
    const int count = GetPath(dc, nullptr, nullptr, 0);
    std::vector<POINT> points(static_cast<std::size_t>(count > 0 ? count : 0));
    std::vector<BYTE> kinds(points.size());
    if (count > 0) {
        GetPath(dc, points.data(), kinds.data(), count);
    }
    AbortPath(dc);
    {
        Pen post{CreatePen(PS_SOLID, 1, RGB(120, 120, 120))};
        SelectObjectScope sp(dc, post.Get());
        for (int x = 30; x < 280; x += 12) {
            for (std::size_t i = 0; i + 1 < points.size(); ++i) {
                const POINT a = points[i];
                const POINT b = points[i + 1];
                if (a.x <= x && x <= b.x && a.x != b.x) {
                    const int y = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
                    MoveToEx(dc, x, y, nullptr);
                    LineTo(dc, x, 77);
                    break;
                }
            }
        }
    }
    {
        Pen rail = RoundPen(5, RGB(200, 30, 30));
        SelectObjectScope sp(dc, rail.Get());
        PolyBezier(dc, hill.data(), static_cast<DWORD>(hill.size()));
    }
    {
        Pen spine{CreatePen(PS_SOLID, 1, RGB(255, 210, 60))};
        SelectObjectScope sp(dc, spine.Get());
        PolyBezier(dc, hill.data(), static_cast<DWORD>(hill.size()));
    }
    // A small train climbing the lift, its cars sitting on the rails.
    Brush car{CreateSolidBrush(RGB(30, 30, 60))};
    Pen none{CreatePen(PS_NULL, 0, 0)};
    SelectObjectScope sb(dc, car.Get());
    SelectObjectScope sp(dc, none.Get());
    for (int x : {64, 70, 76}) {
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const POINT a = points[i];
            const POINT b = points[i + 1];
            if (a.x <= x && x <= b.x && a.x != b.x) {
                const int y = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
                Ellipse(dc, x - 4, y - 4, x + 5, y + 5);
                break;
            }
        }
    }
}

void DrawTrackFileIcon(HDC dc, int index) {
    static const COLORREF kColours[kBuiltInIconCount] = {
        RGB(200, 30, 30),  RGB(30, 110, 200), RGB(0, 150, 70), RGB(230, 140, 0),
        RGB(130, 40, 170), RGB(0, 150, 160),  RGB(90, 90, 90)};
    if (index < 0 || index >= kBuiltInIconCount) {
        return;
    }
    {
        Pen edge{CreatePen(PS_SOLID, 1, RGB(80, 80, 80))};
        Brush paper{CreateSolidBrush(RGB(255, 255, 255))};
        SelectObjectScope sp(dc, edge.Get());
        SelectObjectScope sb(dc, paper.Get());
        const POINT sheet[5] = {{5, 1}, {21, 1}, {27, 7}, {27, 31}, {5, 31}};
        Polygon(dc, sheet, 5);
        MoveToEx(dc, 21, 1, nullptr);
        LineTo(dc, 21, 7);
        LineTo(dc, 27, 7);
    }
    {
        Pen track = RoundPen(index == 1 ? 2 : 3, kColours[index]);
        SelectObjectScope sp(dc, track.Get());
        const auto hill = HillPoints(5, 9, 22, 20);
        PolyBezier(dc, hill.data(), static_cast<DWORD>(hill.size()));
    }
    if (index == 1) {  // the editor: a pencil over the track
        Pen pencil = RoundPen(3, RGB(60, 60, 60));
        SelectObjectScope sp(dc, pencil.Get());
        MoveToEx(dc, 12, 27, nullptr);
        LineTo(dc, 24, 14);
    }
    if (index >= 2) {  // the extras carry their number
        LOGFONTW lf{};
        lf.lfHeight = -10;
        lf.lfWeight = FW_BOLD;
        lstrcpyW(lf.lfFaceName, L"Arial");
        Font font{CreateFontIndirectW(&lf)};
        SelectObjectScope sf(dc, font.Get());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, kColours[index]);
        wchar_t digit[2] = {static_cast<wchar_t>(L'0' + index - 1), 0};
        RECT box{5, 20, 26, 31};
        DrawTextW(dc, digit, 1, &box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
}

}  // namespace

SIZE ArtSize(app::Art art) {
    switch (art) {
        case app::Art::Toolbar:
            return SIZE{16, 16};
        case app::Art::Logo:
            return SIZE{290, 90};
        case app::Art::TrackFileIcon:
            return SIZE{32, 32};
        case app::Art::None:
            break;
    }
    return SIZE{0, 0};
}

void DrawArt(HDC dc, const RECT& target, app::Art art, int index, COLORREF background) {
    const SIZE size = ArtSize(art);
    const int width = target.right - target.left;
    const int height = target.bottom - target.top;
    if (size.cx == 0 || width <= 0 || height <= 0) {
        return;
    }
    MemoryDc memory(dc);
    Bitmap canvas{CreateCompatibleBitmap(dc, size.cx, size.cy)};
    if (memory.Get() == nullptr || !canvas) {
        return;
    }
    {
        SelectObjectScope select(memory.Get(), canvas.Get());
        FillBox(memory.Get(), 0, 0, size.cx, size.cy, background);
        switch (art) {
            case app::Art::Toolbar:
                DrawToolbar(memory.Get(), index);
                break;
            case app::Art::Logo:
                DrawLogo(memory.Get());
                break;
            case app::Art::TrackFileIcon:
                DrawTrackFileIcon(memory.Get(), index);
                break;
            case app::Art::None:
                break;
        }
        if (width == size.cx && height == size.cy) {
            BitBlt(dc, target.left, target.top, width, height, memory.Get(), 0, 0, SRCCOPY);
        } else {
            // Smooth when shrinking, sharp pixels when enlarging.
            const int previous = SetStretchBltMode(dc, width < size.cx ? HALFTONE : COLORONCOLOR);
            SetBrushOrgEx(dc, 0, 0, nullptr);
            StretchBlt(dc, target.left, target.top, width, height, memory.Get(), 0, 0, size.cx,
                       size.cy, SRCCOPY);
            SetStretchBltMode(dc, previous);
        }
    }
}

}  // namespace railkit::win32
