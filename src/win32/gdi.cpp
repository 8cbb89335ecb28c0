#include "win32/gdi.h"

#include <cstring>

namespace railkit::win32 {

namespace {

BITMAPINFO TopDownInfo(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // negative: the first row is the top row
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace

Bitmap DibFromRaster(const preview::RasterSurface& surface) {
    const int width = surface.Width();
    const int height = surface.Height();
    if (width <= 0 || height <= 0) {
        return Bitmap{};
    }
    BITMAPINFO info = TopDownInfo(width, height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr || bits == nullptr) {
        if (bitmap != nullptr) {
            DeleteObject(bitmap);
        }
        return Bitmap{};
    }
    auto* out = static_cast<std::uint8_t*>(bits);
    const std::uint8_t* in = surface.Data();
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < pixels; ++i) {
        out[4 * i + 0] = in[3 * i + 2];
        out[4 * i + 1] = in[3 * i + 1];
        out[4 * i + 2] = in[3 * i + 0];
        out[4 * i + 3] = 0;
    }
    GdiFlush();
    return Bitmap{bitmap};
}

void BlitRaster(HDC dc, int x, int y, const preview::RasterSurface& surface) {
    Bitmap dib = DibFromRaster(surface);
    if (!dib) {
        return;
    }
    MemoryDc memory(dc);
    if (memory.Get() == nullptr) {
        return;
    }
    SelectObjectScope select(memory.Get(), dib.Get());
    BitBlt(dc, x, y, surface.Width(), surface.Height(), memory.Get(), 0, 0, SRCCOPY);
}

preview::RasterSurface CaptureDc(HDC dc, int x, int y, int width, int height) {
    preview::RasterSurface surface(width, height);
    if (width <= 0 || height <= 0) {
        return surface;
    }
    BITMAPINFO info = TopDownInfo(width, height);
    void* bits = nullptr;
    Bitmap dib{CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0)};
    if (!dib || bits == nullptr) {
        return surface;
    }
    MemoryDc memory(dc);
    {
        SelectObjectScope select(memory.Get(), dib.Get());
        BitBlt(memory.Get(), 0, 0, width, height, dc, x, y, SRCCOPY);
    }
    GdiFlush();
    const auto* in = static_cast<const std::uint8_t*>(bits);
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const std::size_t i = static_cast<std::size_t>(row) * width + col;
            surface.FillRect(static_cast<float>(col), static_cast<float>(row), 1.0f, 1.0f,
                             preview::Rgb{in[4 * i + 2], in[4 * i + 1], in[4 * i + 0]});
        }
    }
    return surface;
}

}  // namespace railkit::win32
