#include "win32/large_view.h"

#include <commdlg.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/large_view.h"
#include "preview/raster_surface.h"
#include "win32/gdi.h"
#include "win32/wide_text.h"

namespace railkit::win32 {
namespace {

constexpr int kFitId = 1;
constexpr int kExportId = 2;
constexpr int kBarHeight = 32;  // the row of buttons above the views
constexpr int kGap = 4;         // between the two views
constexpr double kNotchZoom = 1.25;

// A caption in mnemonic markup as a button shows it ("&Fit").
std::wstring Caption(const char* markup) { return Widen(markup); }

}  // namespace

LargeViewWindow::LargeViewWindow(const app::Session& session, HWND owner)
    : session_(session), owner_(owner) {}

LargeViewWindow::~LargeViewWindow() {
    if (window_ != nullptr) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

void LargeViewWindow::Show() {
    if (window_ == nullptr) {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW type{};
        type.cbSize = sizeof type;
        if (!GetClassInfoExW(instance, kLargeViewClass, &type)) {
            type.lpfnWndProc = Proc;
            type.hInstance = instance;
            type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
            type.lpszClassName = kLargeViewClass;
            RegisterClassExW(&type);
        }
        const std::wstring title = Widen(app::kLargeViewTitle);
        window_ = CreateWindowExW(0, kLargeViewClass, title.c_str(),
                                  WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 960, 560, owner_, nullptr, instance, this);
        if (window_ == nullptr) return;
        const std::wstring fit = Caption(app::kLargeFitCaption);
        const std::wstring exportText = Caption(app::kLargeExportCaption);
        fit_ = CreateWindowExW(0, L"BUTTON", fit.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP, 8, 4,
                               80, 24, window_, reinterpret_cast<HMENU>(kFitId), instance, nullptr);
        export_ = CreateWindowExW(0, L"BUTTON", exportText.c_str(),
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP, 96, 4, 96, 24, window_,
                                  reinterpret_cast<HMENU>(kExportId), instance, nullptr);
        HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        SendMessageW(fit_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        SendMessageW(export_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        Layout();
    }
    ShowWindow(window_, SW_SHOWNORMAL);
    SetForegroundWindow(window_);
}

RECT LargeViewWindow::Pane(int index) const {
    RECT client{};
    GetClientRect(window_, &client);
    const int width = std::max<int>(1, (client.right - kGap) / 2);
    RECT pane{index == 0 ? 0 : width + kGap, kBarHeight, 0,
              std::max<int>(kBarHeight + 1, client.bottom)};
    pane.right = pane.left + width;
    return pane;
}

int LargeViewWindow::PaneAt(int x) const { return x < Pane(1).left ? 0 : 1; }

void LargeViewWindow::Layout() {
    if (window_ == nullptr) return;
    const RECT plan = Pane(0);
    const int width = plan.right - plan.left;
    const int height = plan.bottom - plan.top;
    if (followsFit_) {
        views_ = app::FitLargeView(session_.Doc(), width, height);
    } else {
        views_.Plan = preview::Resize(views_.Plan, width, height);
        views_.Side = preview::Resize(views_.Side, width, height);
    }
    InvalidateRect(window_, nullptr, FALSE);
}

void LargeViewWindow::DocumentChanged() {
    if (window_ != nullptr) InvalidateRect(window_, nullptr, FALSE);
}

void LargeViewWindow::Fit() {
    followsFit_ = true;
    Layout();
}

void LargeViewWindow::ZoomAt(int x, int y, double factor) {
    const int index = PaneAt(x);
    const RECT pane = Pane(index);
    preview::Viewport& view = ViewOf(index);
    view = preview::ZoomAbout(view, factor, x - pane.left, y - pane.top);
    followsFit_ = false;
    InvalidateRect(window_, nullptr, FALSE);
}

bool LargeViewWindow::ExportTo(const std::string& path) {
    return app::ExportLargeView(session_.Doc(), views_, path).Ok;
}

void LargeViewWindow::Export() {
    // "Description|pattern|..." with its bars as the dialog's zeros.
    std::wstring filter = Widen(app::kExportFilter);
    for (wchar_t& c : filter) {
        if (c == L'|') c = L'\0';
    }
    filter.push_back(L'\0');
    std::wstring file(32768, L'\0');
    const std::wstring title = Widen(app::kExportTitle);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window_;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrDefExt = L"png";
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    if (!GetSaveFileNameW(&dialog)) return;
    const std::string path = Narrow(file.c_str());
    const common::Status written = app::ExportLargeView(session_.Doc(), views_, path);
    if (!written) {
        const std::wstring text = Widen(written.Message);
        MessageBoxW(window_, text.c_str(), title.c_str(), MB_OK | MB_ICONEXCLAMATION);
    }
}

LRESULT CALLBACK LargeViewWindow::Proc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(l);
        auto* self = static_cast<LargeViewWindow*>(create->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        if (self != nullptr) self->window_ = window;
    }
    auto* self = reinterpret_cast<LargeViewWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, w, l);
    return self->Handle(message, w, l);
}

LRESULT LargeViewWindow::Handle(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_SIZE:
            Layout();
            return 0;
        case WM_COMMAND:
            if (LOWORD(w) == kFitId) Fit();
            if (LOWORD(w) == kExportId) Export();
            return 0;
        case WM_MOUSEWHEEL: {
            POINT at{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
            ScreenToClient(window_, &at);
            const double notches = GET_WHEEL_DELTA_WPARAM(w) / static_cast<double>(WHEEL_DELTA);
            ZoomAt(at.x, at.y, std::pow(kNotchZoom, notches));
            return 0;
        }
        case WM_LBUTTONDOWN:
            if (GET_Y_LPARAM(l) >= kBarHeight) {
                dragging_ = PaneAt(GET_X_LPARAM(l));
                last_ = {GET_X_LPARAM(l), GET_Y_LPARAM(l)};
                SetCapture(window_);
            }
            return 0;
        case WM_MOUSEMOVE:
            if (dragging_ >= 0) {
                const POINT now{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
                preview::Viewport& view = ViewOf(dragging_);
                view = preview::Pan(view, now.x - last_.x, now.y - last_.y);
                followsFit_ = false;
                last_ = now;
                InvalidateRect(window_, nullptr, FALSE);
            }
            return 0;
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            dragging_ = -1;
            if (message == WM_LBUTTONUP) ReleaseCapture();
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            HDC dc = BeginPaint(window_, &paint);
            RECT client{};
            GetClientRect(window_, &client);
            RECT bar{0, 0, client.right, kBarHeight};
            FillRect(dc, &bar, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
            RECT gap{Pane(0).right, kBarHeight, Pane(1).left, client.bottom};
            FillRect(dc, &gap, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
            for (int index = 0; index < 2; ++index) {
                const preview::Viewport& view = ViewOf(index);
                preview::RasterSurface surface(view.Width, view.Height);
                app::DrawLargeView(session_.Doc(),
                                   index == 0 ? preview::ViewSide::Plan : preview::ViewSide::Side,
                                   view, surface);
                const RECT pane = Pane(index);
                BlitRaster(dc, pane.left, pane.top, surface);
            }
            EndPaint(window_, &paint);
            return 0;
        }
        case WM_CLOSE:
            ShowWindow(window_, SW_HIDE);  // kept for the next time, with its zoom
            return 0;
        case WM_NCDESTROY: {
            HWND window = window_;
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            window_ = nullptr;
            return DefWindowProcW(window, message, w, l);
        }
        default:
            break;
    }
    return DefWindowProcW(window_, message, w, l);
}

}  // namespace railkit::win32
