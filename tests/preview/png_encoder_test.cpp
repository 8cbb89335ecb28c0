/*
 * Builds sheets from two surfaces and checks them both as encoded PNG bytes and as plain pixels.
 * The encoder test reads header fields at fixed byte offsets, so it relies on the IHDR chunk
 * coming straight after the signature.
 */
#include "preview/png_encoder.h"

#include <gtest/gtest.h>

#include "preview/preview_sheet.h"

namespace railkit::preview {
namespace {

std::uint32_t BigEndian(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
           (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

TEST(EncodePng, WritesAnRgbImageOfTheSurfacesSize) {
    if (!PngSupported()) GTEST_SKIP() << "built without stb_image_write";
    RasterSurface left, right;
    right.Clear({255, 0, 0});
    const std::vector<std::uint8_t> png = EncodePng(RasterSheet(left, right));
    // The signature takes 8 bytes and the IHDR chunk 25, so passing this keeps every fixed offset
    // below in range.
    ASSERT_GT(png.size(), 33u);
    const std::vector<std::uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8), signature);
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    // Two default surfaces of 220 with the gap of 4 between them.
    EXPECT_EQ(BigEndian(png, 16), 444u);
    EXPECT_EQ(BigEndian(png, 20), 220u);
    EXPECT_EQ(png[24], 8);  // bits per channel
    EXPECT_EQ(png[25], 2);  // colour type: RGB
}

TEST(RasterSheet, PutsTheViewsSideBySideWithAGap) {
    RasterSurface left(3, 2), right(2, 4);
    left.Clear({1, 1, 1});
    right.Clear({2, 2, 2});
    const RasterSurface sheet = RasterSheet(left, right);
    EXPECT_EQ(sheet.Width(), 3 + kSheetGap + 2);
    EXPECT_EQ(sheet.Height(), 4);
    EXPECT_EQ(sheet.PixelAt(2, 1), (Rgb{1, 1, 1}));
    // The left view is only 2 rows high, so the space below it takes the gap colour.
    EXPECT_EQ(sheet.PixelAt(2, 2), kSheetGapColour);
    EXPECT_EQ(sheet.PixelAt(3, 0), kSheetGapColour);
    EXPECT_EQ(sheet.PixelAt(3 + kSheetGap, 3), (Rgb{2, 2, 2}));
}

}  // namespace
}  // namespace railkit::preview
