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
#include "win32/text_dialog.h"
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

// The form: its captions, a check box that turns its text box on, the texts typed read back on
// OK, and Cancel leaving the fields as they were.
TEST(Win32Services, AFormShowsItsFieldsAndReadsThemBack) {
    Win32Services services = MakeServices();
    for (const bool cancel : {false, true}) {
        app::FormRequest request;
        request.Title = "Ride Analysis Settings";
        request.Fields = {{"&Constant speed (m/s):", "20", true, false}, {"Ste&p (m):", "0.1"}};
        std::wstring caption;
        std::atomic<bool> greyed{false}, enabled{false};
        std::thread user([&] {
            HWND dialog = WaitForDialog(L"Ride Analysis Settings");
            if (dialog == nullptr) return;
            wchar_t text[256] = {};
            GetDlgItemTextW(dialog, kFormCheckId + 1, text, 256);
            caption = text;
            HWND speed = GetDlgItem(dialog, kFormEditId);
            greyed = !IsWindowEnabled(speed);
            // A click on the box, as the user makes it.
            SendMessageW(GetDlgItem(dialog, kFormCheckId), BM_CLICK, 0, 0);
            enabled = IsWindowEnabled(speed) != FALSE;
            SetWindowTextW(speed, L"12.5");
            SetDlgItemTextW(dialog, kFormEditId + 1, L"0.5");
            PostMessageW(dialog, WM_COMMAND, cancel ? IDCANCEL : IDOK, 0);
        });
        const bool confirmed = services.AskForm(request);
        user.join();
        EXPECT_EQ(caption, L"Ste&p (m):");
        EXPECT_TRUE(greyed);
        EXPECT_TRUE(enabled);
        EXPECT_EQ(confirmed, !cancel);
        EXPECT_EQ(request.Fields[0].Checked, !cancel);
        EXPECT_EQ(request.Fields[0].Text, cancel ? "20" : "12.5");
        EXPECT_EQ(request.Fields[1].Text, cancel ? "0.1" : "0.5");
    }
}

// The list of installations: its rows as the user sees them, the one picked, and Cancel.
TEST(Win32Services, AListShowsItsRowsAndReturnsTheOnePicked) {
    Win32Services services = MakeServices();
    app::ChoiceRequest request;
    request.Title = "NoLimits Installations";
    request.Text = "Which one?";
    request.Columns = {"Folder"};
    request.Rows = {{"C:\\Games\\NoLimits\\"}, {"D:\\NL\\"}, {"Locate NoLimits Simulator..."}};
    for (const bool cancel : {false, true}) {
        std::atomic<int> count{-1};
        std::wstring second;
        std::thread user([&] {
            HWND dialog = WaitForDialog(L"NoLimits Installations");
            if (dialog == nullptr) return;
            HWND list = GetDlgItem(dialog, 102);
            count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
            wchar_t text[256] = {};
            SendMessageW(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
            second = text;
            SendMessageW(list, LB_SETCURSEL, 1, 0);
            PostMessageW(dialog, WM_COMMAND, cancel ? IDCANCEL : IDOK, 0);
        });
        const int row = services.ChooseFromList(request);
        user.join();
        EXPECT_EQ(count, 3);
        EXPECT_EQ(second, L"D:\\NL\\");
        EXPECT_EQ(row, cancel ? -1 : 1);
    }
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

TEST(Win32Services, ALongPathBreaksAfterItsSeparators) {
    const std::wstring path =
        L"C:\\Users\\builder\\Documents\\NoLimits\\Coasters\\Work in progress\\"
        L"Family coasters for the summer park\\Wooden\\A very long track name indeed.nltrack";
    const std::wstring wrapped = WrapLongLines(path + L"\nThe file ends too early.", 40);
    std::wstring joined;
    std::size_t lines = 0;
    std::size_t from = 0;
    while (from <= wrapped.size()) {
        std::size_t end = wrapped.find(L'\n', from);
        if (end == std::wstring::npos) end = wrapped.size();
        std::wstring line = wrapped.substr(from, end - from);
        if (!line.empty() && line.back() == L'\r') {
            line.pop_back();
            // A break falls after a separator or a space.
            ASSERT_FALSE(line.empty());
            EXPECT_TRUE(line.back() == L'\\' || line.back() == L' ') << Narrow(line);
        } else if (end != wrapped.size()) {
            line += L'\n';  // the detail's own line end
        }
        EXPECT_LE(line.size(), 41u) << Narrow(line);
        joined += line;
        ++lines;
        if (end == wrapped.size()) break;
        from = end + 1;
    }
    EXPECT_EQ(joined, path + L"\nThe file ends too early.");
    EXPECT_GE(lines, 5u);
    // Short lines and a word longer than the width (cut where it must be) keep every character.
    EXPECT_EQ(WrapLongLines(L"short\nlines", 40), L"short\nlines");
    EXPECT_EQ(WrapLongLines(L"abcdefghij", 4), L"abcd\r\nefgh\r\nij");
}

TEST(Win32Services, AnErrorBoxShowsALongPathBrokenAfterItsSeparators) {
    Win32Services services = MakeServices();
    std::wstring seen;
    RECT box{};
    std::atomic<bool> found{false};
    std::thread user([&] {
        if (HWND window = WaitForDialog(L"Open Failed")) {
            seen = StaticTextOf(window);
            GetWindowRect(window, &box);
            found = true;
            PostMessageW(window, WM_COMMAND, IDOK, 0);
        }
    });
    std::string path = "C:\\";
    for (int i = 0; i < 12; ++i) path += "A rather long folder name " + std::to_string(i) + "\\";
    path += "Coaster.nltrack";
    app::MessageRequest request;
    request.Title = "Open Failed";
    request.Text = "The file could not be opened.";
    request.Detail = path + "\nThe file ends too early.";
    request.Icon = app::MessageIcon::Exclamation;
    services.ShowMessage(request);
    user.join();
    ASSERT_TRUE(found);
    EXPECT_NE(seen.find(L"Coaster.nltrack"), std::wstring::npos) << Narrow(seen);
    EXPECT_NE(seen.find(L"The file ends too early."), std::wstring::npos) << Narrow(seen);
    // The box is given the path in lines broken after its separators (Wine would cut the path
    // anywhere at its own width), and stays a few hundred pixels wide.
    EXPECT_NE(seen.find(L"\\\r\n"), std::wstring::npos) << Narrow(seen);
    EXPECT_LT(box.right - box.left, 800) << "box width";
    EXPECT_GT(box.right - box.left, 200) << "box width";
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
