#include "win32/check_window.h"

#include "win32/wide_text.h"

namespace railkit::win32 {
namespace {

constexpr int kSummaryId = 201;
constexpr int kListId = 202;
constexpr int kMargin = 8;
constexpr int kSummaryHeight = 20;

}  // namespace

CheckWindow::CheckWindow(std::function<void(const Vector3&)> showPlace, HWND owner)
    : SecondaryWindow(owner), showPlace_(std::move(showPlace)) {}

void CheckWindow::Show(const app::CheckList& list) {
    if (window_ == nullptr) {
        if (!Create(kCheckClass, Widen(app::kCheckTitle), WS_OVERLAPPEDWINDOW, 640, 360)) return;
        summary_ = AddChild(L"STATIC", L"", 0, kSummaryId);
        list_ = AddChild(L"LISTBOX", L"",
                         WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                         kListId, WS_EX_CLIENTEDGE);
        SendMessageW(list_, LB_SETHORIZONTALEXTENT, 2000, 0);
        Layout();
    }
    lines_ = list;
    const std::wstring summary = Widen(lines_.Summary);
    SetWindowTextW(summary_, summary.c_str());
    SendMessageW(list_, LB_RESETCONTENT, 0, 0);
    for (const app::CheckLine& line : lines_.Lines) {
        const std::wstring text = Widen(line.Text);
        SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    ShowInFront();
}

void CheckWindow::Activate(int row) {
    if (row < 0 || row >= static_cast<int>(lines_.Lines.size())) return;
    const app::CheckLine& line = lines_.Lines[static_cast<std::size_t>(row)];
    if (line.Place && showPlace_) showPlace_(*line.Place);
}

void CheckWindow::Layout() {
    RECT client{};
    GetClientRect(window_, &client);
    MoveWindow(summary_, kMargin, kMargin, client.right - 2 * kMargin, kSummaryHeight, TRUE);
    const int top = 2 * kMargin + kSummaryHeight;
    MoveWindow(list_, kMargin, top, client.right - 2 * kMargin,
               client.bottom > top + kMargin ? client.bottom - top - kMargin : 1, TRUE);
}

LRESULT CheckWindow::HandleMessage(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_SIZE:
            if (list_ != nullptr) Layout();
            return 0;
        case WM_COMMAND:
            if (LOWORD(w) == kListId && (HIWORD(w) == LBN_SELCHANGE || HIWORD(w) == LBN_DBLCLK)) {
                Activate(static_cast<int>(SendMessageW(list_, LB_GETCURSEL, 0, 0)));
                return 0;
            }
            break;
        case WM_CLOSE:
            // The window keeps its lines until the next check: closing only hides it.
            ShowWindow(window_, SW_HIDE);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window_, message, w, l);
}

}  // namespace railkit::win32
