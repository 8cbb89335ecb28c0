// The Win32 services themselves: real message boxes and common file dialogs, answered by a
// helper thread that finds them on the screen and presses their buttons as a user would.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/win32/window_fixture.h"
#include "win32/wide_text.h"
#include "win32/win32_services.h"

namespace railkit::win32::testing {
namespace {

// A dialog box of this process with the given caption, or null.
HWND FindDialog(const std::wstring& caption, HWND except = nullptr) {
    struct Search {
        const std::wstring* Caption;
        HWND Except;
        HWND Found;
    } search{&caption, except, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            wchar_t name[16] = {};
            GetClassNameW(window, name, 16);
            wchar_t title[256] = {};
            GetWindowTextW(window, title, 256);
            if (process == GetCurrentProcessId() && window != s->Except &&
                lstrcmpW(name, L"#32770") == 0 && *s->Caption == title && IsWindowVisible(window)) {
                s->Found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// Waits up to 20 s for the dialog.
HWND WaitForDialog(const std::wstring& caption, HWND except = nullptr) {
    for (int i = 0; i < 1000; ++i) {
        if (HWND found = FindDialog(caption, except)) return found;
        Sleep(20);
    }
    return nullptr;
}

std::wstring StaticTextOf(HWND dialog) {
    std::wstring all;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[16] = {};
        GetClassNameW(child, name, 16);
        if (lstrcmpiW(name, L"Static") == 0) {
            wchar_t text[512] = {};
            GetWindowTextW(child, text, 512);
            all += text;
        }
    }
    return all;
}

Win32Services MakeServices() {
    return Win32Services([](MSG& message) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    });
}

TEST(Win32Services, AMessageBoxShowsTheQuestionAndReturnsTheButtonPressed) {
    Win32Services services = MakeServices();
    std::wstring seen;
    std::atomic<bool> found{false};
    std::thread user([&] {
        if (HWND box = WaitForDialog(L"Unsaved Changes")) {
            seen = StaticTextOf(box);
            found = true;
            PostMessageW(box, WM_COMMAND, IDNO, 0);
        }
    });
    app::MessageRequest request;
    request.Title = "Unsaved Changes";
    request.Text = "There are unsaved changes to the file.\r\nSave changes?";
    request.Icon = app::MessageIcon::Question;
    request.Buttons = app::MessageButtons::YesNoCancel;
    const app::MessageAnswer answer = services.ShowMessage(request);
    user.join();
    ASSERT_TRUE(found);
    EXPECT_EQ(answer, app::MessageAnswer::No);
    EXPECT_NE(seen.find(L"Save changes?"), std::wstring::npos) << Narrow(seen);
    EXPECT_EQ(MessageBoxStyle(request),
              static_cast<UINT>(MB_ICONQUESTION | MB_YESNOCANCEL | MB_TASKMODAL));
}

TEST(Win32Services, SaveAsOverAnExistingFileAsksFirst) {
    TempFolder folder(L"railkit-dialogs");
    const std::filesystem::path existing = folder.Path() / L"Café – € Кольцо.nltrack";
    std::ofstream(existing).put('x');
    Win32Services services = MakeServices();
    std::atomic<bool> asked{false};
    std::thread user([&] {
        HWND dialog = WaitForDialog(L"Save NoLimits Track File...");
        if (dialog == nullptr) return;
        // The file name box: edt1 in the classic layout, cmb13 in the explorer one.
        SetDlgItemTextW(dialog, 0x480, existing.wstring().c_str());
        SetDlgItemTextW(dialog, 0x47C, existing.wstring().c_str());
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        // The overwrite question, a message box owned by the dialog, under its title.
        if (HWND question = WaitForDialog(L"Save NoLimits Track File...", dialog)) {
            asked = true;
            PostMessageW(question, WM_COMMAND, IDYES, 0);
        }
    });
    app::FileDialogRequest request;
    request.Save = true;
    request.Title = "Save NoLimits Track File...";
    request.Filters = {{"NoLimits Tracks (*.nltrack)", "*.nltrack"}};
    request.FilterIndex = 1;
    request.DefaultExt = "nltrack";
    request.Flags = app::SaveDialogFlags(true, 0);
    const bool confirmed = services.RunFileDialog(request);
    user.join();
    EXPECT_TRUE(asked) << "no overwrite question";
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(std::filesystem::path(Widen(request.FileName)), existing);
    EXPECT_EQ(request.FileTitle, "Café – € Кольцо.nltrack");
    EXPECT_EQ(request.FilterIndex, 1);
}

TEST(Win32Services, ACancelledOpenDialogGivesNoName) {
    Win32Services services = MakeServices();
    std::thread user([&] {
        if (HWND dialog = WaitForDialog(L"Open NoLimits File...")) {
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        }
    });
    app::FileDialogRequest request;
    request.Title = "Open NoLimits File...";
    request.Filters = app::ConvertFilter(
        "NoLimits Files (*.nltrack;*.nlelem)|*.nltrack;*.nlelem|NoLimits Tracks "
        "(*.nltrack)|*.nltrack");
    request.FileName = "";
    request.Flags = app::OpenDialogFlags(true, false, true, 0);
    EXPECT_FALSE(services.RunFileDialog(request));
    user.join();
    using namespace std::string_literals;
    EXPECT_EQ(FilterText(request.Filters),
              L"NoLimits Files (*.nltrack;*.nlelem)\0*.nltrack;*.nlelem\0"
              L"NoLimits Tracks (*.nltrack)\0*.nltrack\0\0"s);
}

}  // namespace
}  // namespace railkit::win32::testing
