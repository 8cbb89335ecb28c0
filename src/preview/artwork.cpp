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
constexpr Rgb kElementTrack{30, 110, 200};
constexpr Rgb kJoint{30, 60, 120};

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

// One element's piece of track: a single cubic from the lower left up to the right.
constexpr double kPiece[4][2] = {{0.10, 0.85}, {0.45, 0.85}, {0.55, 0.25}, {0.90, 0.20}};

// Returns the cubic pieces of control (3 * pieces + 1 points, end points shared) across the
// w x h box at (x, y) as a polyline, 16 straight pieces per cubic.
std::vector<PointF> Curve(const double (*control)[2], int pieces, double x, double y, double w,
                          double h) {
    std::vector<PointF> points;
    auto at = [&](int i, int axis) {
        return control[i][axis] * (axis == 0 ? w : h) + (axis == 0 ? x : y);
    };
    points.push_back({static_cast<float>(at(0, 0)), static_cast<float>(at(0, 1))});
    for (int piece = 0; piece < pieces; ++piece) {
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

// Returns the hill across the w x h box at (x, y).
std::vector<PointF> Hill(double x, double y, double w, double h) {
    return Curve(kHill, 3, x, y, w, h);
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

// Draws in design pixels onto a surface Scale times as large: each design pixel becomes a square
// of Scale x Scale pixels, and pens grow by the same factor. At scale 1 every call goes through
// unchanged.
struct Canvas {
    DrawingSurface& S;
    int Scale = 1;

    float K() const { return static_cast<float>(Scale); }
    // The centre of design pixel centre p on the surface.
    PointF At(PointF p) const {
        const float half = (K() - 1.0f) / 2.0f;
        return {p.X * K() + half, p.Y * K() + half};
    }
    std::vector<PointF> At(std::vector<PointF> points) const {
        for (PointF& p : points) p = At(p);
        return points;
    }
    void Pen(int pixels) { S.SetLineWidth(pixels * Scale); }
    // Fills design pixels x .. x + width - 1 by y .. y + height - 1.
    void Rect(float x, float y, float width, float height, Rgb colour) {
        S.FillRect(x * K(), y * K(), width * K(), height * K(), colour);
    }
    void Line(float x1, float y1, float x2, float y2, Rgb colour) {
        const PointF a = At(PointF{x1, y1});
        const PointF b = At(PointF{x2, y2});
        S.Line(a.X, a.Y, b.X, b.Y, colour);
    }
    void Polyline(const std::vector<PointF>& points, Rgb colour) { S.Polyline(At(points), colour); }
    void Polygon(const std::vector<PointF>& points, Rgb colour) {
        S.FillPolygon(At(points), colour);
    }
};

// An outlined box covering pixels left .. right - 1 and top .. bottom - 1.
void Box(Canvas& c, int left, int top, int right, int bottom, Rgb pen, Rgb fill) {
    c.Rect(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
           static_cast<float>(bottom - top), pen);
    c.Rect(static_cast<float>(left + 1), static_cast<float>(top + 1),
           static_cast<float>(right - left - 2), static_cast<float>(bottom - top - 2), fill);
}

// A filled polygon with its edge drawn in pen.
void Shape(Canvas& c, std::vector<PointF> points, Rgb pen, Rgb fill) {
    c.Pen(1);
    c.Polygon(points, fill);
    points.push_back(points.front());
    c.Polyline(points, pen);
}

// A round dot of radius r design pixels centred on the design pixel nearest (x, y): on each row,
// the pixels less than half a pixel further from the centre than the circle's edge.
void Disc(Canvas& c, float x, float y, int r, Rgb colour) {
    const PointF centre = c.At(PointF{std::nearbyint(x), std::nearbyint(y)});
    const double radius = (r + 0.5) * c.Scale - 0.5;
    for (double row = std::ceil(centre.Y - radius); row <= centre.Y + radius; row += 1.0) {
        const double dy = row - centre.Y;
        const double reach = std::sqrt(std::max(0.0, radius * radius - dy * dy)) + 0.5;
        const double left = std::ceil(centre.X - reach);
        const double right = std::floor(centre.X + reach);
        c.S.FillRect(static_cast<float>(left), static_cast<float>(row),
                     static_cast<float>(right - left + 1), 1.0f, colour);
    }
}

// Sky from deep to light blue over design rows 0 .. height - 1 with grass from row grass on, in
// a box of width whose corners are rounded by radius; drawn in the surface's own rows, so that a
// larger scale gives a finer gradient and rounder corners.
void Landscape(Canvas& c, int width, int height, int grass, int radius) {
    const int k = c.Scale;
    const int rows = height * k;
    const int round = radius * k;
    for (int y = 0; y < rows; ++y) {
        int inset = 0;
        const int fromEdge = std::min(y, rows - 1 - y);
        if (fromEdge < round) {
            const double dy = round - fromEdge - 0.5;
            inset = static_cast<int>(std::nearbyint(round - std::sqrt(round * round - dy * dy)));
        }
        const Rgb colour = y >= grass * k ? kGrass : Mix(kSkyTop, kSkyBottom, y, rows - 1);
        c.S.FillRect(static_cast<float>(inset), static_cast<float>(y),
                     static_cast<float>(width * k - 2 * inset), 1.0f, colour);
    }
}

void DrawToolbar(Canvas& c, int index) {
    if (index == 0) {  // Open: a folder with its front flap
        constexpr Rgb kEdge{128, 96, 0};
        Box(c, 1, 4, 15, 15, kEdge, {255, 220, 96});
        Box(c, 1, 2, 7, 5, kEdge, {255, 220, 96});
        Shape(c, {{3, 7}, {15, 7}, {13, 14}, {1, 14}}, kEdge, {255, 240, 160});
    } else if (index == 1) {  // Save As: a disk with an arrow
        constexpr Rgb kEdge{0, 0, 96};
        Box(c, 1, 1, 15, 15, kEdge, {48, 80, 176});
        Box(c, 4, 1, 12, 7, kEdge, kWhite);
        Box(c, 4, 9, 12, 15, kEdge, {192, 192, 192});
        c.Pen(1);
        c.Polyline({{12, 9}, {15, 12}, {12, 15}}, {200, 0, 0});
    }
}

void DrawLogo(Canvas& c) {
    c.Rect(0, 0, 290, 90, kWhite);
    Landscape(c, 290, 90, 76, 8);
    const std::vector<PointF> hill = Hill(0, 0, 290, 78);
    // Supports: posts from the rails down to the ground, every 12 pixels.
    c.Pen(1);
    for (int x = 30; x < 280; x += 12) {
        const auto fx = static_cast<float>(x);
        c.Line(fx, HeightAt(hill, fx), fx, 77, kPost);
    }
    c.Pen(5);
    c.Polyline(hill, kRail);
    c.Pen(1);
    c.Polyline(hill, kSpine);
    // A small train climbing the lift, its cars sitting on the rails.
    for (int x : {64, 72, 80}) {
        const auto fx = static_cast<float>(x);
        Disc(c, fx, HeightAt(hill, fx), 4, kCar);
    }
}

// The digits 1 to 5 as 3 x 5 cells, a row a string.
constexpr const char* kDigits[5][5] = {{".#.", "##.", ".#.", ".#.", "###"},
                                       {"###", "..#", "###", "#..", "###"},
                                       {"###", "..#", "###", "..#", "###"},
                                       {"#.#", "#.#", "###", "..#", "..#"},
                                       {"###", "#..", "###", "..#", "###"}};

// A sheet of paper with a folded corner, as the file icons show it.
void Sheet(Canvas& c) {
    constexpr Rgb kEdge{80, 80, 80};
    Shape(c, {{5, 1}, {21, 1}, {27, 7}, {27, 31}, {5, 31}}, kEdge, kWhite);
    c.Polyline({{21, 1}, {21, 7}, {27, 7}}, kEdge);
}

void DrawTrackFileIcon(Canvas& c, int index) {
    if (index < 0 || index >= kBuiltInIconCount) return;
    Sheet(c);
    const Rgb colour = kIconColours[static_cast<std::size_t>(index)];
    c.Pen(index == 1 ? 2 : 3);
    c.Polyline(Hill(5, 9, 22, 20), colour);
    if (index == 1) {  // the editor: a pencil over the track
        c.Pen(3);
        c.Line(12, 27, 24, 14, {60, 60, 60});
    }
    if (index >= 2) {  // the extras carry their number, in cells of 2 x 2 pixels
        const Rgb dark{static_cast<std::uint8_t>(colour.R * 10 / 13),
                       static_cast<std::uint8_t>(colour.G * 10 / 13),
                       static_cast<std::uint8_t>(colour.B * 10 / 13)};
        const auto& digit = kDigits[index - 2];
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 3; ++column) {
                if (digit[row][column] != '#') continue;
                c.Rect(static_cast<float>(20 + 2 * column), static_cast<float>(20 + 2 * row), 2, 2,
                       dark);
            }
        }
    }
    c.Pen(1);
}

void DrawElementFileIcon(Canvas& c) {
    Sheet(c);
    // One piece of track with a joint at each end.
    const std::vector<PointF> piece = Curve(kPiece, 1, 5, 9, 22, 20);
    c.Pen(3);
    c.Polyline(piece, kElementTrack);
    for (const PointF& end : {piece.front(), piece.back()}) Disc(c, end.X, end.Y, 2, kJoint);
    c.Pen(1);
}

void DrawProgramIcon(Canvas& c) {
    Landscape(c, 32, 32, 26, 4);
    c.Pen(3);
    c.Polyline(Hill(0, 1, 32, 26), kRail);
    c.Pen(1);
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

// Returns picture number index at width x height pixels, drawn at scale and shrunk (or, at scale
// 1, scaled) to that size, with its empty parts transparent.
RgbaImage Transparent(Picture picture, int index, int width, int height, int scale) {
    RgbaImage image;
    const PictureSize size = DesignSize(picture);
    if (size.Width == 0 || size.Height == 0 || width <= 0 || height <= 0) return image;
    // Drawn once on black and once on white: where the two agree the picture covers the pixel,
    // and how far they differ after scaling tells how much of the pixel it leaves empty.
    auto render = [&](Rgb background) {
        RasterSurface large(size.Width * scale, size.Height * scale);
        large.Clear(background);
        DrawPicture(large, picture, index, scale);
        if (large.Width() == width && large.Height() == height) return large;
        return ScaleRaster(large, width, height);
    };
    const RasterSurface onBlack = render({0, 0, 0});
    const RasterSurface onWhite = render({255, 255, 255});
    image.Width = width;
    image.Height = height;
    image.Pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb b = onBlack.PixelAt(x, y);
            const Rgb w = onWhite.PixelAt(x, y);
            const int gap = (w.R - b.R) + (w.G - b.G) + (w.B - b.B);
            const int alpha = std::clamp(255 - (gap + 1) / 3, 0, 255);
            auto colour = [&](int dark) {
                if (alpha == 0) return std::uint8_t{0};
                return static_cast<std::uint8_t>(std::min(255, (dark * 255 + alpha / 2) / alpha));
            };
            image.Pixels.push_back(colour(b.R));
            image.Pixels.push_back(colour(b.G));
            image.Pixels.push_back(colour(b.B));
            image.Pixels.push_back(static_cast<std::uint8_t>(alpha));
        }
    }
    return image;
}

}  // namespace

PictureSize DesignSize(Picture picture) {
    switch (picture) {
        case Picture::Toolbar:
            return {16, 16};
        case Picture::Logo:
            return {290, 90};
        case Picture::TrackFileIcon:
        case Picture::ElementFileIcon:
        case Picture::ProgramIcon:
            return {32, 32};
        case Picture::None:
            break;
    }
    return {};
}

void DrawPicture(DrawingSurface& surface, Picture picture, int index, int scale) {
    Canvas canvas{surface, std::max(1, scale)};
    switch (picture) {
        case Picture::Toolbar:
            DrawToolbar(canvas, index);
            break;
        case Picture::Logo:
            DrawLogo(canvas);
            break;
        case Picture::TrackFileIcon:
            DrawTrackFileIcon(canvas, index);
            break;
        case Picture::ElementFileIcon:
            DrawElementFileIcon(canvas);
            break;
        case Picture::ProgramIcon:
            DrawProgramIcon(canvas);
            break;
        case Picture::None:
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

RgbaImage RenderTransparent(Picture picture, int index, int width, int height) {
    return Transparent(picture, index, width, height, 1);
}

RgbaImage RenderIcon(Picture picture, int index, int width, int height) {
    const PictureSize size = DesignSize(picture);
    if (size.Width == 0 || size.Height == 0) return {};
    // Four samples a pixel along each axis (at least), so that edges come out smooth.
    const int scale = std::max({1, (4 * width + size.Width - 1) / size.Width,
                                (4 * height + size.Height - 1) / size.Height});
    return Transparent(picture, index, width, height, scale);
}

RasterSurface Blend(const RgbaImage& image, Rgb background) {
    RasterSurface out(image.Width, image.Height);
    if (image.Pixels.size() != static_cast<std::size_t>(image.Width) * image.Height * 4) {
        return out;
    }
    // Premultiplied source over: each product of two bytes divided by 255 and rounded.
    const auto times = [](int a, int b) {
        const int t = a * b + 0x80;
        return (t + (t >> 8)) >> 8;
    };
    const std::uint8_t* p = image.Pixels.data();
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x, p += 4) {
            const int a = p[3];
            const auto over = [&](int colour, int behind) {
                return static_cast<std::uint8_t>(
                    std::min(255, times(colour, a) + times(behind, 255 - a)));
            };
            out.FillRect(
                static_cast<float>(x), static_cast<float>(y), 1, 1,
                {over(p[0], background.R), over(p[1], background.G), over(p[2], background.B)});
        }
    }
    return out;
}

}  // namespace railkit::preview
