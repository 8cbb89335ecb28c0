#include "qt/ui_fonts.h"

#include <cmath>

namespace railkit::qt {

void InstallFontSubstitutes() {
    QFont::insertSubstitution("Arial", "Liberation Sans");
    QFont::insertSubstitution("Courier New", "Liberation Mono");
}

namespace {

// The window is laid out in pixels at 96 dots per inch, so its fonts are sized in the pixels of
// that density (8.25 pt = 11 px): captions then fit their fixed places whatever the screen's
// logical density; real high-density screens are scaled as a whole by the toolkit.
int PixelsAt96Dpi(double pointSize) {
    return static_cast<int>(std::lround(pointSize * 96.0 / 72.0));
}

}  // namespace

QFont UiFont(double pointSize, bool bold, bool italic) {
    QFont font("Arial");
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(PixelsAt96Dpi(pointSize));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont FixedFont() {
    QFont font("Courier New");
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(PixelsAt96Dpi(8.25));
    return font;
}

}  // namespace railkit::qt
