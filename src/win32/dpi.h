// Scaling from the layout's 96-dpi pixels to the monitor's pixels.
#pragma once

#include <windows.h>

namespace railkit::win32 {

// The density the layout tables are written for.
inline constexpr int kLayoutDpi = 96;

// v layout pixels in pixels at dpi: MulDiv(v, dpi, 96), rounded half away from zero.
int Scale(int v, int dpi);

// A rectangle of layout pixels (left, top, width, height) at dpi. Left and top are scaled
// first, then right and bottom, so neighbouring controls stay joined.
RECT ScaleRect(int left, int top, int width, int height, int dpi);

// The font height for CreateFontW of a size in hundredths of a point at dpi:
// -MulDiv(centiPoints, dpi, 7200), the character height in pixels.
int FontHeight(int centiPoints, int dpi);

// Asks Windows for per-monitor awareness (V2, else V1, else system) when the manifest has not
// already done it; the newer calls are looked up at run time.
void EnableDpiAwareness();

// The density of the monitor that shows window (or of the system when window is null or the
// call is missing).
int DpiOfWindow(HWND window);

// The outer window size for a client area at dpi, with AdjustWindowRectExForDpi when present.
SIZE OuterSizeForClient(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, bool hasMenu,
                        int dpi);

}  // namespace railkit::win32
