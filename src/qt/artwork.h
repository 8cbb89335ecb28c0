// The program's own pictures, drawn in code: toolbar pictures, the start page logo, the window
// icon and the seven built-in file icons of the association page.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace railkit::qt {

// 16 x 16 toolbar picture: index 0 Open (a folder), 1 Save As (a disk).
QPixmap ToolbarPicture(int index);

// The 290 x 90 logo of the start page.
QPixmap LogoPicture();

// The window icon.
QIcon WindowIcon();

// Number of built-in track file icons (simulator, editor, five extras).
inline constexpr int kBuiltInIconCount = 7;

// 32 x 32 picture of built-in icon index 0 .. 6; a null pixmap for any other index.
QPixmap TrackFileIcon(int index);

}  // namespace railkit::qt
