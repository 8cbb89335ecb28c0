#include "win32/artwork.h"

#include "win32/gdi.h"

namespace railkit::win32 {

void DrawArt(HDC dc, const RECT& target, preview::Picture picture, int index, COLORREF background) {
    const int width = target.right - target.left;
    const int height = target.bottom - target.top;
    if (width <= 0 || height <= 0 || picture == preview::Picture::None) {
        return;
    }
    const preview::Rgb behind{GetRValue(background), GetGValue(background), GetBValue(background)};
    // The same transparent picture as the Qt window's, laid over the colour behind it as Qt lays
    // it.
    BlitRaster(dc, target.left, target.top,
               preview::Blend(preview::RenderTransparent(picture, index, width, height), behind));
}

}  // namespace railkit::win32
