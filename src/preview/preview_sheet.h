// The two views of a document side by side in one picture, as railkit-cli preview writes it.
#pragma once

#include <string>

#include "preview/raster_surface.h"
#include "preview/svg_surface.h"

namespace railkit::preview {

// Pixels between the two views, filled with kSheetGapColour.
inline constexpr int kSheetGap = 4;
inline constexpr Rgb kSheetGapColour{128, 128, 128};

// left and right side by side, kSheetGap apart, top-aligned; as high as the taller one.
RasterSurface RasterSheet(const RasterSurface& left, const RasterSurface& right);

// The same layout as a complete SVG document.
std::string SvgSheet(const SvgSurface& left, const SvgSurface& right);

}  // namespace railkit::preview
