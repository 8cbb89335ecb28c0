#include "win32/dpi.h"

namespace railkit::win32 {

namespace {

template <typename Function>
Function LoadUser32(const char* name) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

}  // namespace

int Scale(int v, int dpi) { return MulDiv(v, dpi, kLayoutDpi); }

RECT ScaleRect(int left, int top, int width, int height, int dpi) {
    RECT r;
    r.left = Scale(left, dpi);
    r.top = Scale(top, dpi);
    r.right = Scale(left + width, dpi);
    r.bottom = Scale(top + height, dpi);
    return r;
}

int FontHeight(int centiPoints, int dpi) { return -MulDiv(centiPoints, dpi, 7200); }

void EnableDpiAwareness() {
    using SetContext = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
    using GetContext = DPI_AWARENESS_CONTEXT(WINAPI*)();
    using AreEqual = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT, DPI_AWARENESS_CONTEXT);
    auto get = LoadUser32<GetContext>("GetThreadDpiAwarenessContext");
    auto equal = LoadUser32<AreEqual>("AreDpiAwarenessContextsEqual");
    if (get != nullptr && equal != nullptr) {
        const DPI_AWARENESS_CONTEXT current = get();
        if (equal(current, DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) ||
            equal(current, DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE)) {
            return;  // the manifest did it
        }
    }
    if (auto set = LoadUser32<SetContext>("SetProcessDpiAwarenessContext")) {
        if (set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) ||
            set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE)) {
            return;
        }
    }
    if (auto aware = LoadUser32<BOOL(WINAPI*)()>("SetProcessDPIAware")) {
        aware();
    }
}

int DpiOfWindow(HWND window) {
    using GetForWindow = UINT(WINAPI*)(HWND);
    if (window != nullptr) {
        if (auto forWindow = LoadUser32<GetForWindow>("GetDpiForWindow")) {
            const UINT dpi = forWindow(window);
            if (dpi != 0) {
                return static_cast<int>(dpi);
            }
        }
    }
    HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : kLayoutDpi;
    if (screen != nullptr) {
        ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? dpi : kLayoutDpi;
}

SIZE OuterSizeForClient(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, bool hasMenu,
                        int dpi) {
    RECT r{0, 0, clientWidth, clientHeight};
    using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    auto adjust = LoadUser32<AdjustForDpi>("AdjustWindowRectExForDpi");
    if (adjust == nullptr ||
        !adjust(&r, style, hasMenu ? TRUE : FALSE, exStyle, static_cast<UINT>(dpi))) {
        r = RECT{0, 0, clientWidth, clientHeight};
        AdjustWindowRectEx(&r, style, hasMenu ? TRUE : FALSE, exStyle);
    }
    return SIZE{r.right - r.left, r.bottom - r.top};
}

}  // namespace railkit::win32
