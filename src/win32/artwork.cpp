#include "win32/artwork.h"

#include "win32/gdi.h"

namespace railkit::win32 {

void DrawArt(HDC dc, const RECT& target, app::Art art, int index, COLORREF background) {
    const int width = target.right - target.left;
    const int height = target.bottom - target.top;
    if (width <= 0 || height <= 0) {
        return;
    }
    preview::Picture picture = preview::Picture::Toolbar;
    switch (art) {
        case app::Art::Toolbar:
            picture = preview::Picture::Toolbar;
            break;
        case app::Art::Logo:
            picture = preview::Picture::Logo;
            break;
        case app::Art::TrackFileIcon:
            picture = preview::Picture::TrackFileIcon;
            break;
        case app::Art::None:
            return;
    }
    const preview::Rgb behind{GetRValue(background), GetGValue(background), GetBValue(background)};
    BlitRaster(dc, target.left, target.top,
               preview::RenderPicture(picture, index, width, height, behind));
}

}  // namespace railkit::win32
