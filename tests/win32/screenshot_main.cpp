// railkit-win32-screenshots OUTDIR [DPI]: shows every page of the Win32 window with the samples
// loaded and writes each as OUTDIR\win32_<page>.png (scripts/screenshot-windows runs it under
// Wine on Xvfb).
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/layout.h"
#include "app/page_registry.h"
#include "tests/win32/scripted_services.h"
#include "tests/win32/test_paths.h"
#include "win32/application.h"
#include "win32/capture.h"
#include "win32/dpi.h"
#include "win32/large_view.h"
#include "win32/wide_text.h"

namespace {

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
    std::filesystem::remove_all(root, ignored);
    std::filesystem::create_directories(root / L"Environments" / L"Forest", ignored);
    std::ofstream(root / L"NoLimitsSimulator.exe").put('\0');
    std::ofstream(root / L"Environments" / L"Forest.env", std::ios::binary)
        << "sky.texture.path = Environments\\Forest\\sky.bmp\r\n";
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
MenuShot menuShot;

void CALLBACK TakeMenuShot(HWND, UINT, UINT_PTR, DWORD) {
    ++menuShot.Ticks;
    if (menuShot.Ticks == 8 && !menuShot.Written) {
        menuShot.Written =
            railkit::win32::WritePng(railkit::win32::CaptureWindow(menuShot.Window), menuShot.File);
    }
    if (menuShot.Ticks >= 8) PostMessageW(menuShot.Window, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    if (menuShot.Ticks > 40) EndMenu();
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
        const std::string file = out + "\\win32_" + kPageNames[page] + ".png";
        if (!win32::WritePng(win32::CaptureWindow(window), file)) {
            std::fprintf(stderr, "screenshots: cannot write %s\n", file.c_str());
            ++failures;
        }
    }
    auto capture = [&](HWND shown, const char* name) {
        RedrawWindow(shown, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME | RDW_UPDATENOW);
        win32::Settle(dispatch, 300);
        const std::string file = out + "\\" + name;
        if (!win32::WritePng(win32::CaptureWindow(shown), file)) {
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
    } else {
        std::fprintf(stderr, "screenshots: no large view\n");
        ++failures;
    }
    for (const std::string& question : services.Unexpected) {
        std::fprintf(stderr, "screenshots: unanswered: %s\n", question.c_str());
    }
    DestroyWindow(window);
    return failures == 0 ? 0 : 1;
}
