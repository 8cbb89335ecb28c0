#include "win32/large_view.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "preview/raster_surface.h"
#include "win32/gdi.h"
#include "win32/wide_text.h"

namespace railkit::win32 {
namespace {

constexpr int kFitId = 101;
constexpr int kExportId = 102;
constexpr int kBarHeight = 32;  // the row of buttons above the views
constexpr int kGap = 4;         // between the two views

// A caption in mnemonic markup as a button shows it ("&Fit").
std::wstring Caption(const char* markup) { return Widen(markup); }

}  // namespace

LargeViewWindow::LargeViewWindow(const app::Session& session, app::Services& services, HWND owner)
    : SecondaryWindow(owner),
      session_(session),
      services_(services),
      // The analysis thread tells that the colours are done; the window takes them.
      colours_(Poster(kColoursReadyMessage)) {}

void LargeViewWindow::Show() {
    if (window_ == nullptr) {
        if (!Create(kLargeViewClass, Widen(app::LargeViewTitle(session_.Doc())),
                    WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 960, 560)) {
            return;
        }
        fit_ = AddChild(L"BUTTON", Caption(app::kLargeFitCaption), WS_TABSTOP, kFitId);
        export_ = AddChild(L"BUTTON", Caption(app::kLargeExportCaption), WS_TABSTOP, kExportId);
        MoveWindow(fit_, 8, 4, 80, 24, FALSE);
        MoveWindow(export_, 96, 4, 96, 24, FALSE);
        Layout();
    }
    ShowInFront();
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
    for (int index = 0; index < 2; ++index) {
        const RECT pane = Pane(index);
        model_.Resize(session_.Doc(), index, pane.right - pane.left, pane.bottom - pane.top);
    }
    InvalidateRect(window_, nullptr, FALSE);
}

void LargeViewWindow::DocumentChanged() {
    if (window_ == nullptr) return;
    const std::wstring title = Widen(app::LargeViewTitle(session_.Doc()));
    SetWindowTextW(window_, title.c_str());
    model_.DocumentChanged(session_.Doc());
    colours_.SetSettings(session_.AnalysisSettings(), session_.Doc());
    InvalidateRect(window_, nullptr, FALSE);
}

void LargeViewWindow::FinishColours() {
    colours_.Finish();
    if (window_ != nullptr) InvalidateRect(window_, nullptr, FALSE);
}

void LargeViewWindow::SetColouring(int choice) {
    colours_.SetColouring(static_cast<analysis::RideColouring>(choice), session_.AnalysisSettings(),
                          session_.Doc());
    if (window_ != nullptr) InvalidateRect(window_, nullptr, FALSE);
}

void LargeViewWindow::Fit() {
    model_.Fit(session_.Doc());
    if (window_ != nullptr) InvalidateRect(window_, nullptr, FALSE);
}

void LargeViewWindow::ShowPlace(const Vector3& point) {
    model_.ShowPlace(point);
    if (window_ != nullptr) InvalidateRect(window_, nullptr, FALSE);
}

void LargeViewWindow::ZoomAt(int x, int y, double factor) {
    const int index = PaneAt(x);
    const RECT pane = Pane(index);
    model_.Wheel(index, std::log(factor) / std::log(app::kLargeViewNotchZoom), x - pane.left,
                 y - pane.top);
    InvalidateRect(window_, nullptr, FALSE);
}

bool LargeViewWindow::ExportTo(const std::string& path) {
    return app::ExportLargeView(session_.Doc(), model_.Views(), path).Ok;
}

void LargeViewWindow::Export() {
    app::AskAndExportLargeView(services_, app::OwnerHandle{window_}, session_.Doc(),
                               model_.Views());
}

void LargeViewWindow::Reply(app::LargeViewReply reply) {
    switch (reply) {
        case app::LargeViewReply::Redraw:
            InvalidateRect(window_, nullptr, FALSE);
            break;
        case app::LargeViewReply::Close:
            SendMessageW(window_, WM_CLOSE, 0, 0);
            break;
        case app::LargeViewReply::Export:
            Export();
            break;
        case app::LargeViewReply::None:
            break;
    }
}

bool LargeViewWindow::TranslateKey(const MSG& message) {
    if (window_ == nullptr || !IsWindowVisible(window_) ||
        (message.hwnd != window_ && !IsChild(window_, message.hwnd))) {
        return false;
    }
    std::optional<app::LargeViewKey> key;
    switch (message.message) {
        case WM_KEYDOWN:
            switch (message.wParam) {
                case VK_TAB: {
                    // Tab and Shift+Tab go from one button to the other.
                    const HWND focus = GetFocus();
                    const bool back = GetKeyState(VK_SHIFT) < 0;
                    SetFocus(focus == fit_      ? export_
                             : focus == export_ ? fit_
                             : back             ? export_
                                                : fit_);
                    return true;
                }
                case VK_RETURN: {
                    // Enter presses the focused button, as Space does.
                    const HWND focus = GetFocus();
                    if (focus == fit_ || focus == export_) {
                        SendMessageW(focus, BM_CLICK, 0, 0);
                        return true;
                    }
                    return false;
                }
                case VK_ESCAPE:
                    key = app::LargeViewKey::Close;
                    break;
                case VK_LEFT:
                    key = app::LargeViewKey::PanLeft;
                    break;
                case VK_RIGHT:
                    key = app::LargeViewKey::PanRight;
                    break;
                case VK_UP:
                    key = app::LargeViewKey::PanUp;
                    break;
                case VK_DOWN:
                    key = app::LargeViewKey::PanDown;
                    break;
                default:
                    return false;
            }
            break;
        case WM_CHAR:
            if (GetKeyState(VK_CONTROL) < 0) return false;
            key = app::LargeViewCharacterKey(static_cast<char32_t>(message.wParam));
            break;
        case WM_SYSKEYDOWN:
            if (message.wParam >= 'A' && message.wParam <= 'Z') {
                key = app::LargeViewAltKey(static_cast<char>(message.wParam));
            }
            break;
        default:
            return false;
    }
    if (!key) return false;
    Reply(model_.Key(session_.Doc(), *key));
    return true;
}

LRESULT LargeViewWindow::HandleMessage(UINT message, WPARAM w, LPARAM l) {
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
            const int index = PaneAt(at.x);
            const RECT pane = Pane(index);
            model_.Wheel(index, GET_WHEEL_DELTA_WPARAM(w) / static_cast<double>(WHEEL_DELTA),
                         at.x - pane.left, at.y - pane.top);
            InvalidateRect(window_, nullptr, FALSE);
            return 0;
        }
        case WM_LBUTTONDOWN:
            if (GET_Y_LPARAM(l) >= kBarHeight) {
                model_.Press(PaneAt(GET_X_LPARAM(l)), GET_X_LPARAM(l), GET_Y_LPARAM(l));
                SetCapture(window_);
            }
            return 0;
        case WM_MOUSEMOVE:
            if (model_.Drag(GET_X_LPARAM(l), GET_Y_LPARAM(l))) {
                InvalidateRect(window_, nullptr, FALSE);
            }
            return 0;
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            model_.Release();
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
                const preview::Viewport& view = model_.View(index);
                preview::RasterSurface surface(view.Width, view.Height);
                const preview::ViewSide side =
                    index == 0 ? preview::ViewSide::Plan : preview::ViewSide::Side;
                app::DrawLargeView(session_.Doc(), side, view, surface);
                colours_.DrawOver(session_.Doc(), side, view, surface);
                if (model_.Place()) app::DrawPlaceMark(side, view, *model_.Place(), surface);
                const RECT pane = Pane(index);
                BlitRaster(dc, pane.left, pane.top, surface);
            }
            EndPaint(window_, &paint);
            return 0;
        }
        case WM_CLOSE:
            ShowWindow(window_, SW_HIDE);  // kept for the next time, with its zoom
            return 0;
        case kColoursReadyMessage:
            if (colours_.Update()) InvalidateRect(window_, nullptr, FALSE);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window_, message, w, l);
}

}  // namespace railkit::win32
