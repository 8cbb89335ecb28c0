// The two small previews above the tool pages: drawn by the core at the pixel size their boxes
// have on the screen, at the fixed scale of the design (0.5 pixel per metre of a 96-dpi pixel)
// or, with the View menu's "Fit Previews", framing the whole track or element as the large
// view's Fit does.
#pragma once

#include <array>

#include "app/document.h"
#include "preview/raster_surface.h"
#include "preview/viewport.h"

namespace railkit::app {

// The View menu's entry that switches the previews between the fixed scale and the fit.
inline constexpr const char* kPreviewsFitCaption = "&Fit Previews";
// The settings key that remembers it ("1" on; off without it).
inline constexpr const char* kPreviewsFitKey = "PreviewsFit";

// The drawing area of each small preview on the screen.
struct PreviewPixels {
    int Width = preview::kPreviewSize;   // device pixels
    int Height = preview::kPreviewSize;  //
    double Scale = 1.0;                  // device pixels per 96-dpi pixel (1.5 at 144 dpi)
    friend bool operator==(const PreviewPixels&, const PreviewPixels&) = default;
};

// The viewport of one small preview of doc (a track or an element; another kind counts as a
// track without samples). Without fit: the design's viewport (0.5 pixel per metre for a track,
// the element's own scale) with its scale and grid multiplied by pixels.Scale and its origin in
// the middle of the area, so that 220 x 220 pixels at scale 1 give the design's viewport
// exactly. With fit: the viewport that frames the document (FitLargeView).
preview::Viewport SmallPreviewViewport(const Document& doc, preview::ViewSide view,
                                       const PreviewPixels& pixels, bool fit);

// The drawing areas of both small previews (plan, side): the two boxes can differ by a pixel
// where the screen's scale rounds their edges apart.
using PreviewPair = std::array<PreviewPixels, 2>;

// Draws both small previews of doc (plan into previews[0] at pixels[0], side into previews[1]
// at pixels[1]); at 220 x 220 pixels, scale 1 and without fit the pictures are those of
// DrawTrackPreview and DrawElementPreview. Without a document both are black.
void DrawSmallPreviews(const Document& doc, const PreviewPair& pixels, bool fit,
                       std::array<preview::RasterSurface, 2>& previews);

}  // namespace railkit::app
