#include "win32/capture.h"

#include "common/file_io.h"
#include "preview/png_encoder.h"
#include "win32/gdi.h"

namespace railkit::win32 {

preview::RasterSurface CaptureWindow(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    WindowDc screen(nullptr);
    return CaptureDc(screen.Get(), r.left, r.top, r.right - r.left, r.bottom - r.top);
}

bool WritePng(const preview::RasterSurface& surface, const std::string& path) {
    const std::vector<std::uint8_t> png = preview::EncodePng(surface);
    if (png.empty()) {
        return false;
    }
    return common::WriteFileAtomic(path, png).Ok;
}

}  // namespace railkit::win32
