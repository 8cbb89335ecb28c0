// NoLimitsRailkit.exe as a user starts it: a double-clicked track arrives as one quoted path on
// its command line and the window opens with the file in its title. Runs the program of this
// build, or the unpacked download named by RAILKIT_PACKAGED_EXE.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tests/win32/window_fixture.h"
#include "win32/main_window.h"
#include "win32/wide_text.h"

namespace railkit::win32::testing {
namespace {

struct Search {
    DWORD Process = 0;
    const wchar_t* Class = nullptr;
    HWND Found = nullptr;
};

HWND FindWindowOf(DWORD process, const wchar_t* className) {
    Search search{process, className, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if (owner == s->Process && lstrcmpW(name, s->Class) == 0 && IsWindowVisible(window)) {
                s->Found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

std::wstring TitleOf(HWND window) {
    wchar_t title[512] = {};
    GetWindowTextW(window, title, 512);
    return title;
}

TEST(Win32Program, OpensTheTrackNamedOnItsCommandLine) {
    const char* packaged = std::getenv("RAILKIT_PACKAGED_EXE");
    const std::wstring exe = Widen(packaged != nullptr ? packaged : WindowsForm(RAILKIT_EXE_PATH));
    TempFolder folder(L"railkit-program");
    const std::filesystem::path track = folder.Path() / L"Café – € Loop.nltrack";
    std::filesystem::copy_file(std::filesystem::path(Widen(SamplePath("Sample Coaster.nltrack"))),
                               track);

    std::wstring line = L"\"" + exe + L"\" \"" + track.wstring() + L"\"";
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &start, &process))
        << Narrow(exe);
    HWND window = nullptr;
    bool asked = false;
    const auto deadline = started + std::chrono::seconds(60);
    while (window == nullptr && std::chrono::steady_clock::now() < deadline) {
        // Started outside an installation with no registry entry it asks for the folder first: a
        // real message box, answered No.
        if (HWND question = FindWindowOf(process.dwProcessId, L"#32770")) {
            if (TitleOf(question) == L"Unknown NoLimits Path") {
                asked = true;
                PostMessageW(question, WM_COMMAND, IDNO, 0);
            }
        }
        window = FindWindowOf(process.dwProcessId, kMainClass);
        if (window != nullptr && TitleOf(window).rfind(L"NoLimits Rail-Kit: ", 0) != 0) {
            window = nullptr;  // not yet past the start-up
        }
        Sleep(20);
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - started)
                             .count();
    ASSERT_NE(window, nullptr) << "no window within 60 s";
    EXPECT_EQ(TitleOf(window), L"NoLimits Rail-Kit: Café – € Loop.nltrack");
    std::printf("start-up to the titled window: %lld ms%s\n", static_cast<long long>(elapsed),
                asked ? " (answering the installation question)" : "");
    ::testing::Test::RecordProperty("StartupMilliseconds", static_cast<int>(elapsed));

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 30000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    EXPECT_EQ(code, 0u);
    if (code == STILL_ACTIVE) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

}  // namespace
}  // namespace railkit::win32::testing
