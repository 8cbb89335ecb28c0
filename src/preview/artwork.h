// The program's own pictures, drawn once here for both windows and for the icon files: the
// toolbar pictures, the start page's logo, the built-in track file icons of the association page
// and the program icon.
#pragma once

#include <cstdint>

#include "preview/drawing_surface.h"
#include "preview/raster_surface.h"

namespace railkit::preview {

enum class Picture : std::uint8_t {
    Toolbar,        // 16 x 16; index 0 Open (a folder), 1 Save As (a disk)
    Logo,           // 290 x 90, the start page's sky, hill and train
    TrackFileIcon,  // 32 x 32; index 0 simulator, 1 editor, 2 .. 6 the numbered extras
    ProgramIcon,    // 32 x 32, the window's and the files' icon
};

// Number of built-in track file icons (simulator, editor, five extras).
inline constexpr int kBuiltInIconCount = 7;

// The width and height a picture is designed at, in pixels.
struct PictureSize {
    int Width = 0;
    int Height = 0;
};

// Returns the size picture is designed at.
PictureSize DesignSize(Picture picture);

// Draws picture number index at its design size with its top left at (0, 0) over what the
// surface holds (the parts a picture leaves empty show it). An index out of range draws nothing.
void DrawPicture(DrawingSurface& surface, Picture picture, int index);

// Returns picture number index on background, drawn at its design size and then scaled to
// width x height: each pixel a copy of the nearest one when enlarging, the average of the pixels
// it covers when shrinking. Both windows show this raster as it is.
RasterSurface RenderPicture(Picture picture, int index, int width, int height, Rgb background);

// Returns source scaled to width x height as RenderPicture scales.
RasterSurface ScaleRaster(const RasterSurface& source, int width, int height);

}  // namespace railkit::preview
