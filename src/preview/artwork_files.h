// The program's pictures as icon files: a Windows .ico holding one picture at several sizes, and
// PNG files with transparency for the Linux desktop's icon theme.
#pragma once

#include <cstdint>
#include <vector>

#include "preview/artwork.h"

namespace railkit::preview {

// Returns images as one Windows icon file (.ico), an entry per image in the order given. Each
// entry is a 32-bit bitmap with alpha and its transparency mask, except one 256 pixels wide,
// which is a PNG when this build can write PNG (as Windows stores its large icons). Empty when
// there is no image or one is empty or larger than 256 x 256.
std::vector<std::uint8_t> EncodeIco(const std::vector<RgbaImage>& images);

// Returns image as a PNG file with its alpha, or empty when PNG is not supported.
std::vector<std::uint8_t> EncodeIconPng(const RgbaImage& image);

}  // namespace railkit::preview
