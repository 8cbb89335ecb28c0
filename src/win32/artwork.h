// The program's own pictures as the Win32 window shows them: the core's drawings
// (preview/artwork.h) drawn at the target's size and copied onto the window.
#pragma once

#include <windows.h>

#include "preview/artwork.h"

namespace railkit::win32 {

using preview::kBuiltInIconCount;

// Draws picture number index (toolbar 0 Open / 1 Save As; icon 0 .. 6), filling target of dc.
// background is the colour behind the parts the picture leaves empty.
void DrawArt(HDC dc, const RECT& target, preview::Picture picture, int index, COLORREF background);

}  // namespace railkit::win32
