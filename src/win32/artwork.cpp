#include "win32/artwork.h"

#include <cstddef>
#include <vector>

#include "win32/gdi.h"

namespace railkit::win32 {
namespace {

// One picture as last laid over one colour at one size.
struct Shown {
    preview::Picture Picture = preview::Picture::None;
    int Index = 0;
    int Width = 0;
    int Height = 0;
    COLORREF Background = 0;
    preview::RasterSurface Raster{0, 0};
};

// The pictures the window showed, so that a repaint copies them instead of drawing them again.
// The window shows a dozen at most at a time; the list starts again when it has many more (after
// changes of density, for instance).
const preview::RasterSurface& ShownPicture(preview::Picture picture, int index, int width,
                                           int height, COLORREF background) {
    static std::vector<Shown> shown;
    for (const Shown& s : shown) {
        if (s.Picture == picture && s.Index == index && s.Width == width && s.Height == height &&
            s.Background == background) {
            return s.Raster;
        }
    }
    constexpr std::size_t kKept = 64;
    if (shown.size() >= kKept) shown.clear();
    const preview::Rgb behind{GetRValue(background), GetGValue(background), GetBValue(background)};
    // The same transparent picture as the Qt window's, laid over the colour behind it as Qt lays
    // it.
    shown.push_back(
        {picture, index, width, height, background,
         preview::Blend(preview::RenderTransparent(picture, index, width, height), behind)});
    return shown.back().Raster;
}

}  // namespace

void DrawArt(HDC dc, const RECT& target, preview::Picture picture, int index, COLORREF background) {
    const int width = target.right - target.left;
    const int height = target.bottom - target.top;
    if (width <= 0 || height <= 0 || picture == preview::Picture::None) {
        return;
    }
    BlitRaster(dc, target.left, target.top,
               ShownPicture(picture, index, width, height, background));
}

}  // namespace railkit::win32
