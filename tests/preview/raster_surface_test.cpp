/*
 * Checks the software surface pixel by pixel: how coordinates round, how far the pen spreads,
 * where clipping cuts and which pixels a polygon covers. Many tests draw on a fresh black surface
 * and count the pixels of one colour, so a stray pixel fails as surely as a missing one. Lines are
 * also compared with a slow reference over random ends, while the fixed cases hold results worked
 * out by hand.
 */
#include "preview/raster_surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <utility>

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
    // Row 1 starts at 4 * 3 = 12 bytes and column 2 lies 6 further on, so red is at byte 18.
    const std::size_t at = 1 * 12 + 2 * 3;
    EXPECT_EQ(s.Data()[at], 10);
    EXPECT_EQ(s.Data()[at + 1], 20);
    EXPECT_EQ(s.Data()[at + 2], 30);
}

TEST(RasterSurface, LinesAreOnePixelWideWithBothEnds) {
    RasterSurface s(20, 20);
    s.Line(2, 5, 12, 5, kRed);
    // Both ends count: columns 2 to 12 make 12 - 2 + 1 = 11 pixels.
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
    // The ends are 14 apart in y but only 3 in x, so each row from 1 to 15 gets one pixel.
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
    // 1e30 does not fit a 64-bit integer, so the ends cannot simply be converted before clipping.
    // The diagonal must still hit the 220 pixels where x equals y.
    EXPECT_EQ(CountColour(far, kRed), 220);
    EXPECT_EQ(far.PixelAt(0, 0), kRed);
    EXPECT_EQ(far.PixelAt(219, 219), kRed);

    RasterSurface outside(220, 220);
    outside.Line(300, -50, 900, -10, kRed);
    outside.Line(-5, 0, -5, 219, kRed);
    outside.Line(-8, 3, -1, 3, kRed);  // ends one pixel short of the left edge
    outside.Line(3, -8, 3, -1, kRed);
    outside.Line(221, 3, 300, 3, kRed);
    EXPECT_EQ(CountColour(outside, kRed), 0);
}

// The pixels a line should cover, worked out the slow way: every step along the longer
// direction, the other coordinate rounded (ties to even) from the exact fraction, clipped only at
// the end.
std::set<std::pair<long long, long long>> ReferenceLine(float x1, float y1, float x2, float y2,
                                                        int pen, int width, int height) {
    std::set<std::pair<long long, long long>> pixels;
    // Marks a square of pen by pen pixels. An even pen reaches one pixel further right and down:
    // pen 2 covers x and x + 1, pen 3 covers x - 1 to x + 1.
    auto dab = [&](long long x, long long y) {
        for (long long py = y - (pen - 1) / 2; py <= y + pen / 2; ++py) {
            for (long long px = x - (pen - 1) / 2; px <= x + pen / 2; ++px) {
                if (px >= 0 && py >= 0 && px < width && py < height) pixels.insert({px, py});
            }
        }
    };
    // The ends snap to whole pixels first, and the slope is then taken between the snapped ends.
    // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    const auto ax = static_cast<long long>(std::nearbyint(x1));
    const auto ay = static_cast<long long>(std::nearbyint(y1));
    const auto bx = static_cast<long long>(std::nearbyint(x2));
    const auto by = static_cast<long long>(std::nearbyint(y2));
    const bool alongX = std::llabs(bx - ax) >= std::llabs(by - ay);
    long long s = alongX ? ax : ay, e = alongX ? bx : by;
    long long cs = alongX ? ay : ax, ce = alongX ? by : bx;
    // Starting from the lower end gives the same pixels whichever way the line is drawn. Without
    // the swap, ties could differ: halfway between cross positions 1 and 2, counting from 1 gives
    // 1, but counting from 2 gives 2.
    if (s > e) {
        std::swap(s, e);
        std::swap(cs, ce);
    }
    // The longer distance is zero, so both ends share one pixel and den would be zero in the loop.
    if (s == e) {
        dab(ax, ay);
        return pixels;
    }
    for (long long m = s; m <= e; ++m) {
        const long long num = (ce - cs) * (m - s), den = e - s;
        long long q = num / den, r = num % den;
        // Division truncates towards zero, so a negative remainder is moved up to make q the
        // floor. For -5 / 3, q = -1 and r = -2 become q = -2 and r = 1.
        if (r < 0) {
            r += den;
            --q;
        }
        // Above half rounds up, and exactly half does so only when q is odd: 1.5 gives 2, and 2.5
        // stays 2. The tie is judged on the offset from cs, not on the final coordinate.
        if (2 * r > den || (2 * r == den && (q & 1))) ++q;
        if (alongX) {
            dab(m, cs + q);
        } else {
            dab(cs + q, m);
        }
    }
    return pixels;
}

TEST(RasterSurface, LinesMatchTheSlowReferenceEverywhere) {
    // The fixed seed lets a failing round be repeated. Ends range well past the 37 by 23 surface,
    // so clipping is exercised along with rounding.
    std::mt19937 random(20261218);
    std::uniform_real_distribution<float> coordinate(-60.0f, 100.0f);
    std::uniform_int_distribution<int> whole(-60, 100);
    constexpr int kWidth = 37, kHeight = 23;
    for (int round = 0; round < 3000; ++round) {
        const int pen = round % 3 == 0 ? 3 : 1;
        float c[4];
        for (float& v : c) {
            // A mix of fractional ends, exact halves (ties) and whole numbers, and straight lines.
            v = round % 4 == 1   ? whole(random) + 0.5f
                : round % 4 == 2 ? whole(random)
                                 : coordinate(random);
        }
        // Every fifth round is level and every seventh upright. Rounds divisible by 35 are both,
        // which shrinks the line to a single point.
        if (round % 5 == 0) c[3] = c[1];
        if (round % 7 == 0) c[2] = c[0];
        RasterSurface s(kWidth, kHeight);
        s.SetLineWidth(pen);
        s.Line(c[0], c[1], c[2], c[3], kRed);
        std::set<std::pair<long long, long long>> drawn;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (s.PixelAt(x, y) == kRed) drawn.insert({x, y});
            }
        }
        ASSERT_EQ(drawn, ReferenceLine(c[0], c[1], c[2], c[3], pen, kWidth, kHeight))
            << "line " << c[0] << "," << c[1] << " to " << c[2] << "," << c[3] << " pen " << pen;
    }
}

TEST(RasterSurface, NonFiniteCoordinatesDrawNothing) {
    RasterSurface s(50, 50);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    s.Line(nan, 0, 10, 10, kRed);
    s.Line(0, 0, inf, 10, kRed);
    s.Point(nan, nan, kRed);
    // An infinite width draws nothing at all, rather than being clipped at the right edge.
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
    // The 3 x 3 dot spans -1 to 1 each way, which leaves columns and rows 0 and 1.
    EXPECT_EQ(CountColour(corner, kRed), 4);
}

TEST(RasterSurface, ClearAndFillRect) {
    RasterSurface s(10, 10);
    s.Clear({5, 6, 7});
    EXPECT_EQ(CountColour(s, {5, 6, 7}), 100);
    s.FillRect(8, 8, 5, 5, kRed);  // clipped to the 2 x 2 corner
    EXPECT_EQ(CountColour(s, kRed), 4);
    // Covers columns -3 to 0, so only column 0 of row 1 is inside.
    s.FillRect(-3, 1, 4, 1, kBlack);
    EXPECT_EQ(CountColour(s, kBlack), 1);
}

TEST(RasterSurface, BlitPlacesAndClips) {
    RasterSurface small(3, 3);
    small.Clear(kRed);
    RasterSurface big(5, 5);
    big.Blit(small, 3, -1);
    // The copy spans columns 3 to 5 and rows -1 to 1, of which columns 3 and 4 in rows 0 and 1 are
    // inside.
    EXPECT_EQ(CountColour(big, kRed), 4);
    EXPECT_EQ(big.PixelAt(3, 0), kRed);
    EXPECT_EQ(big.PixelAt(4, 1), kRed);
    EXPECT_EQ(big.PixelAt(4, 2), kBlack);
}

TEST(RasterSurface, FillPolygonFillsPixelCentresInsideHalfOpenSpans) {
    // A right triangle with legs along row 0 and column 0: on row y the span [0, 6 - y).
    RasterSurface s(8, 8);
    s.FillPolygon({{0, 0}, {6, 0}, {0, 6}}, kRed);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Row 0 fills columns 0 to 5 and leaves out 6, row 5 fills column 0 alone, and row 6
            // is empty.
            const bool inside = y < 6 && x < 6 - y;
            EXPECT_EQ(s.PixelAt(x, y), inside ? kRed : kBlack) << x << "," << y;
        }
    }
}

TEST(RasterSurface, FillPolygonUsesTheEvenOddRuleAndSkipsBadInput) {
    // A square drawn twice round fills nothing inside: every crossing comes in pairs.
    RasterSurface ring(6, 6);
    ring.FillPolygon({{0, 0}, {5, 0}, {5, 5}, {0, 5}, {0, 0}, {5, 0}, {5, 5}, {0, 5}}, kRed);
    EXPECT_EQ(CountColour(ring, kRed), 0);
    RasterSurface s(6, 6);
    // Two corners enclose no area, and below, a single NaN corner drops the whole polygon.
    s.FillPolygon({{0, 0}, {5, 0}}, kRed);
    s.FillPolygon({{0, 0}, {5, std::numeric_limits<float>::quiet_NaN()}, {0, 5}}, kRed);
    EXPECT_EQ(CountColour(s, kRed), 0);
}

TEST(RasterSurface, PolylineDrawsEachPieceAsALine) {
    RasterSurface joined(10, 10);
    joined.SetLineWidth(2);
    joined.Polyline({{1, 1}, {8, 1}, {8, 8}, {2, 5}}, kRed);
    RasterSurface lines(10, 10);
    lines.SetLineWidth(2);
    lines.Line(1, 1, 8, 1, kRed);
    lines.Line(8, 1, 8, 8, kRed);
    lines.Line(8, 8, 2, 5, kRed);
    EXPECT_EQ(joined.Pixels(), lines.Pixels());
    RasterSurface single(10, 10);
    // One corner makes no piece, so not even a dot appears.
    single.Polyline({{3, 3}}, kRed);
    EXPECT_EQ(CountColour(single, kRed), 0);
}

}  // namespace
}  // namespace railkit::preview
