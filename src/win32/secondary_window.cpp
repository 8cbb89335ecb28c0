#include "win32/secondary_window.h"

#include "app/window_placement.h"
#include "win32/window_class.h"

namespace railkit::win32 {
namespace {

app::Rect FromRect(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

}  // namespace

SecondaryWindow::~SecondaryWindow() {
    post_ = nullptr;
    if (window_ != nullptr) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

bool SecondaryWindow::Create(const wchar_t* className, const std::wstring& title, DWORD style,
                             int width, int height) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterSecondaryWindowClass(instance, className, Proc);
    const HWND made =
        CreateWindowExW(0, className, title.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT, width,
                        height, owner_, nullptr, instance, this);
    if (made == nullptr || window_ == nullptr) return false;
    post_ = window_;
    RECT frame{};
    GetWindowRect(window_, &frame);
    RECT over{};
    if (owner_ == nullptr || !GetWindowRect(owner_, &over)) over = frame;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(
        MonitorFromWindow(owner_ != nullptr ? owner_ : window_, MONITOR_DEFAULTTONEAREST),
        &monitor);
    const app::Rect placed = app::PlaceOver(FromRect(over), frame.right - frame.left,
                                            frame.bottom - frame.top, FromRect(monitor.rcWork));
    SetWindowPos(window_, nullptr, placed.Left, placed.Top, placed.Width, placed.Height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

HWND SecondaryWindow::AddChild(const wchar_t* kind, const std::wstring& text, DWORD style, int id,
                               DWORD exStyle) {
    HWND control = CreateWindowExW(
        exStyle, kind, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 TRUE);
    return control;
}

void SecondaryWindow::ShowInFront() {
    ShowWindow(window_, SW_SHOWNORMAL);
    SetForegroundWindow(window_);
}

void SecondaryWindow::PostFromAnyThread(UINT message) const {
    if (HWND target = post_.load()) PostMessageW(target, message, 0, 0);
}

LRESULT CALLBACK SecondaryWindow::Proc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(l);
        auto* self = static_cast<SecondaryWindow*>(create->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        if (self != nullptr) self->window_ = window;
    }
    auto* self = reinterpret_cast<SecondaryWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, w, l);
    if (message == WM_NCDESTROY) {
        // Destroyed with its owner, or by the system: the window is forgotten.
        self->post_ = nullptr;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        return DefWindowProcW(window, message, w, l);
    }
    return self->HandleMessage(message, w, l);
}

}  // namespace railkit::win32
