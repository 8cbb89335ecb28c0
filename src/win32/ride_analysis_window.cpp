#include "win32/ride_analysis_window.h"

#include <windowsx.h>

#include <algorithm>

#include "preview/raster_surface.h"
#include "win32/gdi.h"
#include "win32/wide_text.h"

namespace railkit::win32 {
namespace {

constexpr int kRideExportId = 201;
constexpr int kRideListId = 202;
constexpr int kSettingsId = 203;
constexpr int kSideWidth = 330;  // the column of texts, the list and the button on the right
constexpr int kRideMargin = 6;
constexpr int kFigures = 36;  // the figures under the graph: two lines

std::wstring Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty()) text += "\r\n";
        text += line;
    }
    return Widen(text);
}

}  // namespace

RideAnalysisWindow::RideAnalysisWindow(app::Session& session, app::Services& services, HWND owner)
    : SecondaryWindow(owner),
      session_(session),
      services_(services),
      // The analysis thread tells that a result is ready; the window takes it.
      model_(Poster(kRideReadyMessage)) {}

void RideAnalysisWindow::Show() {
    if (window_ == nullptr) {
        if (!Create(kRideAnalysisClass, Widen(app::RideWindowTitle(session_.Doc())),
                    WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 1200, 800)) {
            return;
        }
        summary_ = AddChild(L"STATIC", L"", SS_LEFT, 0);
        figures_ = AddChild(L"STATIC", L"", SS_LEFT, 0);
        caption_ = AddChild(L"STATIC", Widen(app::kRideHotSpotsCaption), SS_LEFT, 0);
        hotSpots_ = AddChild(
            L"LISTBOX", L"",
            WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, kRideListId);
        export_ = AddChild(L"BUTTON", Widen(app::kRideExportCaption), WS_TABSTOP, kRideExportId);
        settings_ = AddChild(L"BUTTON", Widen(app::kRideSettingsCaption), WS_TABSTOP, kSettingsId);
        Layout();
        DocumentChanged();
    }
    ShowInFront();
}

RECT RideAnalysisWindow::GraphRect() const {
    RECT client{};
    if (window_ != nullptr) GetClientRect(window_, &client);
    const int right = std::max<int>(kRideMargin + 200, client.right - kSideWidth - kRideMargin);
    const int bottom = std::max<int>(kRideMargin + 150, (client.bottom - kFigures) * 62 / 100);
    return {kRideMargin, kRideMargin, right, bottom};
}

RECT RideAnalysisWindow::ViewRect(int index) const {
    RECT client{};
    if (window_ != nullptr) GetClientRect(window_, &client);
    const RECT graph = GraphRect();
    const int top = graph.bottom + kFigures;
    const int width = std::max<int>(1, (graph.right - graph.left - kRideMargin) / 2);
    const int left = index == 0 ? graph.left : graph.left + width + kRideMargin;
    return {left, top, left + width, std::max<int>(top + 1, client.bottom - kRideMargin)};
}

void RideAnalysisWindow::Layout() {
    if (window_ == nullptr) return;
    RECT client{};
    GetClientRect(window_, &client);
    const RECT graph = GraphRect();
    model_.Resize(graph.right - graph.left, graph.bottom - graph.top);
    const int x = graph.right + kRideMargin;
    const int width = std::max<int>(50, client.right - x - kRideMargin);
    MoveWindow(figures_, graph.left, graph.bottom + 4, graph.right - graph.left, kFigures - 6,
               TRUE);
    MoveWindow(summary_, x, kRideMargin, width, 120, TRUE);
    MoveWindow(caption_, x, kRideMargin + 126, width, 18, TRUE);
    MoveWindow(hotSpots_, x, kRideMargin + 146, width,
               std::max<int>(40, client.bottom - kRideMargin - 146 - 40), TRUE);
    MoveWindow(settings_, x, client.bottom - kRideMargin - 28, 96, 26, TRUE);
    MoveWindow(export_, x + 102, client.bottom - kRideMargin - 28, 96, 26, TRUE);
    InvalidateRect(window_, nullptr, FALSE);
}

void RideAnalysisWindow::DocumentChanged() {
    if (window_ == nullptr) return;
    viewStale_ = {true, true};
    model_.SetSettings(session_.AnalysisSettings(), session_.Doc());
    if (!model_.Pending()) {
        ShowAnalysis();
        return;
    }
    // Until the analysis comes only the views show the document as it is now; the graph and
    // the texts keep the last analysis.
    ShowTitle();
    for (int index = 0; index < 2; ++index) {
        const RECT view = ViewRect(index);
        InvalidateRect(window_, &view, FALSE);
    }
}

void RideAnalysisWindow::FinishAnalysis() {
    model_.Finish();
    if (model_.Update()) ShowAnalysis();
}

void RideAnalysisWindow::ShowTitle() {
    SetWindowTextW(window_, Widen(app::RideWindowTitle(session_.Doc(), model_.Pending())).c_str());
}

void RideAnalysisWindow::ShowAnalysis() {
    if (window_ == nullptr) return;
    ShowTitle();
    FillTexts();
    InvalidateRect(window_, nullptr, FALSE);
}

void RideAnalysisWindow::FillTexts() {
    SetWindowTextW(summary_, Joined(model_.SummaryLines()).c_str());
    SetWindowTextW(figures_, Widen(model_.CursorText()).c_str());
    std::vector<std::string> rows = model_.HotSpotRows();
    // The list is built again only when its rows changed (a change often leaves them).
    if (SendMessageW(hotSpots_, LB_GETCOUNT, 0, 0) > 0 && rows == shownSpots_) return;
    shownSpots_ = rows;
    SendMessageW(hotSpots_, LB_RESETCONTENT, 0, 0);
    if (rows.empty()) {
        SendMessageW(hotSpots_, LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(Widen(app::kRideNoHotSpots).c_str()));
    }
    for (const std::string& row : rows) {
        SendMessageW(hotSpots_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(row).c_str()));
    }
}

void RideAnalysisWindow::CursorChanged() {
    SetWindowTextW(figures_, Widen(model_.CursorText()).c_str());
    InvalidateRect(window_, nullptr, FALSE);
}

void RideAnalysisWindow::MouseAt(int x, int y) {
    const RECT graph = GraphRect();
    if (model_.HoverAt(x - graph.left, y - graph.top)) CursorChanged();
}

void RideAnalysisWindow::ClickHotSpot(int row) {
    if (row >= 0 && model_.ShowHotSpot(static_cast<std::size_t>(row))) CursorChanged();
}

bool RideAnalysisWindow::ExportTo(const std::string& path) { return model_.Export(path).Ok; }

LRESULT RideAnalysisWindow::HandleMessage(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_SIZE:
            Layout();
            return 0;
        case WM_COMMAND:
            if (LOWORD(w) == kRideExportId) {
                app::AskAndExportRide(services_, app::OwnerHandle{window_}, model_);
            } else if (LOWORD(w) == kSettingsId) {
                // The session keeps the settings and tells every window that shows the analysis.
                session_.EditAnalysisSettings(app::OwnerHandle{window_});
            } else if (LOWORD(w) == kRideListId && HIWORD(w) == LBN_SELCHANGE) {
                ClickHotSpot(static_cast<int>(SendMessageW(hotSpots_, LB_GETCURSEL, 0, 0)));
            }
            return 0;
        case kRideReadyMessage:
            if (model_.Update()) ShowAnalysis();
            return 0;
        case WM_MOUSEMOVE:
            MouseAt(GET_X_LPARAM(l), GET_Y_LPARAM(l));
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            HDC dc = BeginPaint(window_, &paint);
            FillRect(dc, &paint.rcPaint, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
            // Only the parts asked for: after a change the views alone, until the analysis comes.
            RECT overlap{};
            const RECT graph = GraphRect();
            if (IntersectRect(&overlap, &graph, &paint.rcPaint)) {
                const analysis::RideGraphLayout& layout = model_.Layout();
                preview::RasterSurface picture(layout.Width, layout.Height);
                model_.Draw(picture);
                BlitRaster(dc, graph.left, graph.top, picture);
            }
            for (int index = 0; index < 2; ++index) {
                const RECT view = ViewRect(index);
                if (!IntersectRect(&overlap, &view, &paint.rcPaint)) continue;
                const auto side = index == 0 ? preview::ViewSide::Plan : preview::ViewSide::Side;
                std::optional<preview::RasterSurface>& plain = plainViews_[index];
                const int width = view.right - view.left, height = view.bottom - view.top;
                if (viewStale_[index] || !plain || plain->Width() != width ||
                    plain->Height() != height) {
                    viewStale_[index] = false;
                    plain.emplace(width, height);
                    viewports_[index] =
                        model_.DrawPlainView(session_.Doc(), side, width, height, *plain);
                }
                preview::RasterSurface surface = *plain;
                model_.DrawMark(side, viewports_[index], surface);
                BlitRaster(dc, view.left, view.top, surface);
            }
            EndPaint(window_, &paint);
            return 0;
        }
        case WM_CLOSE:
            ShowWindow(window_, SW_HIDE);  // kept for the next time
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window_, message, w, l);
}

}  // namespace railkit::win32
