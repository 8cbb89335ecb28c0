// The Win32 bindings of the shortcuts, the Edit menu, the recent files, dropped files and the
// large view. The behaviour behind them is tested in tests/app.
#include <gtest/gtest.h>
#include <windows.h>

// After windows.h, which it needs.
#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/large_view.h"
#include "app/layout.h"
#include "tests/support/track_builder.h"
#include "tests/win32/window_fixture.h"
#include "track/track_io.h"
#include "win32/registry_settings.h"
#include "win32/wide_text.h"

namespace railkit::win32::testing {
namespace {

const std::string kCoasterTrack = SamplePath("Sample Coaster.nltrack");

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
    Start({kCoasterTrack});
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
    Session().OpenDocument(kCoasterTrack);
    Settle();
    EXPECT_EQ(MenuCaption("mnuRecent_0"), "&1 " + kCoasterTrack);
    EXPECT_EQ(MenuCaption("mnuRecent_1"), "");
    EXPECT_TRUE(MenuEnabled("mnuSave"));
}

TEST_F(WindowExtrasTest, ADroppedTrackOpens) {
    Start();
    const std::wstring path = Widen(kCoasterTrack);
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
    Start({kCoasterTrack});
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

// Keys pressed together as the keyboard does it (SendInput): down in order, up in reverse.
void PressChord(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    auto add = [&](WORD vk, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    for (WORD key : keys) add(key, false);
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) add(*key, true);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// A key pressed and released as the keyboard does it (SendInput), Alt held when alt.
void TypeKey(WORD key, bool alt = false) {
    if (alt) {
        PressChord({VK_MENU, key});
    } else {
        PressChord({key});
    }
}

// The large view opened from the menu, in front with the keyboard's focus.
LargeViewWindow* OpenLarge(WindowTest& test) {
    test.Choose("mnuViewLarge");
    test.Settle(100);
    LargeViewWindow* large = test.Window().LargeView();
    if (large != nullptr) {
        SetForegroundWindow(large->Handle());
        SetFocus(large->Handle());
        test.Settle(100);
    }
    return large;
}

preview::Viewport FittedPlan(WindowTest& test, const LargeViewWindow& large) {
    const preview::Viewport& plan = large.Model().View(app::LargeViewModel::kPlanPane);
    return app::FitLargeView(test.Session().Doc(), plan.Width, plan.Height).Plan;
}

TEST_F(WindowExtrasTest, TheLargeViewFramesTheTrackAnewAfterAToolWhileItFollowsTheFit) {
    Start({kCoasterTrack});
    LargeViewWindow* large = OpenLarge(*this);
    ASSERT_NE(large, nullptr);
    const preview::ViewPair before = large->Views();
    Click("lblTrackTools_3");
    Scroll("hsTScale", 20000);  // 200 %
    Click("btnTScale");
    const preview::ViewPair after = large->Views();
    EXPECT_NE(after.Plan, before.Plan);
    EXPECT_EQ(after.Plan, FittedPlan(*this, *large));
    EXPECT_EQ(after.Side,
              app::FitLargeView(Session().Doc(), after.Side.Width, after.Side.Height).Side);
    EXPECT_NEAR(after.Plan.Scale, before.Plan.Scale / 2, before.Plan.Scale * 0.02);
}

TEST_F(WindowExtrasTest, TheLargeViewTakesTheKeyboard) {
    Start({kCoasterTrack});
    LargeViewWindow* large = OpenLarge(*this);
    ASSERT_NE(large, nullptr);
    HWND fit = FindWindowExW(large->Handle(), nullptr, L"BUTTON", L"&Fit");
    HWND exportButton = FindWindowExW(large->Handle(), nullptr, L"BUTTON", L"&Export...");
    ASSERT_TRUE(fit != nullptr && exportButton != nullptr);
    ASSERT_EQ(GetForegroundWindow(), large->Handle());
    const preview::Viewport start = FittedPlan(*this, *large);
    ASSERT_EQ(large->Views().Plan, start);

    // Tab reaches the buttons; the zoom and pan keys act on the views wherever the focus is.
    TypeKey(VK_TAB);
    Settle(60);
    EXPECT_EQ(GetFocus(), fit);
    struct KeyCase {
        const char* Name;
        WORD Key;
        double Zoom;  // the scale over the fitted one afterwards
        double Dx;    // the centre's move from the fitted one afterwards
        double Dy;
    };
    const KeyCase keys[] = {{"plus", VK_ADD, 1.25, 0, 0},
                            {"minus", VK_SUBTRACT, 1, 0, 0},
                            {"right", VK_RIGHT, 1, -app::kLargeViewKeyPan, 0},
                            {"down", VK_DOWN, 1, -app::kLargeViewKeyPan, -app::kLargeViewKeyPan},
                            {"left", VK_LEFT, 1, 0, -app::kLargeViewKeyPan},
                            {"up", VK_UP, 1, 0, 0},
                            {"zero", '0', 1, 0, 0}};
    for (const KeyCase& k : keys) {
        TypeKey(k.Key);
        Settle(60);
        const preview::Viewport now = large->Views().Plan;
        EXPECT_NEAR(now.Scale, start.Scale * k.Zoom, 1e-9) << k.Name;
        if (k.Zoom == 1.0) {
            EXPECT_NEAR(now.CentreX, start.CentreX + k.Dx, 1e-9) << k.Name;
            EXPECT_NEAR(now.CentreY, start.CentreY + k.Dy, 1e-9) << k.Name;
        }
        EXPECT_EQ(GetFocus(), fit) << k.Name;
    }
    EXPECT_EQ(large->Views().Plan, start);  // "0" fits

    // Space and Enter press the focused button; Alt+F presses Fit.
    for (WORD press : {static_cast<WORD>(VK_SPACE), static_cast<WORD>(VK_RETURN)}) {
        TypeKey(VK_ADD);
        Settle(60);
        ASSERT_NE(large->Views().Plan, start);
        TypeKey(press);
        Settle(60);
        EXPECT_EQ(large->Views().Plan, start) << press;
    }
    TypeKey(VK_ADD);
    TypeKey('F', true);
    Settle(60);
    EXPECT_EQ(large->Views().Plan, start);

    // Tab goes on to Export...; Enter there and Alt+E ask for a name and write the views.
    TypeKey(VK_TAB);
    Settle(60);
    EXPECT_EQ(GetFocus(), exportButton);
    const std::string first = folder_.File(L"keys.svg");
    const std::string second = folder_.File(L"alt.svg");
    services_.AnswerFile(first);
    TypeKey(VK_RETURN);
    Settle(60);
    services_.AnswerFile(second);
    TypeKey('E', true);
    Settle(60);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(Widen(first))));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(Widen(second))));
    EXPECT_TRUE(services_.Unexpected.empty());

    // Escape closes it.
    TypeKey(VK_ESCAPE);
    Settle(60);
    EXPECT_FALSE(IsWindowVisible(large->Handle()));
}

TEST_F(WindowExtrasTest, TheLargeViewShowsTheProgramIconAndNamesTheFile) {
    Start({kCoasterTrack});
    LargeViewWindow* large = OpenLarge(*this);
    ASSERT_NE(large, nullptr);
    EXPECT_NE(GetClassLongPtrW(large->Handle(), GCLP_HICON), 0);
    EXPECT_NE(GetClassLongPtrW(large->Handle(), GCLP_HICONSM), 0);
    wchar_t title[256] = {};
    GetWindowTextW(large->Handle(), title, 256);
    EXPECT_EQ(Narrow(title), "Large View - Sample Coaster.nltrack");
    Session().OpenDocument(SamplePath("Sample Element.nlelem"));
    Settle();
    GetWindowTextW(large->Handle(), title, 256);
    EXPECT_EQ(Narrow(title), "Large View - Sample Element.nlelem");
}

TEST_F(WindowExtrasTest, TheLargeViewOpensInsideTheWorkArea) {
    Start({kCoasterTrack});
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // The main window in the work area's lower right corner: centred over it, the view would
    // spill past the edges.
    RECT main{};
    GetWindowRect(Main(), &main);
    SetWindowPos(Main(), nullptr, work.right - (main.right - main.left),
                 work.bottom - (main.bottom - main.top), 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Settle();
    LargeViewWindow* large = OpenLarge(*this);
    ASSERT_NE(large, nullptr);
    RECT frame{};
    GetWindowRect(large->Handle(), &frame);
    EXPECT_GE(frame.left, work.left);
    EXPECT_GE(frame.top, work.top);
    EXPECT_LE(frame.right, work.right);
    EXPECT_LE(frame.bottom, work.bottom);
}

// Each secondary window opens inside the work area with the main window in a corner of it, as
// near to centred over the main window as the work area lets it: on each axis either centred, or
// pressed against the edge of that corner.
TEST_F(WindowExtrasTest, TheSecondaryWindowsOpenOverTheMainWindowInsideTheWorkArea) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const struct {
        const char* Name;
        bool Right, Bottom;  // the corner's sides
    } corners[] = {{"top left", false, false}, {"bottom right", true, true}};
    const struct {
        const char* Menu;
        HWND (*Opened)(MainWindow&);
    } windows[] = {
        {"mnuViewRide",
         [](MainWindow& w) { return w.RideAnalysis() ? w.RideAnalysis()->Handle() : nullptr; }},
        {"mnuViewCheck", [](MainWindow& w) { return w.Check() ? w.Check()->Handle() : nullptr; }},
        {"mnuViewLarge",
         [](MainWindow& w) { return w.LargeView() ? w.LargeView()->Handle() : nullptr; }},
    };
    for (const auto& corner : corners) {
        Start({kCoasterTrack});
        RECT main{};
        GetWindowRect(Main(), &main);
        const int width = main.right - main.left, height = main.bottom - main.top;
        SetWindowPos(Main(), nullptr, corner.Right ? work.right - width : work.left,
                     corner.Bottom ? work.bottom - height : work.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
        Settle();
        GetWindowRect(Main(), &main);
        for (const auto& w : windows) {
            SCOPED_TRACE(std::string(w.Menu) + ", main window at the " + corner.Name);
            Choose(w.Menu);
            Settle(100);
            HWND opened = w.Opened(Window());
            ASSERT_NE(opened, nullptr);
            EXPECT_TRUE(IsWindowVisible(opened));
            RECT frame{};
            GetWindowRect(opened, &frame);
            EXPECT_GE(frame.left, work.left);
            EXPECT_GE(frame.top, work.top);
            EXPECT_LE(frame.right, work.right);
            EXPECT_LE(frame.bottom, work.bottom);
            const bool centredAcross =
                std::abs((frame.left + frame.right) - (main.left + main.right)) <= 2;
            const bool centredDown =
                std::abs((frame.top + frame.bottom) - (main.top + main.bottom)) <= 2;
            EXPECT_TRUE(centredAcross ||
                        (corner.Right ? frame.right == work.right : frame.left == work.left))
                << frame.left << "-" << frame.right << " over " << main.left << "-" << main.right;
            EXPECT_TRUE(centredDown ||
                        (corner.Bottom ? frame.bottom == work.bottom : frame.top == work.top))
                << frame.top << "-" << frame.bottom << " over " << main.top << "-" << main.bottom;
        }
    }
}

// The toolbar's pictures have tooltips with their captions, and resting the mouse on one (real
// mouse input) shows it.
TEST_F(WindowExtrasTest, TheToolbarPicturesHaveTooltips) {
    Start({kCoasterTrack});
    HWND tips = Window().Tooltips();
    ASSERT_NE(tips, nullptr);
    const struct {
        const char* Name;
        const char* Text;
    } pictures[] = {{"imgToolBar_0", "Open..."}, {"imgToolBar_1", "Save As..."}};
    for (const auto& p : pictures) {
        HWND picture = Find(p.Name);
        ASSERT_NE(picture, nullptr) << p.Name;
        wchar_t text[80] = {};
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = Main();
        tool.uId = reinterpret_cast<UINT_PTR>(picture);
        tool.lpszText = text;
        SendMessageW(tips, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
        EXPECT_EQ(Narrow(text), p.Text) << p.Name;
    }
    // The mouse moved onto the Open picture and left there.
    SetForegroundWindow(Main());
    RECT place{};
    GetWindowRect(Find("imgToolBar_0"), &place);
    SetCursorPos((place.left + place.right) / 2, (place.top + place.bottom) / 2);
    INPUT move{};
    move.type = INPUT_MOUSE;
    move.mi.dwFlags = MOUSEEVENTF_MOVE;
    move.mi.dx = 1;
    SendInput(1, &move, sizeof move);
    bool shown = false;
    for (int i = 0; i < 60 && !shown; ++i) {
        Settle(50);
        shown = IsWindowVisible(tips) != FALSE;
    }
    EXPECT_TRUE(shown) << "the tooltip did not show over the Open picture";
}

// A double-click of the left button (real mouse input) at the middle of a control on the screen.
void DoubleClickOn(WindowTest& test, HWND control) {
    SetForegroundWindow(test.Main());
    test.Settle(60);
    RECT place{};
    GetWindowRect(control, &place);
    SetCursorPos((place.left + place.right) / 2, (place.top + place.bottom) / 2);
    test.Settle(30);
    std::vector<INPUT> inputs;
    for (DWORD flag :
         {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flag;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    test.Settle(150);
}

TEST_F(WindowExtrasTest, DoubleClickingAPreviewOpensTheLargeView) {
    Start({kCoasterTrack});
    for (const char* page : {"lblTrackTools_2", "lblTrackTools_5"}) {  // pages with previews
        Click(page);
        for (const char* box : {"pbView_0", "pbView_1"}) {
            HWND preview = Find(box);
            ASSERT_NE(preview, nullptr);
            if (Window().LargeView() != nullptr)
                ShowWindow(Window().LargeView()->Handle(), SW_HIDE);
            Settle();
            // The mouse reaches the preview, not the page panel around it.
            RECT place{};
            GetWindowRect(preview, &place);
            const POINT middle{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
            EXPECT_EQ(WindowFromPoint(middle), preview) << page << " " << box;
            DoubleClickOn(*this, preview);
            ASSERT_NE(Window().LargeView(), nullptr) << page << " " << box;
            EXPECT_TRUE(IsWindowVisible(Window().LargeView()->Handle())) << page << " " << box;
        }
    }
}

// A double-click on a page's amount label (real mouse input) asks for an exact amount, as Enter
// on its bar does.
TEST_F(WindowExtrasTest, DoubleClickingTheAmountLabelAsksForAnExactAmount) {
    Start({kCoasterTrack});
    Click("lblTrackTools_2");  // Move
    std::string askedTitle, askedPrompt, shownAmount;
    Window().SetTextAsker([&](const std::string& title, const std::string& prompt,
                              const std::string& initial) -> std::optional<std::string> {
        askedTitle = title;
        askedPrompt = prompt;
        shownAmount = initial;
        return std::string("2.50");
    });
    DoubleClickOn(*this, Find("lblTMove"));
    EXPECT_EQ(askedTitle, "Track Tool: Move");
    EXPECT_EQ(askedPrompt, "Distance to Move:");
    EXPECT_EQ(shownAmount, "5.00 meters.");
    EXPECT_EQ(Text("lblTMove"), "2.50 meters.");
    EXPECT_EQ(Session().State(app::FindControl("hsTMove")).Value, 250);
}

TEST_F(WindowExtrasTest, EnterOnAnAmountBarAsksForAnExactAmount) {
    Start({kCoasterTrack});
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
    Start({kCoasterTrack});
    Click("lblTrackTools_4");  // Rotate
    // A user who types -90 and presses OK, once the dialog is there.
    std::thread user([] {
        for (int i = 0; i < 200; ++i) {
            HWND dialog = FindWindowW(L"#32770", L"Track Tool: Rotate");
            // The dialog exists before it has filled in the amount shown; type over it only
            // once it is there, as a user would.
            wchar_t shown[64] = {};
            if (dialog != nullptr && IsWindowVisible(dialog) &&
                GetDlgItemTextW(dialog, 100, shown, 64) > 0) {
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

// A user at the keyboard who waits for a dialog of the window to come to the front, then types
// text into it and presses a key that closes it (real keyboard input).
class DialogUser {
  public:
    DialogUser(HWND main, std::wstring typed, WORD closeKey)
        : thread_([this, main, typed = std::move(typed), closeKey] {
              for (int i = 0; i < 400; ++i) {
                  HWND front = GetForegroundWindow();
                  if (front != nullptr && front != main && IsWindowVisible(front) &&
                      GetWindow(front, GW_OWNER) == main) {
                      Sleep(250);  // the dialog has set its focus
                      std::vector<INPUT> inputs;
                      for (wchar_t c : typed) {
                          for (DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
                              INPUT input{};
                              input.type = INPUT_KEYBOARD;
                              input.ki.wScan = c;
                              input.ki.dwFlags = KEYEVENTF_UNICODE | up;
                              inputs.push_back(input);
                          }
                      }
                      if (!inputs.empty()) {
                          SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
                          Sleep(150);
                      }
                      TypeKey(closeKey);
                      answered_ = true;
                      return;
                  }
                  Sleep(25);
              }
          }) {}
    ~DialogUser() {
        if (thread_.joinable()) thread_.join();
    }
    bool Answered() {
        thread_.join();
        thread_ = std::thread();
        return answered_;
    }

  private:
    std::atomic<bool> answered_{false};
    std::thread thread_;
};

// The keyboard's focus comes back to the control that had it after each of the window's real
// dialogs, and Tab goes on from there (real keyboard input throughout).
TEST_F(WindowExtrasTest, FocusComesBackToItsControlAfterEveryDialog) {
    Start({kCoasterTrack});
    services_.Real = &application_->SystemServices();
    Click("lblTrackTools_2");  // Move
    SetForegroundWindow(Main());
    Settle(100);
    ASSERT_EQ(GetForegroundWindow(), Main());
    const std::wstring saved = (folder_.Path() / L"saved.nltrack").wstring();
    struct Case {
        const char* Control;     // the control with the focus when the dialog opens
        std::vector<WORD> Keys;  // the chord that opens the dialog
        const wchar_t* Typed;    // what the user types in the dialog
        WORD Answer;             // the key that closes it
        const char* TabGoesTo;   // the control that Tab reaches afterwards
    };
    const Case cases[] = {
        // The exact-amount box, by Enter on the bar.
        {"hsTMove", {VK_RETURN}, L"2.5", VK_RETURN, "chkTMove"},
        // The Open dialog, cancelled.
        {"btnTMove_0", {VK_CONTROL, 'O'}, L"", VK_ESCAPE, "btnTMove_1"},
        // Save As, to a new file.
        {"chkTMove", {VK_CONTROL, VK_SHIFT, 'S'}, saved.c_str(), VK_RETURN, "btnTMove_0"},
        // The question about unsaved changes (after a move), cancelled.
        {"btnTMove_2", {VK_CONTROL, 'Q'}, L"", VK_ESCAPE, "btnTMove_3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Control);
        HWND control = Find(c.Control);
        ASSERT_NE(control, nullptr);
        SetFocus(control);
        Settle(60);
        ASSERT_EQ(GetFocus(), control);
        if (c.Control == std::string("btnTMove_2")) {
            TypeKey(VK_SPACE);  // moves the track east: there is something to save
            Settle(100);
            ASSERT_NE(Title().find('*'), std::string::npos);
        }
        DialogUser user(Main(), c.Typed, c.Answer);
        if (c.Keys.size() == 1) {
            PressChord({c.Keys[0]});
        } else if (c.Keys.size() == 2) {
            PressChord({c.Keys[0], c.Keys[1]});
        } else {
            PressChord({c.Keys[0], c.Keys[1], c.Keys[2]});
        }
        Settle(400);
        EXPECT_TRUE(user.Answered()) << "no dialog came";
        Settle(300);
        EXPECT_EQ(GetForegroundWindow(), Main());
        EXPECT_EQ(GetFocus(), control)
            << "the focus is on "
            << (Window().ControlOf(GetFocus()) ? Window().ControlOf(GetFocus())->Row->Name
                                               : "no control");
        TypeKey(VK_TAB);
        Settle(100);
        EXPECT_EQ(GetFocus(), Find(c.TabGoesTo));
    }
    // The dialogs did what was typed in them, and the window is still there.
    EXPECT_EQ(Session().State(app::FindControl("hsTMove")).Value, 250);
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_TRUE(IsWindow(Main()));
    services_.Real = nullptr;
}

// A page picked from the tool column (real mouse) or the Track menu (real keys) puts the focus on
// its first control.
TEST_F(WindowExtrasTest, APagePickedPutsTheFocusOnItsFirstControl) {
    Start({kCoasterTrack});
    SetForegroundWindow(Main());
    Settle(100);
    struct Pick {
        const char* Label;  // a tool label clicked, or null for the menu keys
        WORD MenuKey;
        const char* First;
    };
    const Pick picks[] = {{"lblTrackTools_4", 0, "hsTRotate"},
                          {"lblTrackTools_5", 0, "btnTMirror_0"},
                          {nullptr, 'M', "hsTMove"}};
    for (const Pick& pick : picks) {
        SCOPED_TRACE(pick.First);
        if (pick.Label != nullptr) {
            RECT place{};
            GetWindowRect(Find(pick.Label), &place);
            SetCursorPos((place.left + place.right) / 2, (place.top + place.bottom) / 2);
            Settle(30);
            std::vector<INPUT> inputs;
            for (DWORD flag : {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}) {
                INPUT input{};
                input.type = INPUT_MOUSE;
                input.mi.dwFlags = flag;
                inputs.push_back(input);
            }
            SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
        } else {
            // Both at once: the menu's own loop takes the entry's key.
            TypeKey('T', true);
            TypeKey(pick.MenuKey);
        }
        Settle(200);
        EXPECT_EQ(GetFocus(), Find(pick.First));
    }
    // Tab goes on from there through the page.
    TypeKey(VK_TAB);
    Settle(100);
    EXPECT_EQ(GetFocus(), Find("chkTMove"));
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

namespace railkit::win32::testing {
namespace {

// View > Check Track... lists the findings in the check window; clicking a line opens the large
// view with that finding's place in the middle of the plan.
TEST_F(WindowExtrasTest, TheCheckWindowListsFindingsAndShowsTheirPlace) {
    track::TrackRecord track = railkit::testing::MakeSampleTrack();
    track.Nodes[3].CtrlOut = track.Nodes[3].Pos;
    const std::string path = folder_.File(L"Broken.nltrack");
    ASSERT_TRUE(track::WriteTrackFile(path, track));
    Start({path});
    EXPECT_EQ(Window().Check(), nullptr);
    Choose("mnuViewCheck");
    Settle();
    CheckWindow* check = Window().Check();
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(IsWindowVisible(check->Handle()));
    const app::CheckList& list = Session().Check();
    const int count = static_cast<int>(SendMessageW(check->List(), LB_GETCOUNT, 0, 0));
    ASSERT_EQ(count, static_cast<int>(list.Lines.size()));
    int row = -1;
    for (int i = 0; i < count; ++i) {
        wchar_t text[512] = {};
        SendMessageW(check->List(), LB_GETTEXT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(std::wstring(text), Widen(list.Lines[static_cast<std::size_t>(i)].Text));
        if (std::wstring(text).find(L"Node 3: the outgoing") != std::wstring::npos) row = i;
    }
    ASSERT_GE(row, 0);
    // A click on the line: the list box selects it and tells its parent.
    RECT item{};
    SendMessageW(check->List(), LB_GETITEMRECT, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    SendMessageW(check->List(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(check->List(), WM_LBUTTONUP, 0, at);
    Settle();
    LargeViewWindow* large = Window().LargeView();
    ASSERT_NE(large, nullptr);
    EXPECT_TRUE(IsWindowVisible(large->Handle()));
    const preview::Viewport& plan = large->Model().View(app::LargeViewModel::kPlanPane);
    const Vector3 p = track.Nodes[3].Pos;
    EXPECT_NEAR(plan.Scale * p.X + plan.CentreX, plan.Width / 2.0, 1e-6);
    EXPECT_NEAR(plan.Scale * p.Z + plan.CentreY, plan.Height / 2.0, 1e-6);
}

// File > Export... writes the file the dialog names.
TEST_F(WindowExtrasTest, FileExportWritesTheFile) {
    Start({kCoasterTrack});
    const std::string target = folder_.File(L"ride.csv");
    services_.AnswerFile(target);
    Choose("mnuExport");
    Settle();
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(Widen(target))));
}

}  // namespace
}  // namespace railkit::win32::testing

namespace railkit::win32::testing {
namespace {

// The Ride Analysis window: opened from the View menu, the mouse moves the cursor over the graph
// and marks its point on the views, a click on a hot spot shows it, the document is followed
// (undo too), and it exports.
TEST_F(WindowExtrasTest, TheRideAnalysisWindowFollowsTheMouseTheDocumentAndExports) {
    Start({kCoasterTrack});
    EXPECT_EQ(Window().RideAnalysis(), nullptr);
    Choose("mnuViewRide");
    Settle();
    RideAnalysisWindow* ride = Window().RideAnalysis();
    ASSERT_NE(ride, nullptr);
    EXPECT_TRUE(IsWindowVisible(ride->Handle()));
    auto text = [](HWND control) {
        wchar_t buffer[4096] = {};
        GetWindowTextW(control, buffer, 4096);
        return std::wstring(buffer);
    };
    // The analysis comes from the model's thread as a posted message.
    while (!ride->Model().HasAnalysis() || ride->Model().Pending()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        Settle();
    }
    EXPECT_EQ(text(ride->Handle()), L"Ride Analysis - Sample Coaster.nltrack");
    EXPECT_EQ(text(ride->SummaryLabel()).rfind(L"speed estimate (point mass; mu 0.03", 0), 0u);

    // The mouse over the vertical g panel, as WM_MOUSEMOVE brings it.
    const RECT graph = ride->GraphRect();
    const analysis::GraphRect& panel = ride->Model().Layout().Panels[analysis::kVerticalPanel];
    const int x = graph.left + panel.Left + panel.Width / 2;
    const int y = graph.top + panel.Top + panel.Height / 2;
    SendMessageW(ride->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    ASSERT_TRUE(ride->Model().Cursor().has_value());
    EXPECT_NEAR(*ride->Model().Cursor(),
                analysis::GraphDistance(ride->Model().Layout(), panel.Left + panel.Width / 2),
                1e-9);
    EXPECT_EQ(text(ride->FiguresLabel()), Widen(ride->Model().CursorText()));
    EXPECT_FALSE(text(ride->FiguresLabel()).empty());
    // Drawn: the cursor's white column in the graph and the mark on the plan.
    Settle();
    HDC screen = GetDC(ride->Handle());
    const COLORREF cursor = GetPixel(screen, x, graph.top + panel.Top + 3);
    ReleaseDC(ride->Handle(), screen);
    EXPECT_EQ(cursor, RGB(255, 255, 255));

    // A click on a hot spot's row (the list tells its owner so).
    analysis::RideSettings low;
    low.MaxVertical = 1.2;
    Session().SetAnalysisSettings(low);
    ride->FinishAnalysis();
    ASSERT_GT(SendMessageW(ride->HotSpotList(), LB_GETCOUNT, 0, 0), 0);
    const analysis::HotSpot spot = ride->Model().Analysis().Summary.HotSpots.at(0);
    SendMessageW(ride->HotSpotList(), LB_SETCURSEL, 0, 0);
    SendMessageW(ride->Handle(), WM_COMMAND, MAKEWPARAM(202, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(ride->HotSpotList()));
    EXPECT_GE(*ride->Model().Cursor(), spot.From - 0.1);
    EXPECT_LE(*ride->Model().Cursor(), spot.To + 0.1);

    // Scale 200 %, then undo: the summary follows both ways.
    const std::wstring before = text(ride->SummaryLabel());
    Session().Press(app::FindControl("lblTrackTools_3"));
    Session().Change(app::FindControl("hsTScale"), 20000);
    Session().Press(app::FindControl("btnTScale"));
    // At once the title says it is analysing and the last figures stay; then the new ones come.
    EXPECT_EQ(text(ride->Handle()),
              Widen(std::string("Ride Analysis - Sample Coaster.nltrack") + app::kRideAnalysing));
    EXPECT_EQ(text(ride->SummaryLabel()), before);
    ride->FinishAnalysis();
    EXPECT_NE(text(ride->SummaryLabel()), before);
    Choose("mnuEditUndo");
    ride->FinishAnalysis();
    EXPECT_EQ(text(ride->SummaryLabel()), before);

    // Settings... asks for the settings; a constant speed then shows in the summary.
    services_.Form = [](app::FormRequest& form) {
        form.Fields.at(app::kRideConstantSpeed).Checked = true;
        form.Fields.at(app::kRideConstantSpeed).Text = "15";
        return true;
    };
    SendMessageW(ride->SettingsButton(), BM_CLICK, 0, 0);
    services_.Form = nullptr;
    ride->FinishAnalysis();
    EXPECT_EQ(text(ride->SummaryLabel()).rfind(L"constant speed 15 m/s", 0), 0u);

    const std::string csv = folder_.File(L"ride.csv");
    EXPECT_TRUE(ride->ExportTo(csv));
    EXPECT_GT(std::filesystem::file_size(std::filesystem::path(Widen(csv))), 1000u);
    SendMessageW(ride->Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(ride->Handle()));
}

// The Overview page's "Ride Analysis..." button opens the window.
TEST_F(WindowExtrasTest, TheOverviewPageButtonOpensTheRideAnalysis) {
    Start({kCoasterTrack});
    Session().Press(app::FindControl("lblTrackTools_0"));
    Settle();
    HWND button = Find("btnOverviewRide");
    ASSERT_NE(button, nullptr);
    SendMessageW(button, BM_CLICK, 0, 0);
    Settle();
    ASSERT_NE(Window().RideAnalysis(), nullptr);
    EXPECT_TRUE(IsWindowVisible(Window().RideAnalysis()->Handle()));
}

// View > Colour Track by ... opens the large view with that colouring; plain again after.
TEST_F(WindowExtrasTest, TheLargeViewColoursTheTrackFromTheViewMenu) {
    Start({kCoasterTrack});
    Choose("mnuViewColour_1");
    Settle();
    LargeViewWindow* large = Window().LargeView();
    ASSERT_NE(large, nullptr);
    EXPECT_TRUE(IsWindowVisible(large->Handle()));
    EXPECT_EQ(large->Colours().Colouring(), analysis::RideColouring::Speed);
    Choose("mnuViewColour_2");
    Settle();
    EXPECT_EQ(large->Colours().Colouring(), analysis::RideColouring::Vertical);
    Choose("mnuViewColour_0");
    Settle();
    EXPECT_EQ(large->Colours().Colouring(), analysis::RideColouring::None);
}

}  // namespace
}  // namespace railkit::win32::testing
