// The two views of a document side by side in one picture, as railkit-cli preview writes it.
#pragma once

#include <functional>
#include <string>

#include "common/file_io.h"
#include "preview/raster_surface.h"
#include "preview/svg_surface.h"

namespace railkit::preview {

// Pixels between the two views, filled with kSheetGapColour.
inline constexpr int kSheetGap = 4;
inline constexpr Rgb kSheetGapColour{128, 128, 128};

// left and right side by side, kSheetGap apart, top-aligned; as high as the taller one.
RasterSurface RasterSheet(const RasterSurface& left, const RasterSurface& right);

// The same layout as a complete SVG document.
std::string SvgSheet(SvgSurface& left, SvgSurface& right);

// The size of one view of a sheet and what draws it onto its surface.
struct SvgSheetView {
    int Width = kPreviewSize;
    int Height = kPreviewSize;
    std::function<void(SvgSurface&)> Draw;
};

// The document SvgSheet makes, handed to sink piece by piece while left, then right, is drawn;
// false when the sink failed.
bool WriteSvgSheet(const SvgSheetView& left, const SvgSheetView& right,
                   const common::ByteSink& sink);

}  // namespace railkit::preview
