// Pictures of the window as the user sees it, for screenshots and tests.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "preview/raster_surface.h"

namespace railkit::win32 {

// Lets every waiting message (paints first) be handled through dispatch, a few times over
// milliseconds, so that the window and its controls have drawn themselves.
template <typename Dispatch>
void Settle(Dispatch&& dispatch, int milliseconds = 150) {
    const DWORD until = GetTickCount() + static_cast<DWORD>(milliseconds);
    do {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam));
                return;
            }
            dispatch(message);
        }
        Sleep(10);
    } while (GetTickCount() < until);
}

// The pixels of the window's whole rectangle (frame, caption, menu and client area) as the
// screen shows them.
preview::RasterSurface CaptureWindow(HWND window);

// Writes surface as a PNG file at path (UTF-8). False when PNG is not supported or the file
// cannot be written.
bool WritePng(const preview::RasterSurface& surface, const std::string& path);

}  // namespace railkit::win32
