#include "preview/artwork_files.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "preview/png_encoder.h"

namespace railkit::preview {
namespace {

unsigned Read16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b.at(at) | (b.at(at + 1) << 8);
}

std::uint32_t Read32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return Read16(b, at) | (static_cast<std::uint32_t>(Read16(b, at + 2)) << 16);
}

// A width x height image whose pixel (x, y) is (x, y, x + y) with alpha 255, except pixel (0, 0),
// which is transparent.
RgbaImage Pattern(int width, int height) {
    RgbaImage image{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool clear = x == 0 && y == 0;
            image.Pixels.insert(
                image.Pixels.end(),
                {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                 static_cast<std::uint8_t>(x + y), static_cast<std::uint8_t>(clear ? 0 : 255)});
        }
    }
    return image;
}

TEST(IconFile, EntriesFollowTheDirectoryAndHoldThePixels) {
    const std::vector<RgbaImage> images = {Pattern(16, 16), Pattern(24, 24), Pattern(256, 256)};
    const std::vector<std::uint8_t> ico = EncodeIco(images);
    ASSERT_GE(ico.size(), 6u + 16 * 3);
    EXPECT_EQ(Read16(ico, 0), 0u);
    EXPECT_EQ(Read16(ico, 2), 1u);  // an icon
    ASSERT_EQ(Read16(ico, 4), 3u);
    std::size_t next = 6 + 16 * 3;
    for (std::size_t i = 0; i < images.size(); ++i) {
        const std::size_t dir = 6 + 16 * i;
        const int side = images[i].Width;
        EXPECT_EQ(ico[dir], side & 0xFF) << side;  // 256 is written as 0
        EXPECT_EQ(ico[dir + 1], side & 0xFF) << side;
        EXPECT_EQ(Read16(ico, dir + 6), 32u) << side;
        const std::uint32_t size = Read32(ico, dir + 8);
        const std::uint32_t offset = Read32(ico, dir + 12);
        EXPECT_EQ(offset, next) << side;  // entries one after the other, in order
        next = offset + size;
        if (side == 256 && PngSupported()) {
            EXPECT_EQ(ico.at(offset + 1), 'P');
            EXPECT_EQ(ico.at(offset + 25), 6) << "RGBA colour type";
            continue;
        }
        // A bitmap: its header, the pixels from the bottom row up, then the mask.
        ASSERT_EQ(Read32(ico, offset), 40u) << side;
        EXPECT_EQ(Read32(ico, offset + 4), static_cast<std::uint32_t>(side));
        EXPECT_EQ(Read32(ico, offset + 8), static_cast<std::uint32_t>(2 * side));
        EXPECT_EQ(Read16(ico, offset + 14), 32u);
        const std::size_t pixels = offset + 40;
        // The first stored pixel is the bottom left one: (0, side - 1) as blue, green, red, alpha.
        EXPECT_EQ(ico.at(pixels + 0), side - 1);
        EXPECT_EQ(ico.at(pixels + 1), side - 1);
        EXPECT_EQ(ico.at(pixels + 2), 0);
        EXPECT_EQ(ico.at(pixels + 3), 255);
        // The last stored row is the top one, which starts with the transparent pixel.
        const std::size_t top = pixels + static_cast<std::size_t>(side) * (side - 1) * 4;
        EXPECT_EQ(ico.at(top + 3), 0);
        EXPECT_EQ(ico.at(top + 4), 1);  // pixel (1, 0): blue 1
        const std::size_t maskStride = (side + 31) / 32 * 4;
        const std::size_t mask = pixels + static_cast<std::size_t>(side) * side * 4;
        EXPECT_EQ(size, 40 + side * side * 4 + maskStride * side) << side;
        EXPECT_EQ(ico.at(mask), 0) << "the bottom row is opaque";
        EXPECT_EQ(ico.at(mask + maskStride * (side - 1)), 0x80) << "only the top left is clear";
    }
    EXPECT_EQ(next, ico.size());
}

TEST(IconFile, RefusesWhatAnIconCannotHold) {
    EXPECT_TRUE(EncodeIco({}).empty());
    EXPECT_TRUE(EncodeIco({Pattern(257, 257)}).empty());
    EXPECT_TRUE(EncodeIco({Pattern(16, 16), RgbaImage{}}).empty());
    RgbaImage short_of_pixels = Pattern(16, 16);
    short_of_pixels.Pixels.pop_back();
    EXPECT_TRUE(EncodeIco({short_of_pixels}).empty());
}

TEST(IconFile, PngKeepsTheAlpha) {
    if (!PngSupported()) GTEST_SKIP() << "no PNG writer in this build";
    const std::vector<std::uint8_t> png = EncodeIconPng(Pattern(5, 3));
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png[1], 'P');
    EXPECT_EQ(Read32({png[19], png[18], png[17], png[16]}, 0), 5u);  // width, big-endian
    EXPECT_EQ(png[24], 8);                                           // bits per channel
    EXPECT_EQ(png[25], 6);                                           // RGBA
}

}  // namespace
}  // namespace railkit::preview
