// The window's fonts: Arial 8.25 pt (Liberation Sans where Arial is missing) and Courier New
// (Liberation Mono) for the overview text.
#pragma once

#include <QFont>

namespace railkit::qt {

// Registers the metric-compatible fallbacks once; call before the first window is built.
void InstallFontSubstitutes();

// Arial at pointSize (as many pixels as at 96 dpi), optionally bold and italic.
QFont UiFont(double pointSize = 8.25, bool bold = false, bool italic = false);

// Courier New at 8.25 pt (11 px), fixed pitch.
QFont FixedFont();

}  // namespace railkit::qt
