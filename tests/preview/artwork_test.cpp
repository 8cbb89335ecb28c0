/*
 * Checks drawn artwork by reading pixels back from rendered surfaces. A shared table of places and
 * colours is tried first at design size and then on enlarged drawings. Other tests need no fixed
 * colours: they produce the same picture by two routes, such as a transparent image blended over a
 * background and a direct drawing on it, and compare the results pixel by pixel. Surfaces are
 * cleared to one colour foreign to the pictures, so an untouched pixel can be told from a drawn
 * one. The last tests cover the scaling that the size comparisons rest on.
 */
#include "preview/artwork.h"

#include <gtest/gtest.h>

#include <vector>

#include "preview/raster_surface.h"

namespace railkit::preview {
namespace {

// A colour none of the pictures uses, so that it shows where a picture leaves the surface alone.
constexpr Rgb kBehind{1, 2, 3};

// X and Y count design pixels, so a test that draws larger has to convert them. Index picks the
// variant within Art, and a Colour of kBehind states that the picture must leave that place empty.
struct Spot {
    const char* What;
    Picture Art;
    int Index;
    int X;
    int Y;
    Rgb Colour;
};

// Places of each picture's design and the colour the design gives them.
const Spot kSpots[] = {
    {"folder edge", Picture::Toolbar, 0, 1, 4, {128, 96, 0}},
    {"folder back", Picture::Toolbar, 0, 2, 5, {255, 220, 96}},
    {"folder flap", Picture::Toolbar, 0, 8, 10, {255, 240, 160}},
    {"folder's empty corner", Picture::Toolbar, 0, 15, 0, kBehind},
    {"disk edge", Picture::Toolbar, 1, 1, 1, {0, 0, 96}},
    {"disk body", Picture::Toolbar, 1, 2, 8, {48, 80, 176}},
    {"disk label", Picture::Toolbar, 1, 6, 3, {255, 255, 255}},
    {"disk shutter", Picture::Toolbar, 1, 6, 11, {192, 192, 192}},
    {"save arrow", Picture::Toolbar, 1, 13, 10, {200, 0, 0}},
    {"disk's empty corner", Picture::Toolbar, 1, 0, 0, kBehind},
    {"logo's rounded corner", Picture::Logo, 0, 0, 0, {255, 255, 255}},
    {"sky at the top", Picture::Logo, 0, 145, 0, {90, 150, 230}},
    {"grass", Picture::Logo, 0, 2, 85, {70, 150, 70}},
    {"rail beside the track's start", Picture::Logo, 0, 12, 64, {200, 30, 30}},
    {"yellow spine at the track's start", Picture::Logo, 0, 12, 66, {255, 210, 60}},
    {"sheet edge", Picture::TrackFileIcon, 0, 5, 16, {80, 80, 80}},
    {"paper", Picture::TrackFileIcon, 0, 10, 4, {255, 255, 255}},
    {"beyond the folded corner", Picture::TrackFileIcon, 0, 26, 2, kBehind},
    {"left of the sheet", Picture::TrackFileIcon, 0, 2, 16, kBehind},
    {"simulator track start", Picture::TrackFileIcon, 0, 6, 26, {200, 30, 30}},
    {"editor track start", Picture::TrackFileIcon, 1, 6, 26, {30, 110, 200}},
    {"pencil", Picture::TrackFileIcon, 1, 18, 20, {60, 60, 60}},
    {"extra 2's number, darkened orange", Picture::TrackFileIcon, 3, 20, 20, {176, 107, 0}},
    {"extra 1's number foot", Picture::TrackFileIcon, 2, 20, 29, {0, 115, 53}},
    {"extra 1's number stem", Picture::TrackFileIcon, 2, 22, 22, {0, 115, 53}},
    {"element sheet edge", Picture::ElementFileIcon, 0, 27, 16, {80, 80, 80}},
    {"element paper", Picture::ElementFileIcon, 0, 10, 4, {255, 255, 255}},
    {"element track's middle", Picture::ElementFileIcon, 0, 16, 19, {30, 110, 200}},
    {"element's first joint", Picture::ElementFileIcon, 0, 7, 26, {30, 60, 120}},
    {"element's last joint", Picture::ElementFileIcon, 0, 25, 13, {30, 60, 120}},
    {"element, left of the sheet", Picture::ElementFileIcon, 0, 2, 16, kBehind},
    {"program icon's rounded corner", Picture::ProgramIcon, 0, 0, 0, kBehind},
    {"program icon sky", Picture::ProgramIcon, 0, 16, 0, {90, 150, 230}},
    {"program icon grass", Picture::ProgramIcon, 0, 16, 30, {70, 150, 70}},
};

TEST(Artwork, EachPictureShowsItsDesignAtKnownPlaces) {
    for (const Spot& spot : kSpots) {
        const PictureSize size = DesignSize(spot.Art);
        // Rendering at the design's own size lets the table's coordinates be used as they are, and
        // the colours below must match exactly, with no tolerance.
        const RasterSurface raster =
            RenderPicture(spot.Art, spot.Index, size.Width, size.Height, kBehind);
        const Rgb got = raster.PixelAt(spot.X, spot.Y);
        EXPECT_EQ(got, spot.Colour)
            << spot.What << ": got " << int(got.R) << "," << int(got.G) << "," << int(got.B);
    }
}

TEST(Artwork, ALargerScaleDrawsTheSameDesign) {
    // Each design pixel becomes a block of scale x scale pixels; its middle one shows what the
    // design pixel shows (up to the finer steps of a gradient).
    for (int scale : {3, 5, 8}) {
        for (const Spot& spot : kSpots) {
            const PictureSize size = DesignSize(spot.Art);
            // The surface is exactly the enlarged design, so a spot inside the design stays inside
            // the surface after it is multiplied by scale.
            RasterSurface raster(size.Width * scale, size.Height * scale);
            raster.Clear(kBehind);
            DrawPicture(raster, spot.Art, spot.Index, scale);
            // Scales 3, 5 and 8 give offsets 1, 2 and 3; an even block has no exact middle, so the
            // pixel just before it is taken. At scale 5 the spot (6, 11) is read at (32, 57).
            const int middle = (scale - 1) / 2;
            const Rgb got = raster.PixelAt(spot.X * scale + middle, spot.Y * scale + middle);
            // The parameters are int so that the differences can go below zero; both directions
            // are tested, which allows a channel to be off by up to 3 either way.
            const auto near = [](int a, int b) { return a - b <= 3 && b - a <= 3; };
            EXPECT_TRUE(near(got.R, spot.Colour.R) && near(got.G, spot.Colour.G) &&
                        near(got.B, spot.Colour.B))
                << spot.What << " at scale " << scale << ": got " << int(got.R) << "," << int(got.G)
                << "," << int(got.B);
        }
    }
}

TEST(Artwork, NoPictureDrawsNothing) {
    EXPECT_EQ(DesignSize(Picture::None).Width, 0);
    RasterSurface raster(8, 8);
    raster.Clear(kBehind);
    // The scale is left to its default here. Comparing with a second surface, cleared the same way
    // but never drawn on, proves that not a single pixel changed.
    DrawPicture(raster, Picture::None, 0);
    RasterSurface blank(8, 8);
    blank.Clear(kBehind);
    EXPECT_EQ(raster.Pixels(), blank.Pixels());
    EXPECT_TRUE(RenderIcon(Picture::None, 0, 16, 16).Pixels.empty());
}

// Width and Height are the sizes asked for, not the design's. They include enlargements, such as
// the logo from 290 x 90 to 435 x 135, and reductions, such as a 32 pixel file icon to 20.
struct ShownCase {
    Picture Art;
    int Index;
    int Width;
    int Height;
};

TEST(Artwork, TheTransparentPictureOverABackgroundIsThePictureDrawnOnIt) {
    // The sizes the windows show the pictures at, at 96 and 144 dpi.
    const ShownCase cases[] = {
        {Picture::Toolbar, 0, 16, 16},       {Picture::Toolbar, 1, 24, 24},
        {Picture::TrackFileIcon, 3, 20, 20}, {Picture::TrackFileIcon, 1, 30, 30},
        {Picture::TrackFileIcon, 0, 48, 48}, {Picture::Logo, 0, 435, 135}};
    // Light backgrounds and a nearly black one: a wrong alpha hardly shows where the picture's
    // colour is close to the background, so both ends are needed.
    const Rgb backgrounds[] = {{239, 239, 239}, {245, 245, 245}, {255, 255, 255}, kBehind};
    for (const ShownCase& c : cases) {
        // Rendered once, outside the background loop, because the same transparent image has to
        // serve whatever colour is later put behind it.
        const RgbaImage transparent = RenderTransparent(c.Art, c.Index, c.Width, c.Height);
        ASSERT_EQ(transparent.Width, c.Width);
        ASSERT_EQ(transparent.Height, c.Height);
        for (const Rgb& background : backgrounds) {
            const RasterSurface blended = Blend(transparent, background);
            const RasterSurface drawn =
                RenderPicture(c.Art, c.Index, c.Width, c.Height, background);
            for (int y = 0; y < c.Height; ++y) {
                for (int x = 0; x < c.Width; ++x) {
                    const Rgb a = blended.PixelAt(x, y);
                    const Rgb b = drawn.PixelAt(x, y);
                    // The two routes round at different steps, hence the allowance of 1. ASSERT
                    // ends the test at the first bad pixel; the logo alone has 58725, and
                    // reporting them one by one would bury the cause.
                    ASSERT_NEAR(a.R, b.R, 1) << c.Width << " px at " << x << "," << y;
                    ASSERT_NEAR(a.G, b.G, 1) << c.Width << " px at " << x << "," << y;
                    ASSERT_NEAR(a.B, b.B, 1) << c.Width << " px at " << x << "," << y;
                }
            }
        }
    }
}

TEST(Artwork, BlendLaysEachPixelOverTheBackgroundByItsAlpha) {
    // Four bytes a pixel: red, green, blue, alpha. The second pixel holds red 200 with alpha 0, so
    // it shows whether the colour of a fully transparent pixel leaks into the result.
    const RgbaImage image{3, 1, {10, 20, 30, 255, 200, 0, 0, 0, 100, 100, 100, 128}};
    const RasterSurface out = Blend(image, {239, 239, 239});
    EXPECT_EQ(out.PixelAt(0, 0), (Rgb{10, 20, 30}));
    EXPECT_EQ(out.PixelAt(1, 0), (Rgb{239, 239, 239}));
    // 100 * 128 / 255 rounds to 50, 239 * 127 / 255 to 119.
    EXPECT_EQ(out.PixelAt(2, 0), (Rgb{169, 169, 169}));
}

// Scale must follow Side for the comparison to hold. The 32 pixel high program icon drawn at 2, 3
// and 6 gives 64, 96 and 192 rows, four times the sides 16, 24 and 48, so one icon pixel stands
// for a 4 x 4 block.
struct IconCase {
    Picture Art;
    int Side;
    int Scale;  // the scale the icon is drawn at before it is shrunk to Side
};

TEST(Artwork, IconsShowThePictureWithItsEmptyPartsTransparent) {
    const IconCase cases[] = {{Picture::ProgramIcon, 16, 2},     {Picture::ProgramIcon, 24, 3},
                              {Picture::ProgramIcon, 48, 6},     {Picture::TrackFileIcon, 32, 4},
                              {Picture::ElementFileIcon, 16, 2}, {Picture::Toolbar, 16, 4}};
    for (const IconCase& c : cases) {
        const RgbaImage icon = RenderIcon(c.Art, 0, c.Side, c.Side);
        ASSERT_EQ(icon.Width, c.Side);
        ASSERT_EQ(icon.Height, c.Side);
        // The loops below index Pixels without bounds checks, so the test must stop here if the
        // buffer has another size.
        ASSERT_EQ(icon.Pixels.size(), static_cast<std::size_t>(c.Side * c.Side * 4));
        // Laid over a colour, the icon looks as the picture drawn on that colour does.
        const PictureSize size = DesignSize(c.Art);
        // The expected look is built separately: the picture is drawn large on the opaque colour
        // and then averaged down, with no alpha involved.
        RasterSurface large(size.Width * c.Scale, size.Height * c.Scale);
        large.Clear(kBehind);
        DrawPicture(large, c.Art, 0, c.Scale);
        const RasterSurface expected = ScaleRaster(large, c.Side, c.Side);
        int partly = 0;
        for (int y = 0; y < c.Side; ++y) {
            for (int x = 0; x < c.Side; ++x) {
                const std::uint8_t* p = &icon.Pixels[static_cast<std::size_t>(y * c.Side + x) * 4];
                const int alpha = p[3];
                // Adds 1 for a pixel that is neither empty nor fully covered; the count is checked
                // after the loops.
                partly += alpha > 0 && alpha < 255;
                const Rgb want = expected.PixelAt(x, y);
                const int behind[3] = {kBehind.R, kBehind.G, kBehind.B};
                const int wanted[3] = {want.R, want.G, want.B};
                for (int k = 0; k < 3; ++k) {
                    // Lays the icon's colour over kBehind, taking the colour as not yet multiplied
                    // by alpha; adding 127 rounds the division to the nearest. For 200 at alpha
                    // 128 over 1: (25600 + 127 + 127) / 255 = 101.
                    const int laid = (p[k] * alpha + behind[k] * (255 - alpha) + 127) / 255;
                    EXPECT_NEAR(laid, wanted[k], 2) << c.Side << " px at " << x << "," << y;
                }
            }
        }
        // Each of these pictures leaves its top left corner (mostly) empty and has edges that
        // cover part of a pixel, while its middle is covered.
        EXPECT_LT(icon.Pixels[3], 128) << c.Side;
        // The alpha byte of the centre pixel: for side 16 that is pixel (8, 8), at (8 * 16 + 8) *
        // 4 + 3 = 547.
        EXPECT_EQ(icon.Pixels[static_cast<std::size_t>((c.Side / 2 * c.Side + c.Side / 2) * 4 + 3)],
                  255)
            << c.Side;
        // Without a partly covered pixel the edges would be cut hard, which the averaging is there
        // to prevent.
        EXPECT_GT(partly, 0) << c.Side;
    }
}

// Other tests lean on these numbers: the spot table's coordinates and the sizes chosen as
// multiples of a design depend on them, so a changed design size means revising those too.
TEST(Artwork, DesignSizesAreTheLayoutSizes) {
    EXPECT_EQ(DesignSize(Picture::Toolbar).Width, 16);
    EXPECT_EQ(DesignSize(Picture::Toolbar).Height, 16);
    EXPECT_EQ(DesignSize(Picture::Logo).Width, 290);
    EXPECT_EQ(DesignSize(Picture::Logo).Height, 90);
    EXPECT_EQ(DesignSize(Picture::TrackFileIcon).Width, 32);
    EXPECT_EQ(DesignSize(Picture::ProgramIcon).Height, 32);
}

TEST(Artwork, TheTrainSitsOnTheLiftHill) {
    // The three cars are dark dots on the rising part of the hill, left of the crest.
    const RasterSurface logo = RenderPicture(Picture::Logo, 0, 290, 90, kBehind);
    for (int x : {64, 72, 80}) {
        int dark = 0;
        // Adds 1 for each exact match, so pixels where the car's colour is mixed with its
        // surroundings do not count.
        for (int y = 0; y < 76; ++y) dark += logo.PixelAt(x, y) == Rgb{30, 30, 60};
        EXPECT_GE(dark, 7) << "column " << x;
    }
    // The counterpart: this column must hold none of the cars' colour, which shows that the counts
    // above do not come from something drawn across the whole logo.
    for (int y = 0; y < 90; ++y) EXPECT_NE(logo.PixelAt(200, y), (Rgb{30, 30, 60})) << y;
}

TEST(Artwork, IconsOutOfRangeDrawNothing) {
    // The nearest invalid values on either side of the valid range 0 to kBuiltInIconCount - 1. The
    // result still has the requested size, filled with the background.
    for (int index : {-1, kBuiltInIconCount}) {
        const RasterSurface raster = RenderPicture(Picture::TrackFileIcon, index, 32, 32, kBehind);
        RasterSurface blank(32, 32);
        blank.Clear(kBehind);
        EXPECT_EQ(raster.Pixels(), blank.Pixels()) << index;
    }
}

TEST(Artwork, TheSevenTrackFileIconsDifferFromEachOther) {
    std::vector<std::vector<std::uint8_t>> seen;
    for (int i = 0; i < kBuiltInIconCount; ++i) {
        const RasterSurface raster = RenderPicture(Picture::TrackFileIcon, i, 32, 32, kBehind);
        // Compared before the current picture is added, so an icon is never held against itself;
        // seven icons make 21 pairs.
        for (const auto& other : seen) EXPECT_NE(raster.Pixels(), other) << i;
        seen.push_back(raster.Pixels());
    }
}

TEST(Artwork, RenderingAtAnotherSizeScalesTheDesign) {
    const RasterSurface design = RenderPicture(Picture::Toolbar, 0, 16, 16, kBehind);
    // One and a half times as large: pixel (1, 4) of the design lands on (1, 6) and (2, 7).
    const RasterSurface large = RenderPicture(Picture::Toolbar, 0, 24, 24, kBehind);
    EXPECT_EQ(large.PixelAt(2, 7), design.PixelAt(1, 4));
    EXPECT_EQ(large.PixelAt(0, 0), kBehind);
    // Half as large: each pixel is the mean of four.
    const RasterSurface small = RenderPicture(Picture::Toolbar, 0, 8, 8, kBehind);
    EXPECT_EQ(small.PixelAt(0, 0), kBehind);
    // This pixel covers design pixels (8, 8) to (9, 9), which lie within the folder flap, so their
    // mean is the flap's own colour.
    EXPECT_EQ(small.PixelAt(4, 4), (Rgb{255, 240, 160}));
}

// From must hold FromWidth colours and To must hold ToWidth, since the loops index both by those
// widths.
struct ArtworkScaleCase {
    const char* What;
    int FromWidth;
    std::vector<Rgb> From;  // one row
    int ToWidth;
    std::vector<Rgb> To;
};

// Expected means, worked out: halving a, b gives (0 + 200) / 2 = 100 in red. From three pixels to
// two, a target pixel spans one and a half source pixels, so the first is (2 * 0 + 1 * 200) / 3,
// rounded to 67.
TEST(Artwork, ScaleRasterTakesNearestWhenEnlargingAndMeansWhenShrinking) {
    const Rgb a{0, 0, 0};
    const Rgb b{200, 100, 30};
    const ArtworkScaleCase cases[] = {
        {"double", 2, {a, b}, 4, {a, a, b, b}},
        // The middle pixel's centre falls on the border: it takes the right one.
        {"one and a half", 2, {a, b}, 3, {a, b, b}},
        {"three times", 2, {a, b}, 6, {a, a, a, b, b, b}},
        {"halve", 4, {a, b, b, b}, 2, {{100, 50, 15}, b}},
        {"two thirds, weights 2:1 and 1:2", 3, {a, b, b}, 2, {{67, 33, 10}, b}},
        {"to one pixel", 3, {b, b, b}, 1, {b}},
    };
    for (const ArtworkScaleCase& c : cases) {
        RasterSurface from(c.FromWidth, 1);
        for (int x = 0; x < c.FromWidth; ++x) from.FillRect(float(x), 0, 1, 1, c.From[x]);
        // The height goes from 1 to 2 in every case, even where the width shrinks, so the two
        // directions must be scaled independently and both rows must come out alike.
        const RasterSurface to = ScaleRaster(from, c.ToWidth, 2);
        ASSERT_EQ(to.Width(), c.ToWidth) << c.What;
        for (int x = 0; x < c.ToWidth; ++x) {
            for (int y = 0; y < 2; ++y) {
                const Rgb got = to.PixelAt(x, y);
                EXPECT_EQ(got, c.To[x]) << c.What << " at " << x << "," << y << ": got "
                                        << int(got.R) << "," << int(got.G) << "," << int(got.B);
            }
        }
    }
}

}  // namespace
}  // namespace railkit::preview
