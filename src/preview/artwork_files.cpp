#include "preview/artwork_files.h"

#include <cstddef>

#include "preview/png_encoder.h"

namespace railkit::preview {
namespace {

void Put16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// A BITMAPINFOHEADER entry: the header (its height counts the colour rows and the mask rows),
// the pixels as blue, green, red, alpha from the bottom row up, and the mask, one bit a pixel
// (set where the picture is transparent), each row padded to four bytes.
std::vector<std::uint8_t> BitmapEntry(const RgbaImage& image) {
    std::vector<std::uint8_t> out;
    const int w = image.Width;
    const int h = image.Height;
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(w));
    Put32(out, static_cast<std::uint32_t>(2 * h));
    Put16(out, 1);                              // planes
    Put16(out, 32);                             // bits per pixel
    for (int i = 0; i < 6; ++i) Put32(out, 0);  // no compression, sizes and palette unset
    auto at = [&](int x, int y) {
        return image.Pixels.data() + (static_cast<std::size_t>(y) * w + x) * 4;
    };
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = at(x, y);
            out.insert(out.end(), {p[2], p[1], p[0], p[3]});
        }
    }
    const int maskStride = (w + 31) / 32 * 4;
    for (int y = h - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(maskStride), 0);
        for (int x = 0; x < w; ++x) {
            if (at(x, y)[3] == 0) row[static_cast<std::size_t>(x / 8)] |= 0x80 >> (x % 8);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> EncodeIconPng(const RgbaImage& image) {
    if (image.Pixels.size() != static_cast<std::size_t>(image.Width) * image.Height * 4) return {};
    return EncodePngRgba(image.Width, image.Height, image.Pixels.data());
}

std::vector<std::uint8_t> EncodeIco(const std::vector<RgbaImage>& images) {
    if (images.empty() || images.size() > 0xFFFF) return {};
    std::vector<std::vector<std::uint8_t>> entries;
    for (const RgbaImage& image : images) {
        const bool sized =
            image.Width >= 1 && image.Height >= 1 && image.Width <= 256 && image.Height <= 256 &&
            image.Pixels.size() == static_cast<std::size_t>(image.Width) * image.Height * 4;
        if (!sized) return {};
        std::vector<std::uint8_t> entry;
        if (image.Width == 256) entry = EncodeIconPng(image);
        if (entry.empty()) entry = BitmapEntry(image);
        entries.push_back(std::move(entry));
    }
    std::vector<std::uint8_t> out;
    Put16(out, 0);  // reserved
    Put16(out, 1);  // an icon, not a cursor
    Put16(out, static_cast<unsigned>(entries.size()));
    std::size_t offset = 6 + 16 * entries.size();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // A width or height of 256 is written as 0.
        out.push_back(static_cast<std::uint8_t>(images[i].Width & 0xFF));
        out.push_back(static_cast<std::uint8_t>(images[i].Height & 0xFF));
        out.push_back(0);  // no palette
        out.push_back(0);  // reserved
        Put16(out, 1);     // colour planes
        Put16(out, 32);    // bits per pixel
        Put32(out, static_cast<std::uint32_t>(entries[i].size()));
        Put32(out, static_cast<std::uint32_t>(offset));
        offset += entries[i].size();
    }
    for (const auto& entry : entries) out.insert(out.end(), entry.begin(), entry.end());
    return out;
}

}  // namespace railkit::preview
