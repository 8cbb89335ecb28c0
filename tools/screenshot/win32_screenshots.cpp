// railkit-win32-screenshots OUTDIR [DPI]: shows every page of the Win32 window with the samples
// loaded and writes each as OUTDIR\win32_<page>.png (scripts/screenshot-windows runs it under
// Wine on Xvfb), then the other windows and some pages with the window maximised
// (win32_maximised_<page>.png). OUTDIR\masks.txt lists the rectangles of the program's pictures in
// each file, the caption's icon included (scripts/compare-screenshots).
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/layout.h"
#include "app/page_registry.h"
#include "tests/win32/scripted_services.h"
#include "tests/win32/test_paths.h"
#include "win32/application.h"
#include "win32/capture.h"
#include "win32/dpi.h"
#include "win32/gdi.h"
#include "win32/large_view.h"
#include "win32/ride_analysis_window.h"
#include "win32/text_dialog.h"
#include "win32/wide_text.h"

namespace {

// File name parts, looked up by page number in the main loop, so their order must follow the page
// registry. A seventeenth page would still compile but leave a null pointer here, which cannot be
// joined to a std::string.
constexpr const char* kPageNames[railkit::app::kPageCount] = {
    "start",         "overview",         "remove",          "move",
    "scale",         "rotate",           "mirror",          "tunnel",
    "shuttle",       "backwards",        "element_reverse", "element_rotate",
    "env_organizer", "file_association", "smoother",        "renamer"};

// A small installation: the simulator's program and two environments, one organized.
std::string MakeInstallation() {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::filesystem::path root = std::filesystem::path(temp) / L"railkit-shots" / L"NoLimits";
    std::error_code ignored;
    // Clears what an earlier run left, so each run starts from the same files. The error code
    // overload keeps a missing folder or a failed removal from throwing.
    std::filesystem::remove_all(root, ignored);
    std::filesystem::create_directories(root / L"Environments" / L"Forest", ignored);
    std::ofstream(root / L"NoLimitsSimulator.exe").put('\0');
    // Binary mode keeps the line end as written; text mode would turn \r\n into \r\r\n. Forest's
    // texture lies in its own subfolder, which makes it the organized one.
    std::ofstream(root / L"Environments" / L"Forest.env", std::ios::binary)
        << "sky.texture.path = Environments\\Forest\\sky.bmp\r\n";
    // Desert's texture lies directly in Environments, so this one is still to organize.
    std::ofstream(root / L"Environments" / L"Desert.env", std::ios::binary)
        << "ground.texture.path = Environments\\sand.bmp\r\n";
    std::ofstream(root / L"Environments" / L"sand.bmp").put('\0');
    std::ofstream(root / L"Environments" / L"Forest" / L"sky.bmp").put('\0');
    return railkit::win32::Narrow(root.wstring()) + "\\";
}

// The Edit menu's picture, taken from inside the menu loop.
struct MenuShot {
    HWND Window = nullptr;
    std::string File;
    bool Written = false;
    int Ticks = 0;
};
// Global because a timer callback gets no pointer of the caller's. wmain fills in Window and File
// before it starts the timer and reads Written after stopping it.
MenuShot menuShot;

// Runs from the menu's own message loop, which still dispatches timer messages while wmain is held
// inside Settle. With a 50 ms timer, the eighth tick comes after about 400 ms, time for the menu
// to open and paint.
void CALLBACK TakeMenuShot(HWND, UINT, UINT_PTR, DWORD) {
    ++menuShot.Ticks;
    if (menuShot.Ticks == 8 && !menuShot.Written) {
        menuShot.Written =
            railkit::win32::WritePng(railkit::win32::CaptureWindow(menuShot.Window), menuShot.File);
    }
    // Comes after the capture, so the menu is still open in the picture. Posted on each tick from
    // the eighth, in case one Escape does not close everything.
    if (menuShot.Ticks >= 8) PostMessageW(menuShot.Window, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    // Last resort after about two seconds: ends the menu loop so that Settle in wmain can return.
    if (menuShot.Ticks > 40) EndMenu();
}

// The Ride Analysis window's settings form, captured by a timer while it is shown, then
// cancelled.
struct FormShot {
    std::string File;
    int Ticks = 0;
    bool Written = false;
};
FormShot formShot;

void CALLBACK TakeFormShot(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = FindWindowW(L"#32770", L"Ride Analysis Settings");
    if (dialog == nullptr) return;
    if (++formShot.Ticks == 6) {
        formShot.Written =
            railkit::win32::WritePng(railkit::win32::CaptureWindow(dialog), formShot.File);
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }
}

// The name of a picture row in masks.txt ("artwork:logo", "artwork:toolbar_1").
std::string ArtName(const railkit::app::ControlRow& row) {
    using railkit::preview::Picture;
    switch (row.Picture) {
        case Picture::Toolbar:
            return "artwork:toolbar_" + std::to_string(row.Index);
        case Picture::Logo:
            return "artwork:logo";
        case Picture::TrackFileIcon:
            return "artwork:file_icon_" + std::to_string(row.Index);
        case Picture::ElementFileIcon:
        case Picture::ProgramIcon:
        case Picture::None:
            break;
    }
    return "artwork:icon_preview";
}

// The part of window's rectangle that its monitor shows (a maximised window's border lies
// beyond the screen's edges).
RECT VisibleRect(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    RECT visible = frame;
    if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
        IntersectRect(&visible, &frame, &monitor.rcMonitor);
    }
    return visible;
}

// The pixels of the visible part of window as the screen shows them.
railkit::preview::RasterSurface CaptureVisible(HWND window) {
    const RECT r = VisibleRect(window);
    HDC screen = GetDC(nullptr);
    railkit::preview::RasterSurface picture =
        railkit::win32::CaptureDc(screen, r.left, r.top, r.right - r.left, r.bottom - r.top);
    ReleaseDC(nullptr, screen);
    return picture;
}

// Carries the wanted id into EnumChildWindows and the handle back out; Found stays null when no
// child has the id.
struct ChildSearch {
    int Id = 0;
    HWND Found = nullptr;
};

// FALSE stops the enumeration at the first match. EnumChildWindows also visits children of
// children, so nested controls are found.
BOOL CALLBACK MatchChild(HWND child, LPARAM l) {
    auto* search = reinterpret_cast<ChildSearch*>(l);
    if (GetDlgCtrlID(child) != search->Id) return TRUE;
    search->Found = child;
    return FALSE;
}

// The density the window is shown at.
int shotDpi = 96;

// Adds the rectangles (in the picture's pixels) of window's visible pictures and of its
// caption's icon to masks, for a picture of the whole window named file.
void ListArtwork(HWND window, const std::string& file, std::string& masks) {
    using namespace railkit;
    const RECT frame = VisibleRect(window);
    auto add = [&](const std::string& name, const RECT& box) {
        masks += file + " " + name + " " + std::to_string(box.left - frame.left) + " " +
                 std::to_string(box.top - frame.top) + " " + std::to_string(box.right - box.left) +
                 " " + std::to_string(box.bottom - box.top) + "\n";
    };
    // The caption's icon: a square of the caption's height inside the border.
    WINDOWINFO info{};
    info.cbSize = sizeof info;
    GetWindowInfo(window, &info);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    const int border = static_cast<int>(info.cyWindowBorders);
    add("artwork:caption_icon", RECT{frame.left, frame.top, frame.left + border + caption + 4,
                                     frame.top + border + caption});
    for (int table = 0; table < app::kTableCount; ++table) {
        const auto rows = app::Layout(table);
        for (int index = 0; index < static_cast<int>(rows.size()); ++index) {
            const app::ControlRow& row = rows[index];
            if (row.Picture == preview::Picture::None &&
                row.Kind != app::ControlKind::IconPreview) {
                continue;
            }
            ChildSearch search;
            search.Id = app::ControlId({table, index});
            EnumChildWindows(window, MatchChild, reinterpret_cast<LPARAM>(&search));
            if (search.Found == nullptr || !IsWindowVisible(search.Found)) continue;
            RECT box{};
            GetWindowRect(search.Found, &box);
            if (row.Kind == app::ControlKind::IconPreview) {
                // Only the icon in the middle of the box, as the box paints it.
                RECT client{};
                GetClientRect(search.Found, &client);
                POINT origin{0, 0};
                ClientToScreen(search.Found, &origin);
                const int side = win32::Scale(32, shotDpi);
                box.left = origin.x + (client.right - side) / 2;
                box.top = origin.y + (client.bottom - side) / 2;
                box.right = box.left + side;
                box.bottom = box.top + side;
            }
            add(ArtName(row), box);
        }
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    using namespace railkit;
    if (argc < 2) {
        std::fprintf(stderr, "usage: railkit-win32-screenshots OUTDIR [DPI]\n");
        return 2;
    }
    const std::string out = win32::Narrow(argv[1]);
    win32::EnableDpiAwareness();
    win32::testing::ScriptedServices services;
    win32::ApplicationOptions options;
    options.Services = &services;
    options.Dpi = argc > 2 ? _wtoi(argv[2]) : 96;
    shotDpi = options.Dpi;
    options.OwnFolder = MakeInstallation();
    win32::Application application(options);
    services.Pump = [&] { win32::PumpPendingMessages([&](MSG& m) { application.Dispatch(m); }); };
    const std::string track = win32::testing::SamplePath("Sample Coaster.nltrack");
    const std::string element = win32::testing::SamplePath("Sample Element.nlelem");
    if (!application.Start({track}, SW_SHOWNORMAL)) {
        std::fprintf(stderr, "screenshots: no window\n");
        return 1;
    }
    HWND window = application.Window().Handle();
    SetWindowPos(window, HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE);
    auto dispatch = [&](MSG& m) { application.Dispatch(m); };
    int failures = 0;
    std::string masks;
    for (int page = 0; page < app::kPageCount; ++page) {
        const bool wantElement = app::PageOf(page).DocumentKind == app::kElementDocument;
        const bool haveElement = application.Session().Doc().DocumentKind == app::kElementDocument;
        if (wantElement != haveElement) {
            application.Session().OpenDocument(wantElement ? element : track);
        }
        application.Session().ShowTab(page);
        win32::Settle(dispatch, 300);
        RedrawWindow(window, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME | RDW_UPDATENOW);
        win32::Settle(dispatch, 300);
        const std::string name = std::string("win32_") + kPageNames[page] + ".png";
        const std::string file = out + "\\" + name;
        ListArtwork(window, name, masks);
        if (!win32::WritePng(CaptureVisible(window), file)) {
            std::fprintf(stderr, "screenshots: cannot write %s\n", file.c_str());
            ++failures;
        }
    }
    auto capture = [&](HWND shown, const char* name) {
        RedrawWindow(shown, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME | RDW_UPDATENOW);
        win32::Settle(dispatch, 300);
        const std::string file = out + "\\" + name;
        ListArtwork(shown, name, masks);
        if (!win32::WritePng(CaptureVisible(shown), file)) {
            std::fprintf(stderr, "screenshots: cannot write %s\n", file.c_str());
            ++failures;
        }
    };
    // A feedback line: tunnels toggled on the Tunnel Test page.
    application.Session().OpenDocument(track);
    application.Session().ShowTab(app::PageId::TunnelTest);
    application.Session().Press(app::FindControl("btnTTunnel_0"));
    win32::Settle(dispatch, 300);
    capture(window, "win32_feedback.png");
    // The Edit menu (Alt+E), open under the menu bar, naming the action it takes back.
    menuShot.Window = window;
    menuShot.File = out + "\\win32_edit_menu.png";
    ListArtwork(window, "win32_edit_menu.png", masks);
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, TakeMenuShot);
    PostMessageW(window, WM_SYSKEYDOWN, 'E', 0x20120001);
    win32::Settle(dispatch, 800);
    KillTimer(nullptr, timer);
    if (!menuShot.Written) {
        std::fprintf(stderr, "screenshots: no Edit menu picture\n");
        ++failures;
    }
    // The large view.
    application.Session().RequestLargeView();
    win32::Settle(dispatch, 300);
    if (win32::LargeViewWindow* large = application.Window().LargeView()) {
        SetWindowPos(large->Handle(), HWND_TOP, 40, 40, 760, 560, 0);
        win32::Settle(dispatch, 300);
        capture(large->Handle(), "win32_large_view.png");
        // Coloured by speed, with its legend.
        application.Session().ChooseTrackColours(1);
        large->FinishColours();
        win32::Settle(dispatch, 300);
        capture(large->Handle(), "win32_large_view_speed.png");
        application.Session().ChooseTrackColours(0);
        win32::Settle(dispatch, 100);
        // Its caption names the document.
        RECT frame{};
        GetWindowRect(large->Handle(), &frame);
        masks += "win32_large_view.png title:caption 0 0 " +
                 std::to_string(frame.right - frame.left) + " " +
                 std::to_string(GetSystemMetrics(SM_CYCAPTION) + 4) + "\n";
    } else {
        std::fprintf(stderr, "screenshots: no large view\n");
        ++failures;
    }
    // The Ride Analysis window, its cursor a third along the track.
    application.Session().RequestRideAnalysis();
    win32::Settle(dispatch, 300);
    if (win32::RideAnalysisWindow* ride = application.Window().RideAnalysis()) {
        SetWindowPos(ride->Handle(), HWND_TOP, 20, 20, 1100, 760, 0);
        ride->FinishAnalysis();
        win32::Settle(dispatch, 300);
        const RECT graph = ride->GraphRect();
        const analysis::GraphRect& panel = ride->Model().Layout().Panels[analysis::kVerticalPanel];
        ride->MouseAt(graph.left + panel.Left + panel.Width / 3, graph.top + panel.Top + 10);
        win32::Settle(dispatch, 300);
        capture(ride->Handle(), "win32_ride_analysis.png");
        RECT frame{};
        GetWindowRect(ride->Handle(), &frame);
        masks += "win32_ride_analysis.png title:caption 0 0 " +
                 std::to_string(frame.right - frame.left) + " " +
                 std::to_string(GetSystemMetrics(SM_CYCAPTION) + 4) + "\n";
        // Its Settings... form.
        formShot.File = out + "\\win32_ride_settings.png";
        app::FormRequest form = app::RideSettingsForm(application.Session().AnalysisSettings());
        const UINT_PTR formTimer = SetTimer(nullptr, 0, 50, TakeFormShot);
        win32::AskForm(ride->Handle(), form);
        KillTimer(nullptr, formTimer);
        if (!formShot.Written) {
            std::fprintf(stderr, "screenshots: no settings form picture\n");
            ++failures;
        }
    } else {
        std::fprintf(stderr, "screenshots: no ride analysis window\n");
        ++failures;
    }
    // The window maximised over the screen's work area: the pages, the previews and the
    // controls below them follow it.
    if (win32::LargeViewWindow* large = application.Window().LargeView()) {
        ShowWindow(large->Handle(), SW_HIDE);
    }
    if (win32::RideAnalysisWindow* ride = application.Window().RideAnalysis()) {
        ShowWindow(ride->Handle(), SW_HIDE);
    }
    // The tunnels taken back, so that opening the element asks nothing.
    while (application.Session().Undo()) {
    }
    ShowWindow(window, SW_MAXIMIZE);
    win32::Settle(dispatch, 300);
    struct Maximised {
        app::PageId Page;
        const char* Name;
    };
    const Maximised maximised[] = {
        {app::PageId::Start, "win32_maximised_start.png"},
        {app::PageId::Overview, "win32_maximised_overview.png"},
        {app::PageId::Move, "win32_maximised_move.png"},
        {app::PageId::ElementRotate, "win32_maximised_element_rotate.png"},
        {app::PageId::Mirror, "win32_maximised_mirror.png"}};
    for (const Maximised& shot : maximised) {
        const bool wantElement =
            app::PageOf(app::PageIndex(shot.Page)).DocumentKind == app::kElementDocument;
        const bool haveElement = application.Session().Doc().DocumentKind == app::kElementDocument;
        if (wantElement != haveElement) {
            application.Session().OpenDocument(wantElement ? element : track);
        }
        application.Session().ShowTab(shot.Page);
        win32::Settle(dispatch, 300);
        capture(window, shot.Name);
    }
    // The previews framing the whole track (View > Fit Previews).
    application.Session().SetPreviewsFit(true);
    win32::Settle(dispatch, 300);
    capture(window, "win32_maximised_mirror_fit.png");
    application.Session().SetPreviewsFit(false);
    for (const std::string& question : services.Unexpected) {
        std::fprintf(stderr, "screenshots: unanswered: %s\n", question.c_str());
    }
    DestroyWindow(window);
    std::ofstream(out + "\\masks.txt", std::ios::binary) << masks;
    return failures == 0 ? 0 : 1;
}
