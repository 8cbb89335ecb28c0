#include "preview/artwork.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace railkit::preview {
namespace {

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kSkyTop{90, 150, 230};
constexpr Rgb kSkyBottom{210, 232, 255};
constexpr Rgb kGrass{70, 150, 70};
constexpr Rgb kRail{200, 30, 30};
constexpr Rgb kSpine{255, 210, 60};
constexpr Rgb kPost{120, 120, 120};
constexpr Rgb kCar{30, 30, 60};

// The colour of each built-in track file icon's track.
constexpr std::array<Rgb, kBuiltInIconCount> kIconColours = {{{200, 30, 30},
                                                              {30, 110, 200},
                                                              {0, 150, 70},
                                                              {230, 140, 0},
                                                              {130, 40, 170},
                                                              {0, 150, 160},
                                                              {90, 90, 90}}};

// A short coaster hill: three cubic pieces across the unit box, end point shared.
constexpr double kHill[10][2] = {{0.04, 0.85}, {0.25, 0.85}, {0.30, 0.10}, {0.45, 0.15},
                                 {0.60, 0.20}, {0.60, 0.80}, {0.72, 0.70}, {0.82, 0.62},
                                 {0.86, 0.40}, {0.96, 0.45}};

// Returns the hill across the w x h box at (x, y) as a polyline, 16 straight pieces per cubic.
std::vector<PointF> Hill(double x, double y, double w, double h) {
    std::vector<PointF> points;
    auto at = [&](int i, int axis) {
        return kHill[i][axis] * (axis == 0 ? w : h) + (axis == 0 ? x : y);
    };
    points.push_back({static_cast<float>(at(0, 0)), static_cast<float>(at(0, 1))});
    for (int piece = 0; piece < 3; ++piece) {
        const int first = 3 * piece;
        for (int step = 1; step <= 16; ++step) {
            const double t = step / 16.0;
            const double u = 1.0 - t;
            const double k[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
            double px = 0;
            double py = 0;
            for (int j = 0; j < 4; ++j) {
                px += k[j] * at(first + j, 0);
                py += k[j] * at(first + j, 1);
            }
            points.push_back({static_cast<float>(px), static_cast<float>(py)});
        }
    }
    return points;
}

// Returns the height of the polyline at x (which runs left to right), or the first point's.
float HeightAt(const std::vector<PointF>& line, float x) {
    for (std::size_t i = 1; i < line.size(); ++i) {
        const PointF a = line[i - 1];
        const PointF b = line[i];
        if (a.X <= x && x <= b.X && a.X != b.X) return a.Y + (b.Y - a.Y) * (x - a.X) / (b.X - a.X);
    }
    return line.front().Y;
}

Rgb Mix(Rgb from, Rgb to, int step, int steps) {
    auto mix = [&](int a, int b) { return static_cast<std::uint8_t>(a + (b - a) * step / steps); };
    return {mix(from.R, to.R), mix(from.G, to.G), mix(from.B, to.B)};
}

// An outlined box covering pixels left .. right - 1 and top .. bottom - 1.
void Box(DrawingSurface& s, int left, int top, int right, int bottom, Rgb pen, Rgb fill) {
    s.FillRect(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
               static_cast<float>(bottom - top), pen);
    s.FillRect(static_cast<float>(left + 1), static_cast<float>(top + 1),
               static_cast<float>(right - left - 2), static_cast<float>(bottom - top - 2), fill);
}

// A filled polygon with its edge drawn in pen.
void Shape(DrawingSurface& s, std::vector<PointF> points, Rgb pen, Rgb fill) {
    s.SetLineWidth(1);
    s.FillPolygon(points, fill);
    points.push_back(points.front());
    s.Polyline(points, pen);
}

// A round dot of radius r pixels centred on the pixel nearest (x, y).
void Disc(DrawingSurface& s, float x, float y, int r, Rgb colour) {
    const float cx = std::nearbyint(x);
    const float cy = std::nearbyint(y);
    for (int dy = -r; dy <= r; ++dy) {
        const int half = static_cast<int>(std::sqrt(static_cast<double>(r * r - dy * dy)) + 0.5);
        s.FillRect(cx - static_cast<float>(half), cy + static_cast<float>(dy),
                   static_cast<float>(2 * half + 1), 1.0f, colour);
    }
}

// Sky from deep to light blue over rows 0 .. height - 1 with grass from row grass on, in a box of
// width whose corners are rounded by radius pixels.
void Landscape(DrawingSurface& s, int width, int height, int grass, int radius) {
    for (int y = 0; y < height; ++y) {
        int inset = 0;
        const int fromEdge = std::min(y, height - 1 - y);
        if (fromEdge < radius) {
            const double dy = radius - fromEdge - 0.5;
            inset = static_cast<int>(std::nearbyint(radius - std::sqrt(radius * radius - dy * dy)));
        }
        const Rgb colour = y >= grass ? kGrass : Mix(kSkyTop, kSkyBottom, y, height - 1);
        s.FillRect(static_cast<float>(inset), static_cast<float>(y),
                   static_cast<float>(width - 2 * inset), 1.0f, colour);
    }
}

void DrawToolbar(DrawingSurface& s, int index) {
    if (index == 0) {  // Open: a folder with its front flap
        constexpr Rgb kEdge{128, 96, 0};
        Box(s, 1, 4, 15, 15, kEdge, {255, 220, 96});
        Box(s, 1, 2, 7, 5, kEdge, {255, 220, 96});
        Shape(s, {{3, 7}, {15, 7}, {13, 14}, {1, 14}}, kEdge, {255, 240, 160});
    } else if (index == 1) {  // Save As: a disk with an arrow
        constexpr Rgb kEdge{0, 0, 96};
        Box(s, 1, 1, 15, 15, kEdge, {48, 80, 176});
        Box(s, 4, 1, 12, 7, kEdge, kWhite);
        Box(s, 4, 9, 12, 15, kEdge, {192, 192, 192});
        s.SetLineWidth(1);
        s.Polyline({{12, 9}, {15, 12}, {12, 15}}, {200, 0, 0});
    }
}

void DrawLogo(DrawingSurface& s) {
    s.FillRect(0, 0, 290, 90, kWhite);
    Landscape(s, 290, 90, 76, 8);
    const std::vector<PointF> hill = Hill(0, 0, 290, 78);
    // Supports: posts from the rails down to the ground, every 12 pixels.
    s.SetLineWidth(1);
    for (int x = 30; x < 280; x += 12) {
        const auto fx = static_cast<float>(x);
        s.Line(fx, HeightAt(hill, fx), fx, 77, kPost);
    }
    s.SetLineWidth(5);
    s.Polyline(hill, kRail);
    s.SetLineWidth(1);
    s.Polyline(hill, kSpine);
    // A small train climbing the lift, its cars sitting on the rails.
    for (int x : {64, 72, 80}) {
        const auto fx = static_cast<float>(x);
        Disc(s, fx, HeightAt(hill, fx), 4, kCar);
    }
}

// The digits 1 to 5 as 3 x 5 cells, a row a string.
constexpr const char* kDigits[5][5] = {{".#.", "##.", ".#.", ".#.", "###"},
                                       {"###", "..#", "###", "#..", "###"},
                                       {"###", "..#", "###", "..#", "###"},
                                       {"#.#", "#.#", "###", "..#", "..#"},
                                       {"###", "#..", "###", "..#", "###"}};

void DrawTrackFileIcon(DrawingSurface& s, int index) {
    if (index < 0 || index >= kBuiltInIconCount) return;
    constexpr Rgb kEdge{80, 80, 80};
    // A sheet of paper with a folded corner, and the track drawn on it.
    Shape(s, {{5, 1}, {21, 1}, {27, 7}, {27, 31}, {5, 31}}, kEdge, kWhite);
    s.Polyline({{21, 1}, {21, 7}, {27, 7}}, kEdge);
    const Rgb colour = kIconColours[static_cast<std::size_t>(index)];
    s.SetLineWidth(index == 1 ? 2 : 3);
    s.Polyline(Hill(5, 9, 22, 20), colour);
    if (index == 1) {  // the editor: a pencil over the track
        s.SetLineWidth(3);
        s.Line(12, 27, 24, 14, {60, 60, 60});
    }
    if (index >= 2) {  // the extras carry their number, in cells of 2 x 2 pixels
        const Rgb dark{static_cast<std::uint8_t>(colour.R * 10 / 13),
                       static_cast<std::uint8_t>(colour.G * 10 / 13),
                       static_cast<std::uint8_t>(colour.B * 10 / 13)};
        const auto& digit = kDigits[index - 2];
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 3; ++column) {
                if (digit[row][column] != '#') continue;
                s.FillRect(static_cast<float>(20 + 2 * column), static_cast<float>(20 + 2 * row), 2,
                           2, dark);
            }
        }
    }
    s.SetLineWidth(1);
}

void DrawProgramIcon(DrawingSurface& s) {
    Landscape(s, 32, 32, 26, 4);
    s.SetLineWidth(3);
    s.Polyline(Hill(0, 1, 32, 26), kRail);
    s.SetLineWidth(1);
}

// For each target pixel along one axis, the source pixels it takes and their weights; all
// weights of one target pixel add up to the returned total.
struct Tap {
    int Source;
    long long Weight;
};

long long Taps(int source, int target, std::vector<std::vector<Tap>>& taps) {
    taps.assign(static_cast<std::size_t>(target), {});
    for (int o = 0; o < target; ++o) {
        auto& list = taps[static_cast<std::size_t>(o)];
        if (target >= source) {  // enlarging (or the same): the nearest pixel
            list.push_back({static_cast<int>((2LL * o + 1) * source / (2LL * target)), 1});
            continue;
        }
        // Shrinking: target pixel o covers [o * source, (o + 1) * source) in units of which
        // each source pixel spans target.
        const long long from = static_cast<long long>(o) * source;
        const long long to = from + source;
        for (long long s = from / target; s * target < to; ++s) {
            const long long overlap = std::min(to, (s + 1) * target) - std::max(from, s * target);
            if (overlap > 0) list.push_back({static_cast<int>(s), overlap});
        }
    }
    return target >= source ? 1 : source;
}

}  // namespace

PictureSize DesignSize(Picture picture) {
    switch (picture) {
        case Picture::Toolbar:
            return {16, 16};
        case Picture::Logo:
            return {290, 90};
        case Picture::TrackFileIcon:
        case Picture::ProgramIcon:
            return {32, 32};
    }
    return {};
}

void DrawPicture(DrawingSurface& surface, Picture picture, int index) {
    switch (picture) {
        case Picture::Toolbar:
            DrawToolbar(surface, index);
            break;
        case Picture::Logo:
            DrawLogo(surface);
            break;
        case Picture::TrackFileIcon:
            DrawTrackFileIcon(surface, index);
            break;
        case Picture::ProgramIcon:
            DrawProgramIcon(surface);
            break;
    }
}

RasterSurface ScaleRaster(const RasterSurface& source, int width, int height) {
    RasterSurface out(width, height);
    if (source.Width() == 0 || source.Height() == 0) return out;
    std::vector<std::vector<Tap>> across;
    std::vector<std::vector<Tap>> down;
    const long long total =
        Taps(source.Width(), out.Width(), across) * Taps(source.Height(), out.Height(), down);
    for (int y = 0; y < out.Height(); ++y) {
        for (int x = 0; x < out.Width(); ++x) {
            long long sum[3] = {0, 0, 0};
            for (const Tap& ty : down[static_cast<std::size_t>(y)]) {
                for (const Tap& tx : across[static_cast<std::size_t>(x)]) {
                    const Rgb c = source.PixelAt(tx.Source, ty.Source);
                    const long long w = tx.Weight * ty.Weight;
                    sum[0] += w * c.R;
                    sum[1] += w * c.G;
                    sum[2] += w * c.B;
                }
            }
            auto channel = [&](long long v) {
                return static_cast<std::uint8_t>((2 * v + total) / (2 * total));
            };
            out.FillRect(static_cast<float>(x), static_cast<float>(y), 1, 1,
                         {channel(sum[0]), channel(sum[1]), channel(sum[2])});
        }
    }
    return out;
}

RasterSurface RenderPicture(Picture picture, int index, int width, int height, Rgb background) {
    const PictureSize size = DesignSize(picture);
    RasterSurface design(size.Width, size.Height);
    design.Clear(background);
    DrawPicture(design, picture, index);
    if (width == size.Width && height == size.Height) return design;
    return ScaleRaster(design, width, height);
}

}  // namespace railkit::preview
