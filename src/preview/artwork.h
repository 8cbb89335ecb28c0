// The program's own pictures, drawn once here for both windows and for the icon files: the
// toolbar pictures, the start page's logo, the built-in track file icons of the association page,
// the element file icon and the program icon.
#pragma once

#include <cstdint>
#include <vector>

#include "preview/drawing_surface.h"
#include "preview/raster_surface.h"

namespace railkit::preview {

enum class Picture : std::uint8_t {
    None,             // no picture: draws nothing, its size is 0 x 0
    Toolbar,          // 16 x 16; index 0 Open (a folder), 1 Save As (a disk)
    Logo,             // 290 x 90, the start page's sky, hill and train
    TrackFileIcon,    // 32 x 32; index 0 simulator, 1 editor, 2 .. 6 the numbered extras
    ElementFileIcon,  // 32 x 32, the icon of the element file type on Linux desktops
    ProgramIcon,      // 32 x 32, the window's and the program file's icon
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

// Draws picture number index at scale times its design size (scale 1 or more) with its top left
// at (0, 0) over what the surface holds (the parts a picture leaves empty show it). A larger
// scale draws the same design with finer curves and gradients, not larger pixels. An index out of
// range draws nothing.
void DrawPicture(DrawingSurface& surface, Picture picture, int index, int scale = 1);

// Returns picture number index on background, drawn at its design size and then scaled to
// width x height: each pixel a copy of the nearest one when enlarging, the average of the pixels
// it covers when shrinking. Both windows show this raster as it is.
RasterSurface RenderPicture(Picture picture, int index, int width, int height, Rgb background);

// A picture with its coverage: width x height pixels of 4 bytes (red, green, blue, alpha; colour
// not premultiplied), rows from the top. Alpha is 0 where the picture leaves the surface empty.
struct RgbaImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;
};

// Returns what RenderPicture shows at width x height, with the parts the picture leaves empty
// transparent: laid over a background with Blend, it gives RenderPicture's pixels on that
// background (to a step of rounding). Both windows lay it over the colour really behind the
// picture. Empty for Picture::None or a size below 1.
RgbaImage RenderTransparent(Picture picture, int index, int width, int height);

// Returns image laid over background: each pixel's colour times its alpha plus background times
// the rest, as premultiplied "source over" with every product rounded to the nearest byte (as Qt
// composes a transparent picture).
RasterSurface Blend(const RgbaImage& image, Rgb background);

// Returns picture number index at width x height pixels with transparent empty parts: drawn at
// the smallest whole multiple of its design size that covers four times width x height and
// shrunk as ScaleRaster shrinks, so that its edges are smooth. The icon files and the window icon
// are made of it. Empty for Picture::None or a size below 1.
RgbaImage RenderIcon(Picture picture, int index, int width, int height);

// Returns source scaled to width x height as RenderPicture scales.
RasterSurface ScaleRaster(const RasterSurface& source, int width, int height);

}  // namespace railkit::preview
