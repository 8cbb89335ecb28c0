#include "preview/raster_surface.h"

#include <gtest/gtest.h>

#include <limits>

namespace railkit::preview {
namespace {

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlack{0, 0, 0};

int CountColour(const RasterSurface& s, Rgb colour) {
    int n = 0;
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x) n += s.PixelAt(x, y) == colour;
    }
    return n;
}

TEST(RasterSurface, StartsBlackWithTightlyPackedRgbRows) {
    const RasterSurface s;
    EXPECT_EQ(s.Width(), 220);
    EXPECT_EQ(s.Height(), 220);
    EXPECT_EQ(s.Stride(), 660);
    EXPECT_EQ(s.Pixels().size(), 220u * 220u * 3u);
    EXPECT_EQ(CountColour(s, kBlack), 220 * 220);
}

TEST(RasterSurface, PixelBytesAreRedGreenBlueRowByRow) {
    RasterSurface s(4, 3);
    s.Point(2, 1, {10, 20, 30});
    const std::size_t at = 1 * 12 + 2 * 3;
    EXPECT_EQ(s.Data()[at], 10);
    EXPECT_EQ(s.Data()[at + 1], 20);
    EXPECT_EQ(s.Data()[at + 2], 30);
}

TEST(RasterSurface, LinesAreOnePixelWideWithBothEnds) {
    RasterSurface s(20, 20);
    s.Line(2, 5, 12, 5, kRed);
    EXPECT_EQ(CountColour(s, kRed), 11);
    EXPECT_EQ(s.PixelAt(2, 5), kRed);
    EXPECT_EQ(s.PixelAt(12, 5), kRed);
    EXPECT_EQ(s.PixelAt(7, 4), kBlack);
    EXPECT_EQ(s.PixelAt(7, 6), kBlack);

    RasterSurface d(20, 20);
    d.Line(0, 0, 9, 3, kRed);  // one pixel per column along the longer direction
    EXPECT_EQ(CountColour(d, kRed), 10);
    EXPECT_EQ(d.PixelAt(0, 0), kRed);
    EXPECT_EQ(d.PixelAt(9, 3), kRed);
}

TEST(RasterSurface, SteepLinesStepAlongY) {
    RasterSurface s(20, 20);
    s.Line(3.4f, 1, 5.6f, 15, kRed);  // ends snap to (3, 1) and (6, 15)
    EXPECT_EQ(CountColour(s, kRed), 15);
    EXPECT_EQ(s.PixelAt(3, 1), kRed);
    EXPECT_EQ(s.PixelAt(6, 15), kRed);
}

TEST(RasterSurface, CoordinatesRoundToTheNearestPixel) {
    RasterSurface s(10, 10);
    s.Point(2.4f, 3.6f, kRed);
    EXPECT_EQ(s.PixelAt(2, 4), kRed);
    EXPECT_EQ(CountColour(s, kRed), 1);
}

TEST(RasterSurface, LinesReachingOutsideAreClipped) {
    RasterSurface s(220, 220);
    s.Line(160, 110, 235, 110, kRed);  // from inside to 15 pixels beyond the right edge
    EXPECT_EQ(CountColour(s, kRed), 60);
    EXPECT_EQ(s.PixelAt(219, 110), kRed);

    RasterSurface far(220, 220);
    // Far outside on both ends, crossing the area diagonally: only its pixels inside are set.
    far.Line(-1e30f, -1e30f, 1e30f, 1e30f, kRed);
    EXPECT_EQ(CountColour(far, kRed), 220);
    EXPECT_EQ(far.PixelAt(0, 0), kRed);
    EXPECT_EQ(far.PixelAt(219, 219), kRed);

    RasterSurface outside(220, 220);
    outside.Line(300, -50, 900, -10, kRed);
    outside.Line(-5, 0, -5, 219, kRed);
    EXPECT_EQ(CountColour(outside, kRed), 0);
}

TEST(RasterSurface, NonFiniteCoordinatesDrawNothing) {
    RasterSurface s(50, 50);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    s.Line(nan, 0, 10, 10, kRed);
    s.Line(0, 0, inf, 10, kRed);
    s.Point(nan, nan, kRed);
    s.FillRect(0, 0, inf, 5, kRed);
    EXPECT_EQ(CountColour(s, kRed), 0);
}

TEST(RasterSurface, DotsAreAsWideAsThePen) {
    RasterSurface s(20, 20);
    s.SetLineWidth(3);
    s.Point(10, 10, kRed);
    EXPECT_EQ(CountColour(s, kRed), 9);
    for (int y = 9; y <= 11; ++y) {
        for (int x = 9; x <= 11; ++x) EXPECT_EQ(s.PixelAt(x, y), kRed) << x << "," << y;
    }
    s.SetLineWidth(1);
    s.Point(2, 2, kBlack);
    s.Point(2, 2, {1, 2, 3});
    EXPECT_EQ(CountColour(s, {1, 2, 3}), 1);
    // A dot on the corner keeps only its pixels inside.
    RasterSurface corner(20, 20);
    corner.SetLineWidth(3);
    corner.Point(0, 0, kRed);
    EXPECT_EQ(CountColour(corner, kRed), 4);
}

TEST(RasterSurface, ClearAndFillRect) {
    RasterSurface s(10, 10);
    s.Clear({5, 6, 7});
    EXPECT_EQ(CountColour(s, {5, 6, 7}), 100);
    s.FillRect(8, 8, 5, 5, kRed);  // clipped to the 2 x 2 corner
    EXPECT_EQ(CountColour(s, kRed), 4);
    s.FillRect(-3, 1, 4, 1, kBlack);
    EXPECT_EQ(CountColour(s, kBlack), 1);
}

TEST(RasterSurface, BlitPlacesAndClips) {
    RasterSurface small(3, 3);
    small.Clear(kRed);
    RasterSurface big(5, 5);
    big.Blit(small, 3, -1);
    EXPECT_EQ(CountColour(big, kRed), 4);
    EXPECT_EQ(big.PixelAt(3, 0), kRed);
    EXPECT_EQ(big.PixelAt(4, 1), kRed);
    EXPECT_EQ(big.PixelAt(4, 2), kBlack);
}

}  // namespace
}  // namespace railkit::preview
