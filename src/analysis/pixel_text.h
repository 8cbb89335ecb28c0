// Text drawn as pixels onto any drawing surface: a 5 x 7 dot font for the graphs' labels, so that
// the raster picture, the SVG drawing and the windows show the same letters.
#pragma once

#include <string_view>

#include "preview/drawing_surface.h"

namespace railkit::analysis {

// The size of one character cell in pixels at scale 1: 5 dots and a gap wide, 7 dots and a gap
// high.
inline constexpr int kGlyphAdvance = 6;
inline constexpr int kGlyphHeight = 7;

// The width in pixels of text at scale (every character is one cell; the last gap is dropped).
int TextWidth(std::string_view text, int scale = 1);

// Draws text (printable ASCII; any other byte shows as a small box) with its top left at
// (left, top), each dot scale x scale pixels, one filled rectangle per run of dots in a row.
void DrawText(preview::DrawingSurface& surface, float left, float top, std::string_view text,
              preview::Rgb colour, int scale = 1);

}  // namespace railkit::analysis
