// The Win32 bindings of the shortcuts, the Edit menu, the recent files, dropped files and the
// large view. The behaviour behind them is tested in tests/app.
#include <gtest/gtest.h>
#include <windows.h>

// After windows.h, which it needs.
#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <filesystem>
#include <thread>

#include "app/layout.h"
#include "tests/win32/window_fixture.h"
#include "win32/registry_settings.h"
#include "win32/wide_text.h"

namespace railkit::win32::testing {
namespace {

const std::string kTrack = SamplePath("Sample Coaster.nltrack");

class WindowExtrasTest : public WindowTest {
  protected:
    // The caption of a menu entry as the menu shows it, "" when the menu does not hold it.
    std::string MenuCaption(const std::string& name) {
        const int id = MainWindow::MenuId(app::FindMenuRow(name));
        wchar_t text[512] = {};
        if (GetMenuStringW(GetMenu(Main()), static_cast<UINT>(id), text, 512, MF_BYCOMMAND) == 0) {
            return {};
        }
        return Narrow(text);
    }
    // A key pressed with Ctrl (and Shift), through the window's message handling.
    void PressWithCtrl(WORD key, bool shift = false) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = 0x80;
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        MSG message{Main(), WM_KEYDOWN, key, 1, 0, {}};
        Window().Dispatch(message);
        keys[VK_CONTROL] = 0;
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
        Settle();
    }
};

// What the window's menu loop did, seen from the main window's own messages.
struct MenuWatch {
    bool Entered = false;
    HMENU Popup = nullptr;
    HWND Window = nullptr;
    int Ticks = 0;
};
MenuWatch watch;

LRESULT CALLBACK WatchMenus(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) {
    if (message == WM_ENTERMENULOOP) watch.Entered = true;
    if (message == WM_INITMENUPOPUP && watch.Popup == nullptr && HIWORD(l) == 0) {
        watch.Popup = reinterpret_cast<HMENU>(w);
    }
    return DefSubclassProc(window, message, w, l);
}

// Inside the menu loop: Escape until it ends (a popup first, then the bar), EndMenu at last.
void CALLBACK LeaveMenus(HWND, UINT, UINT_PTR, DWORD) {
    ++watch.Ticks;
    PostMessageW(watch.Window, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    if (watch.Ticks > 40) EndMenu();
}

TEST_F(WindowExtrasTest, AltFOpensTheFileMenuAndF10ReachesTheMenuBar) {
    Start();
    HMENU bar = GetMenu(Main());
    ASSERT_NE(bar, nullptr);
    // The menu bar's entries carry their access keys; File is the first, on F.
    wchar_t text[64] = {};
    ASSERT_GT(GetMenuStringW(bar, 0, text, 64, MF_BYPOSITION), 0);
    EXPECT_EQ(std::wstring(text), L"&File");
    watch = MenuWatch{};
    watch.Window = Main();
    ASSERT_TRUE(SetWindowSubclass(Main(), WatchMenus, 7, 0));
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, LeaveMenus);

    // F10: down and up, as the keyboard sends them.
    MSG down{Main(), WM_SYSKEYDOWN, VK_F10, 0x00440001, GetTickCount(), {0, 0}};
    Window().Dispatch(down);
    MSG up{Main(), WM_SYSKEYUP, VK_F10, static_cast<LPARAM>(0xC0440001u), GetTickCount(), {0, 0}};
    Window().Dispatch(up);
    Settle(100);
    EXPECT_TRUE(watch.Entered) << "F10 did not reach the menu bar";

    // Alt+F: the File menu opens.
    watch.Entered = false;
    watch.Popup = nullptr;
    watch.Ticks = 0;
    MSG altF{Main(), WM_SYSKEYDOWN, 'F', 0x20210001, GetTickCount(), {0, 0}};
    Window().Dispatch(altF);
    Settle(100);
    EXPECT_TRUE(watch.Entered);
    EXPECT_EQ(watch.Popup, GetSubMenu(bar, 0)) << "Alt+F did not open the File menu";

    KillTimer(nullptr, timer);
    RemoveWindowSubclass(Main(), WatchMenus, 7);
}

TEST_F(WindowExtrasTest, CtrlZUndoesAndTheEditMenuNamesTheAction) {
    Start({kTrack});
    EXPECT_EQ(MenuCaption("mnuEditUndo"), "&Undo\tCtrl+Z");
    EXPECT_EQ(MenuCaption("mnuSave"), "&Save\tCtrl+S");
    EXPECT_EQ(MenuCaption("mnuEditRedo"), "&Redo\tCtrl+Y");
    Click("lblTrackTools_5");
    Click("btnTMirror_0");
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: Sample Coaster.nltrack*");
    EXPECT_EQ(MenuCaption("mnuEditUndo"), "&Undo Mirror\tCtrl+Z");
    EXPECT_EQ(Text("lblFeedback"), "Mirrored north to south.");
    EXPECT_TRUE(MenuEnabled("mnuEditUndo"));

    PressWithCtrl('Z');
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: Sample Coaster.nltrack");
    EXPECT_EQ(MenuCaption("mnuEditRedo"), "&Redo Mirror\tCtrl+Y");
    PressWithCtrl('Z', true);  // Ctrl+Shift+Z redoes
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: Sample Coaster.nltrack*");
}

TEST_F(WindowExtrasTest, RecentFilesAppearInTheFileMenu) {
    Start();
    EXPECT_EQ(MenuCaption("mnuRecent_0"), "");
    Session().OpenDocument(kTrack);
    Settle();
    EXPECT_EQ(MenuCaption("mnuRecent_0"), "&1 " + kTrack);
    EXPECT_EQ(MenuCaption("mnuRecent_1"), "");
    EXPECT_TRUE(MenuEnabled("mnuSave"));
}

TEST_F(WindowExtrasTest, ADroppedTrackOpens) {
    Start();
    const std::wstring path = Widen(kTrack);
    // A drop as Explorer sends it: DROPFILES, then the names, each ended by a zero, and a zero.
    const std::size_t bytes = sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GHND, bytes);
    ASSERT_NE(memory, nullptr);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    auto* names = reinterpret_cast<wchar_t*>(reinterpret_cast<BYTE*>(drop) + sizeof(DROPFILES));
    std::copy(path.begin(), path.end(), names);
    GlobalUnlock(memory);
    SendMessageW(Main(), WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
    Settle();
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: Sample Coaster.nltrack");
}

TEST_F(WindowExtrasTest, TheLargeViewOpensZoomsAndExports) {
    Start({kTrack});
    EXPECT_EQ(Window().LargeView(), nullptr);
    Choose("mnuViewLarge");
    Settle();
    LargeViewWindow* large = Window().LargeView();
    ASSERT_NE(large, nullptr);
    EXPECT_TRUE(IsWindowVisible(large->Handle()));
    EXPECT_GT(large->Views().Plan.Width, 220);
    const double scale = large->Views().Plan.Scale;
    large->ZoomAt(100, 200, 2.0);
    EXPECT_NEAR(large->Views().Plan.Scale, 2.0 * scale, 1e-9);
    large->Fit();
    EXPECT_NEAR(large->Views().Plan.Scale, scale, 1e-9);
    const std::string svg = folder_.File(L"view.svg");
    EXPECT_TRUE(large->ExportTo(svg));
    EXPECT_TRUE(std::filesystem::file_size(std::filesystem::path(Widen(svg))) > 1000);
    // It follows the document: closing only hides it.
    SendMessageW(large->Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(large->Handle()));
}

TEST_F(WindowExtrasTest, DoubleClickingAPreviewOpensTheLargeView) {
    Start({kTrack});
    Click("lblTrackTools_2");  // a page with the previews
    HWND preview = Find("pbView_0");
    ASSERT_NE(preview, nullptr);
    SendMessageW(preview, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 10));
    Settle();
    ASSERT_NE(Window().LargeView(), nullptr);
    EXPECT_TRUE(IsWindowVisible(Window().LargeView()->Handle()));
}

TEST_F(WindowExtrasTest, EnterOnAnAmountBarAsksForAnExactAmount) {
    Start({kTrack});
    Click("lblTrackTools_2");
    std::string askedPrompt, shownAmount;
    Window().SetTextAsker([&](const std::string&, const std::string& prompt,
                              const std::string& initial) -> std::optional<std::string> {
        askedPrompt = prompt;
        shownAmount = initial;
        return std::string("3.75");
    });
    MSG enter{Find("hsTMove"), WM_KEYDOWN, VK_RETURN, 1, 0, {}};
    Window().Dispatch(enter);
    Settle();
    EXPECT_EQ(askedPrompt, "Distance to Move:");
    EXPECT_EQ(shownAmount, "5.00 meters.");
    EXPECT_EQ(Text("lblTMove"), "3.75 meters.");
    EXPECT_EQ(Session().State(app::FindControl("hsTMove")).Value, 375);
    EXPECT_EQ(static_cast<int>(SendMessageW(Find("hsTMove"), SBM_GETPOS, 0, 0)), 375);
}

TEST_F(WindowExtrasTest, TheAmountDialogTakesWhatIsTyped) {
    Start({kTrack});
    Click("lblTrackTools_4");  // Rotate
    // A user who types -90 and presses OK, once the dialog is there.
    std::thread user([] {
        for (int i = 0; i < 200; ++i) {
            HWND dialog = FindWindowW(L"#32770", L"Track Tool: Rotate");
            if (dialog != nullptr) {
                SetDlgItemTextW(dialog, 100, L"-90");
                PostMessageW(dialog, WM_COMMAND, IDOK, 0);
                return;
            }
            Sleep(25);
        }
    });
    Window().AskAmount(5);
    user.join();
    EXPECT_EQ(Text("lblTRotate"), "-90 degrees.");
}

TEST(RegistrySettingsStoreTest, KeepsTextUnderTheUsersKey) {
    const std::wstring key = L"Software\\NoLimits Rail-Kit Tests\\Recent Files";
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\NoLimits Rail-Kit Tests");
    {
        RegistrySettingsStore store(key);
        EXPECT_FALSE(store.Read("RecentFile1").has_value());
        store.Write("RecentFile1", "C:\\Tracks\\Caf\xC3\xA9 \xD0\x9A.nltrack");
        store.Write("LastFolder", "C:\\Tracks\\");
        store.Remove("LastFolder");
    }
    const RegistrySettingsStore again(key);
    EXPECT_EQ(again.Read("RecentFile1"), "C:\\Tracks\\Caf\xC3\xA9 \xD0\x9A.nltrack");
    EXPECT_FALSE(again.Read("LastFolder").has_value());
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\NoLimits Rail-Kit Tests");
}

}  // namespace
}  // namespace railkit::win32::testing
