#include "tests/win32/window_fixture.h"

#include <fstream>
#include <iterator>

#include "win32/capture.h"
#include "win32/wide_text.h"

namespace railkit::win32::testing {

TempFolder::TempFolder(const std::wstring& name) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    path_ = std::filesystem::path(temp) / (name + L"-" + std::to_wstring(GetCurrentProcessId()) +
                                           L"-" + std::to_wstring(GetTickCount()));
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    std::filesystem::create_directories(path_, ignored);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Utf8() const { return Narrow(path_.wstring()) + "\\"; }

std::string TempFolder::File(const std::wstring& name) const {
    return Narrow((path_ / name).wstring());
}

std::vector<std::uint8_t> ReadBytes(const std::string& utf8Path) {
    std::ifstream in(std::filesystem::path(Widen(utf8Path)), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int RunProgram(const std::wstring& commandLine, std::string* out) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
        return -1;
    }
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = writeEnd;
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process{};
    std::wstring line = commandLine;
    const BOOL started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW, nullptr, nullptr, &start, &process);
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        return -1;
    }
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        text.append(buffer, got);
    }
    CloseHandle(readEnd);
    WaitForSingleObject(process.hProcess, 120000);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (out != nullptr) {
        *out = std::move(text);
    }
    return static_cast<int>(code);
}

std::wstring CliPath() { return Widen(WindowsForm(RAILKIT_CLI_PATH)); }

WindowTest::WindowTest() : folder_(L"railkit-win32-test") {
    services_.Pump = [this] {
        if (application_) {
            PumpPendingMessages([this](MSG& m) { application_->Dispatch(m); });
        }
    };
}

WindowTest::~WindowTest() {
    application_.reset();
    // The closed window posted WM_QUIT: take it (and anything else left) off this thread's
    // queue, or the next modal loop of the program would end at once.
    MSG left;
    while (PeekMessageW(&left, nullptr, 0, 0, PM_REMOVE)) {
    }
    EXPECT_TRUE(services_.Unexpected.empty())
        << "unanswered: " << (services_.Unexpected.empty() ? "" : services_.Unexpected.front());
}

void WindowTest::Start(const std::vector<std::string>& arguments, int dpi,
                       const std::string& ownFolder) {
    std::string own = ownFolder;
    if (own.empty()) {
        std::filesystem::create_directories(folder_.Path() / L"NoLimits" / L"Environments");
        std::ofstream(folder_.Path() / L"NoLimits" / L"NoLimitsSimulator.exe").put('\0');
        own = folder_.File(L"NoLimits") + "\\";
    }
    ApplicationOptions options;
    options.Services = &services_;
    options.Dpi = dpi;
    options.Registry = systemRegistry_ ? nullptr : &registry_;
    options.OwnFolder = own;
    options.Settings = &settings_;
    options.SearchInstallations = search_;
    application_ = std::make_unique<Application>(options);
    ASSERT_TRUE(application_->Start(arguments, SW_SHOWNOACTIVATE));
    Settle();
}

void WindowTest::Settle(int milliseconds) {
    win32::Settle([this](MSG& m) { application_->Dispatch(m); }, milliseconds);
}

HWND WindowTest::Find(const std::string& name) const {
    HWND window = application_->Window().Find(name);
    EXPECT_NE(window, nullptr) << "no control named " << name;
    return window;
}

void WindowTest::Click(const std::string& name) {
    HWND control = Find(name);
    if (control == nullptr) return;
    wchar_t className[32] = {};
    GetClassNameW(control, className, 32);
    if (lstrcmpiW(className, L"STATIC") == 0) {
        SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    } else {
        SendMessageW(control, BM_CLICK, 0, 0);
    }
    Settle();
}

void WindowTest::Choose(const std::string& menuName) {
    const int row = app::FindMenuRow(menuName);
    ASSERT_GE(row, 0) << menuName;
    SendMessageW(Main(), WM_COMMAND, MAKEWPARAM(MainWindow::MenuId(row), 0), 0);
    Settle();
}

void WindowTest::Scroll(const std::string& name, int value) {
    HWND bar = Find(name);
    if (bar == nullptr) return;
    SendMessageW(GetParent(bar), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, value),
                 reinterpret_cast<LPARAM>(bar));
    SendMessageW(GetParent(bar), WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0),
                 reinterpret_cast<LPARAM>(bar));
    Settle();
}

void WindowTest::Type(const std::string& name, const std::string& text) {
    HWND box = Find(name);
    if (box == nullptr) return;
    const std::wstring wide = Widen(text);
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    Settle();
}

void WindowTest::PressEnterIn(const std::string& name) {
    HWND box = Find(name);
    if (box == nullptr) return;
    SetFocus(box);
    // The loop hands the key to the dialog navigation, which reports Enter as IDOK.
    MSG key{box, WM_KEYDOWN, VK_RETURN, 0x001C0001, GetTickCount(), {0, 0}};
    application_->Dispatch(key);
    Settle();
}

std::string WindowTest::Text(const std::string& name) const {
    HWND control = Find(name);
    if (control == nullptr) return {};
    const int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), length + 1)));
    return Narrow(text);
}

std::string WindowTest::Title() const { return Text("frmMain"); }

bool WindowTest::Enabled(const std::string& name) const {
    HWND control = Find(name);
    return control != nullptr && IsWindowEnabled(control);
}

bool WindowTest::Shown(const std::string& name) const {
    HWND control = Find(name);
    return control != nullptr && (GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

bool WindowTest::MenuEnabled(const std::string& menuName) const {
    const int row = app::FindMenuRow(menuName);
    EXPECT_GE(row, 0) << menuName;
    const auto rows = app::MenuLayout();
    HMENU menu = application_->Window().Menu();
    if (rows[static_cast<std::size_t>(row)].Kind == app::MenuKind::Menu) {
        // Menus are found by their item data, which is their row.
        std::vector<HMENU> pending{menu};
        while (!pending.empty()) {
            HMENU m = pending.back();
            pending.pop_back();
            for (int i = 0; i < GetMenuItemCount(m); ++i) {
                MENUITEMINFOW info{};
                info.cbSize = sizeof info;
                info.fMask = MIIM_DATA | MIIM_SUBMENU | MIIM_STATE;
                GetMenuItemInfoW(m, static_cast<UINT>(i), TRUE, &info);
                if (static_cast<int>(info.dwItemData) == row && info.hSubMenu != nullptr) {
                    return (info.fState & MFS_GRAYED) == 0;
                }
                if (info.hSubMenu != nullptr) pending.push_back(info.hSubMenu);
            }
        }
        ADD_FAILURE() << "menu " << menuName << " not in the bar";
        return false;
    }
    const UINT state = GetMenuState(menu, static_cast<UINT>(MainWindow::MenuId(row)), MF_BYCOMMAND);
    EXPECT_NE(state, static_cast<UINT>(-1)) << menuName;
    return (state & MF_GRAYED) == 0;
}

RECT WindowTest::PlaceInParent(HWND control) const {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace railkit::win32::testing
