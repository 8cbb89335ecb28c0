// frmMain on Windows: the one top-level window, its menus and every control of the layout
// tables, made with CreateWindowExW and bound to the session. It draws what the session's
// changes say and forwards what the user does.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/layout.h"
#include "app/page_model.h"
#include "app/session.h"
#include "win32/check_window.h"
#include "win32/control_kinds.h"
#include "win32/fonts.h"
#include "win32/gdi.h"
#include "win32/large_view.h"
#include "win32/ride_analysis_window.h"

namespace railkit::win32 {

// The main window's class (the classes of the view's own controls are in control_kinds.h).
inline constexpr const wchar_t* kMainClass = L"RailkitMainWindow";

// The main window's style: a sizing border and the minimise and maximise boxes (the design size
// is the least, see WM_GETMINMAXINFO).
inline constexpr DWORD kMainStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                                    WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
inline constexpr DWORD kMainExStyle = WS_EX_CONTROLPARENT;

class MainWindow;

// One control of the window: its row, its window and what it shows now.
struct BuiltControl {
    MainWindow* Owner = nullptr;
    app::ControlRef Ref;
    const app::ControlRow* Row = nullptr;
    HWND Window = nullptr;
    HWND Host = nullptr;      // the window it was made in (a panel, a page or the client area)
    POINT Offset{0, 0};       // layout pixels from Host's origin to the row's container's origin
    app::ControlState Shown;  // the state last given to the window
    HFONT Font = nullptr;     // the font of the view's own control classes (WM_SETFONT)
    bool HasShown = false;
    // A long text (a TextView's report, a ComboBox's items) not yet given to its hidden window:
    // it is given when the window shows (MainWindow::GiveWaitingTexts), so that a report or list
    // no one looks at costs nothing.
    bool TextWaits = false;
};

class MainWindow final : public app::View {
  public:
    // session: the application this window shows. dpi: 0 for the monitor's density, else the
    // density to lay out at (tests).
    // services: where the view's own messages go (the session's services).
    MainWindow(app::Session& session, app::Services& services, int dpi = 0);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Makes the window (hidden) with its menus and controls and attaches it to the session.
    // False when a window could not be made.
    bool Create();
    // Shows the window where it was when it last closed (maximised again when it was), when
    // that lies inside a monitor's work area; else centred on its monitor's work area at its
    // design size.
    void Show(int showCommand);
    // The window's outer rectangle when neither maximised nor minimised (screen pixels) and
    // whether it is maximised, as the session keeps it between runs.
    app::WindowPlacement Placement() const;
    HWND Handle() const { return window_; }

    // The handling of one message of the loop: accelerators, then dialog navigation (Tab,
    // Enter, Esc, Alt+mnemonics), then translation and dispatch.
    void Dispatch(MSG& message);

    // ---- What tests and the window dump read ----
    // The window of the control named objectName ("frmMain" is the main window), or null.
    HWND Find(std::string_view objectName) const;
    // The tooltip control that names each picture of the toolbar when the mouse rests on it.
    HWND Tooltips() const { return tooltips_; }
    // The control of a window made from a row, or null.
    const BuiltControl* ControlOf(HWND window) const;
    const BuiltControl* Control(app::ControlRef ref) const;
    // Every control, table by table in creation order (frame first).
    std::vector<const BuiltControl*> Controls() const;
    HMENU Menu() const { return menu_; }
    // The menu item id of a row of MenuLayout().
    static int MenuId(int menuRow) { return app::kMenuIdBase + menuRow; }
    int Dpi() const { return dpi_; }
    // The large view, null until it was first opened.
    LargeViewWindow* LargeView() const { return largeView_.get(); }
    // The Ride Analysis window, null until it was first opened.
    RideAnalysisWindow* RideAnalysis() const { return rideAnalysis_.get(); }
    CheckWindow* Check() const { return check_.get(); }
    // Files dropped on the window (UTF-8 paths): the session opens the first track or element.
    void DropFiles(const std::vector<std::string>& paths);
    // Asks for an exact amount for the amount bar of page and gives it to the session (Enter on
    // a focused amount bar does this); does nothing for a page without one.
    void AskAmount(int page);
    // What asks for the amount (title, prompt, the amount shown; nothing when cancelled): the
    // text dialog, or a script in tests.
    using TextAsker = std::function<std::optional<std::string>(
        const std::string& title, const std::string& prompt, const std::string& initial)>;
    void SetTextAsker(TextAsker asker) { askText_ = std::move(asker); }
    HFONT FontOf(const app::ControlRow& row);
    // The place of a control in its host window at the current density.
    RECT PlaceOf(const BuiltControl& control) const;

    // app::View
    void Changed(const app::Changes& changes) override;

    // Painting and input of the view's own control classes (panels, pictures, previews, the
    // progress bar and the icon preview).
    LRESULT HandleChild(BuiltControl& control, UINT message, WPARAM w, LPARAM l);

  private:
    // Paints one of the view's own controls as its kind says.
    void Paint(BuiltControl& control, HDC dc);
    bool IsOnWhite(const BuiltControl& control) const;
    static LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT Handle(UINT message, WPARAM w, LPARAM l);

    void BuildMenus();
    void BuildTable(int table, HWND host);
    HWND MakeControl(BuiltControl& control);
    void ApplyState(BuiltControl& control, const app::ControlState& state, bool force);
    void ApplyTable(int table, bool force);
    void GiveWaitingTexts();
    void ApplyMenus();
    void ApplyDpi(int dpi, const RECT* suggested);
    // The client area has a new size: the session arranges the rows for it (in layout pixels)
    // and the previews are drawn at their boxes' pixels.
    void ClientResized();
    // The least outer size: the design client area at the current density.
    SIZE LeastOuterSize() const;
    // Sizes the window so that its client area is the layout's client size at the density.
    void SizeToClient();
    // Gives every picture with a caption (the toolbar's) its tooltip.
    void AddTooltips();
    // True for the label that shows a page's amount (its bar's value).
    bool IsAmountLabel(app::ControlRef ref) const;
    // Notes the control of this window with the keyboard's focus, when one has it.
    void RememberFocus();
    // Gives the focus back to the control noted last, or, when that is no longer shown or
    // enabled, to the first control of the page shown.
    void RestoreFocus();
    // Puts the focus on the page's first control that Tab reaches; false when it has none.
    bool FocusFirstControl(int page);
    void OnCommand(WPARAM w, LPARAM l);
    void OnScroll(WPARAM w, LPARAM l);

    // Presses a control or Enter in a text box, unless that would store typed text that has no
    // Windows-1252 form (then a message box refuses it).
    void Act(app::ControlRef ref, bool enter);

    app::Session& session_;
    app::Services& services_;
    int requestedDpi_;
    int dpi_ = 96;
    HWND window_ = nullptr;
    HMENU menu_ = nullptr;
    HWND tooltips_ = nullptr;
    HWND lastFocus_ = nullptr;  // the control that had the focus last (RememberFocus)
    HACCEL accelerators_ = nullptr;
    std::unique_ptr<FontCache> fonts_;
    std::vector<std::vector<BuiltControl>> tables_;  // [table][row]
    std::map<std::string, HWND, std::less<>> byName_;
    std::unordered_map<HWND, app::ControlRef> byWindow_;
    bool applying_ = false;  // states are being given to the windows: ignore their notifications
    std::vector<bool> menuVisible_;       // the rows the menus were built with
    bool textsWait_ = false;              // some control's TextWaits is set
    std::vector<std::string> menuTexts_;  // their captions then
    std::unique_ptr<LargeViewWindow> largeView_;
    std::unique_ptr<RideAnalysisWindow> rideAnalysis_;
    std::unique_ptr<CheckWindow> check_;
    TextAsker askText_;
    RECT normal_{};  // the outer rectangle last seen while neither maximised nor minimised
    bool sizingForDpi_ = false;  // ApplyDpi is resizing the window to the new density
};

}  // namespace railkit::win32
