// The program's own pictures, drawn with GDI at the layout's 96-dpi size and stretched to the
// window's density: the toolbar pictures, the start page's logo and the built-in track file
// icons of the association page.
#pragma once

#include <windows.h>

#include "app/layout.h"

namespace railkit::win32 {

// Number of built-in track file icons (simulator, editor, five extras).
inline constexpr int kBuiltInIconCount = 7;

// Draws picture art, number index (toolbar 0 Open / 1 Save As; icon 0 .. 6), filling target of
// dc. background is the colour behind transparent parts.
void DrawArt(HDC dc, const RECT& target, app::Art art, int index, COLORREF background);

// The picture's own size in layout pixels (toolbar 16 x 16, logo 290 x 90, icon 32 x 32).
SIZE ArtSize(app::Art art);

}  // namespace railkit::win32
