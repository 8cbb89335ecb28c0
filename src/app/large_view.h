// The large view of the document: both views at any size and scale, fitted, zoomed and panned by
// the view, drawn by the core, and exported as PNG or SVG.
#pragma once

#include <string>

#include "app/document.h"
#include "common/file_io.h"
#include "preview/raster_surface.h"
#include "preview/viewport.h"

namespace railkit::app {

// The title of the large view's window.
inline constexpr const char* kLargeViewTitle = "Large View";
// The buttons above the two views.
inline constexpr const char* kLargeFitCaption = "&Fit";
inline constexpr const char* kLargeExportCaption = "&Export...";
// The export dialog's title and filter.
inline constexpr const char* kExportTitle = "Export View...";
inline constexpr const char* kExportFilter =
    "PNG Pictures (*.png)|*.png|SVG Drawings (*.svg)|*.svg";

// Both views fitted to panes of width x height pixels (the document's kind decides which
// drawing; without a document the track rule frames an empty view).
preview::ViewPair FitLargeView(const Document& doc, int width, int height);

// Draws one view of the document through viewport into surface (of the viewport's size).
void DrawLargeView(const Document& doc, preview::ViewSide view, const preview::Viewport& viewport,
                   preview::DrawingSurface& surface);

// Writes both views side by side to path: a PNG picture for a name ending in ".png", an SVG
// drawing for ".svg" (any case), replacing the file atomically. Fails with a sentence for the
// user for another ending, without a document, or when the file cannot be written.
common::Status ExportLargeView(const Document& doc, const preview::ViewPair& views,
                               const std::string& path);

}  // namespace railkit::app
