// PNG encoding of a raster surface.
#pragma once

#include <cstdint>
#include <vector>

#include "preview/raster_surface.h"

namespace railkit::preview {

// True when this build can write PNG (stb_image_write was found).
bool PngSupported();

// The surface as a complete 8-bit RGB PNG file. Empty when PNG is not supported or encoding
// failed.
std::vector<std::uint8_t> EncodePng(const RasterSurface& surface);

// width x height pixels of 4 bytes each (red, green, blue, alpha), rows from the top without
// padding, as a complete 8-bit RGBA PNG file. Empty when PNG is not supported or encoding failed.
std::vector<std::uint8_t> EncodePngRgba(int width, int height, const std::uint8_t* rgba);

}  // namespace railkit::preview
