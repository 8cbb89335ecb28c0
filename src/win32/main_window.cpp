#include "win32/main_window.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>

#include "app/shortcuts.h"
#include "win32/artwork.h"
#include "win32/dpi.h"
#include "win32/resource_ids.h"
#include "win32/text_dialog.h"
#include "win32/wide_text.h"

namespace railkit::win32 {

namespace {

using app::ControlKind;

struct WindowClassInfo {
    const wchar_t* Name;
    UINT Style;
    LPCWSTR Cursor;
};

LRESULT CALLBACK ChildProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(l);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        if (auto* made = static_cast<BuiltControl*>(create->lpCreateParams)) {
            made->Window = window;
        }
    }
    auto* control = reinterpret_cast<BuiltControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (control == nullptr || control->Owner == nullptr) {
        return DefWindowProcW(window, message, w, l);
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        control->Window = nullptr;
        return DefWindowProcW(window, message, w, l);
    }
    return control->Owner->HandleChild(*control, message, w, l);
}

void RegisterClasses(HINSTANCE instance, WNDPROC mainProc) {
    WNDCLASSEXW main{};
    main.cbSize = sizeof main;
    if (!GetClassInfoExW(instance, kMainClass, &main)) {
        main = WNDCLASSEXW{};
        main.cbSize = sizeof main;
        main.lpszClassName = kMainClass;
        main.hInstance = instance;
        main.lpfnWndProc = mainProc;
        main.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        main.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        main.hIcon = static_cast<HICON>(
            LoadImageW(instance, MAKEINTRESOURCEW(IDI_RAILKIT), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
        main.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_RAILKIT),
                                                     IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                     GetSystemMetrics(SM_CYSMICON), 0));
        RegisterClassExW(&main);
    }
    const WindowClassInfo children[] = {
        {kPanelClass, 0, IDC_ARROW},
        {kPictureClass, 0, IDC_ARROW},
        {kPreviewClass, CS_DBLCLKS, IDC_ARROW},
        {kProgressClass, 0, IDC_ARROW},
        {kIconClass, 0, IDC_ARROW},
    };
    for (const WindowClassInfo& info : children) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        if (GetClassInfoExW(instance, info.Name, &wc)) {
            continue;
        }
        wc = WNDCLASSEXW{};
        wc.cbSize = sizeof wc;
        wc.lpszClassName = info.Name;
        wc.hInstance = instance;
        wc.style = info.Style;
        wc.lpfnWndProc = ChildProc;
        wc.hCursor = LoadCursorW(nullptr, info.Cursor);
        RegisterClassExW(&wc);
    }
}

}  // namespace

MainWindow::MainWindow(app::Session& session, app::Services& services, int dpi)
    : session_(session), services_(services), requestedDpi_(dpi) {}

MainWindow::~MainWindow() {
    session_.AttachView(nullptr, app::OwnerHandle{});
    if (window_ != nullptr) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
        window_ = nullptr;
    }
    if (accelerators_ != nullptr) {
        DestroyAcceleratorTable(accelerators_);
    }
}

bool MainWindow::Create() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    INITCOMMONCONTROLSEX common{sizeof common, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&common);
    RegisterClasses(instance, MainProc);

    dpi_ = requestedDpi_ > 0 ? requestedDpi_ : DpiOfWindow(nullptr);
    fonts_ = std::make_unique<FontCache>(dpi_);
    BuildMenus();

    const SIZE outer =
        OuterSizeForClient(Scale(app::kClientWidth, dpi_), Scale(app::kClientHeight, dpi_),
                           kMainStyle, kMainExStyle, true, dpi_);
    const std::wstring caption = Widen(session_.Title());
    window_ = CreateWindowExW(kMainExStyle, kMainClass, caption.c_str(), kMainStyle, CW_USEDEFAULT,
                              CW_USEDEFAULT, outer.cx, outer.cy, nullptr, menu_, instance, this);
    if (window_ == nullptr) {
        return false;
    }
    if (requestedDpi_ <= 0) {
        const int monitorDpi = DpiOfWindow(window_);
        if (monitorDpi != dpi_) {
            dpi_ = monitorDpi;
            fonts_ = std::make_unique<FontCache>(dpi_);
        }
    }
    SizeToClient();

    tables_.assign(app::kTableCount, {});
    BuildTable(app::kFrameTable, window_);
    AddTooltips();
    session_.AttachView(this, app::OwnerHandle{window_});
    ApplyMenus();
    for (int table = 0; table < app::kTableCount; ++table) {
        ApplyTable(table, true);
    }
    ClientResized();

    // Shortcuts from the table, through the menu rows, so that disabled states hold.
    std::vector<ACCEL> keys;
    for (const app::ShortcutRow& shortcut : app::Shortcuts()) {
        BYTE flags = FVIRTKEY;
        if (shortcut.Modifiers & app::kShortcutCtrl) flags |= FCONTROL;
        if (shortcut.Modifiers & app::kShortcutShift) flags |= FSHIFT;
        keys.push_back({flags, static_cast<WORD>(shortcut.Key),
                        static_cast<WORD>(MenuId(app::FindMenuRow(shortcut.Menu)))});
    }
    accelerators_ = CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
    DragAcceptFiles(window_, TRUE);
    return true;
}

namespace {

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM l) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
        const RECT& w = info.rcWork;
        reinterpret_cast<std::vector<app::Rect>*>(l)->push_back(
            {w.left, w.top, w.right - w.left, w.bottom - w.top});
    }
    return TRUE;
}

}  // namespace

app::WindowPlacement MainWindow::Placement() const {
    RECT normal = normal_;
    if (normal.right <= normal.left && window_ != nullptr) GetWindowRect(window_, &normal);
    return {{normal.left, normal.top, normal.right - normal.left, normal.bottom - normal.top},
            window_ != nullptr && IsZoomed(window_) != FALSE};
}

void MainWindow::Show(int showCommand) {
    std::vector<app::Rect> areas;
    EnumDisplayMonitors(nullptr, nullptr, AddWorkArea, reinterpret_cast<LPARAM>(&areas));
    if (const std::optional<app::WindowPlacement> placement =
            app::PlacementToRestore(session_.SavedPlacement(), areas)) {
        const app::Rect& r = placement->Normal;
        SetWindowPos(window_, nullptr, r.Left, r.Top, r.Width, r.Height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        // Maximised again, unless the shell asked for a minimised or hidden start.
        const bool minimised = showCommand == SW_HIDE || showCommand == SW_MINIMIZE ||
                               showCommand == SW_SHOWMINIMIZED || showCommand == SW_SHOWMINNOACTIVE;
        ShowWindow(window_, placement->Maximised && !minimised ? SW_SHOWMAXIMIZED : showCommand);
        GiveWaitingTexts();
        UpdateWindow(window_);
        return;
    }
    RECT window{};
    GetWindowRect(window_, &window);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
        const RECT& work = monitor.rcWork;
        const int width = window.right - window.left;
        const int height = window.bottom - window.top;
        const int x = work.left + std::max(0L, (work.right - work.left - width) / 2);
        const int y = work.top + std::max(0L, (work.bottom - work.top - height) / 2);
        SetWindowPos(window_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(window_, showCommand);
    GiveWaitingTexts();
    UpdateWindow(window_);
}

void MainWindow::Dispatch(MSG& message) {
    RememberFocus();
    if (largeView_ && largeView_->TranslateKey(message)) return;
    if (window_ != nullptr && message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
        // Enter on a focused amount bar asks for an exact amount.
        const BuiltControl* focused = ControlOf(message.hwnd);
        if (focused != nullptr && focused->Ref.Table < app::kPageCount &&
            focused->Ref.Row == session_.Page(focused->Ref.Table).AmountBar()) {
            AskAmount(focused->Ref.Table);
            return;
        }
    }
    if (window_ != nullptr && message.message == WM_KEYDOWN &&
        (message.wParam == VK_RETURN || message.wParam == VK_SPACE)) {
        // Enter or Space on a focused tool label or toolbar picture presses it.
        const BuiltControl* focused = ControlOf(message.hwnd);
        if (focused != nullptr && (focused->Row->Flags & app::kClickable) &&
            (focused->Row->Kind == ControlKind::Label ||
             focused->Row->Kind == ControlKind::Picture)) {
            if (IsWindowEnabled(focused->Window)) session_.Press(focused->Ref);
            return;
        }
    }
    if (window_ != nullptr) {
        if (accelerators_ != nullptr && TranslateAcceleratorW(window_, accelerators_, &message)) {
            return;
        }
        if (IsDialogMessageW(window_, &message)) {
            return;
        }
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

// ---- Building ----

void MainWindow::BuildMenus() {
    const auto rows = app::MenuLayout();
    std::vector<HMENU> popups(rows.size(), nullptr);
    menu_ = CreateMenu();
    menuVisible_.assign(rows.size(), true);
    menuTexts_.assign(rows.size(), std::string());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const app::MenuRow& row = rows[i];
        HMENU parent = row.Parent < 0 ? menu_ : popups[static_cast<std::size_t>(row.Parent)];
        // Rows without content (recent files not yet there) are left out until they have one.
        menuVisible_[i] = session_.MenuVisible(static_cast<int>(i));
        menuTexts_[i] = session_.MenuText(static_cast<int>(i));
        if (parent == nullptr || !menuVisible_[i]) {
            continue;
        }
        // Undo, Redo and the recent files name what they do; a shortcut stands after a tab.
        std::wstring caption = Widen(menuTexts_[i]);
        const char* shortcut = app::MenuShortcut(row.Name);
        if (row.Kind == app::MenuKind::Entry && *shortcut != '\0')
            caption += L"\t" + Widen(shortcut);
        switch (row.Kind) {
            case app::MenuKind::Menu:
                popups[i] = CreatePopupMenu();
                AppendMenuW(parent, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popups[i]),
                            caption.c_str());
                break;
            case app::MenuKind::Entry:
                AppendMenuW(parent, MF_STRING, static_cast<UINT_PTR>(MenuId(static_cast<int>(i))),
                            caption.c_str());
                break;
            case app::MenuKind::Separator:
                AppendMenuW(parent, MF_SEPARATOR, 0, nullptr);
                break;
        }
        // Every item knows its row, so that popups can be enabled by row too.
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_DATA;
        info.dwItemData = i;
        SetMenuItemInfoW(parent, static_cast<UINT>(GetMenuItemCount(parent) - 1), TRUE, &info);
    }
}

void MainWindow::AddTooltips() {
    tooltips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    if (tooltips_ == nullptr) return;
    for (const auto& table : tables_) {
        for (const BuiltControl& control : table) {
            if (control.Window == nullptr || control.Row->Kind != ControlKind::Picture ||
                !*control.Row->Caption)
                continue;
            std::wstring text = Widen(app::DisplayText(control.Row->Caption));
            TOOLINFOW tool{};
            tool.cbSize = sizeof tool;
            tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
            tool.hwnd = window_;
            tool.uId = reinterpret_cast<UINT_PTR>(control.Window);
            tool.lpszText = text.data();  // the control keeps its own copy
            SendMessageW(tooltips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
}

void MainWindow::BuildTable(int table, HWND host) {
    const auto rows = app::Layout(table);
    auto& built = tables_[static_cast<std::size_t>(table)];
    built.resize(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        BuiltControl& control = built[i];
        control.Owner = this;
        control.Ref = app::ControlRef{table, static_cast<int>(i)};
        control.Row = &rows[i];
        // The window a row is made in: its container when that is a panel or page, else the
        // container's own host (a group box holds no windows: its rows become its siblings).
        HWND into = host;
        POINT offset{0, 0};
        if (rows[i].Parent >= 0 && static_cast<std::size_t>(rows[i].Parent) < i) {
            const BuiltControl& parent = built[static_cast<std::size_t>(rows[i].Parent)];
            if (KindView(parent.Row->Kind).Container) {
                into = parent.Window;
            } else {
                into = parent.Host;
                offset.x = parent.Offset.x + parent.Row->Place.Left;
                offset.y = parent.Offset.y + parent.Row->Place.Top;
            }
        }
        control.Host = into;
        control.Offset = offset;
        control.Shown = app::InitialState(rows[i]);
        control.Window = MakeControl(control);
        if (control.Window != nullptr) {
            byWindow_[control.Window] = control.Ref;
            byName_[app::ObjectName(rows[i])] = control.Window;
        }
        if (rows[i].Kind == ControlKind::Page && table == app::kFrameTable) {
            const int page = rows[i].Argument;
            if (page >= 0 && page < app::kPageCount && control.Window != nullptr) {
                BuildTable(page, control.Window);
            }
        }
    }
}

RECT MainWindow::PlaceOf(const BuiltControl& control) const {
    const app::Rect& place = control.HasShown ? control.Shown.Place : control.Row->Place;
    const int height = place.Height + KindView(control.Row->Kind).ExtraHeight;
    return ScaleRect(control.Offset.x + place.Left, control.Offset.y + place.Top, place.Width,
                     height, dpi_);
}

HFONT MainWindow::FontOf(const app::ControlRow& row) {
    FontStyle style;
    style.CentiPoints = static_cast<int>(std::lround(row.Font.Points * 100.0));
    style.Bold = row.Font.Bold;
    style.Italic = row.Font.Italic;
    style.Fixed = row.Font.Mono;
    return fonts_->Get(style);
}

HWND MainWindow::MakeControl(BuiltControl& control) {
    const app::ControlRow& row = *control.Row;
    const app::ControlState& state = control.Shown;
    const ControlKindView& kind = KindView(row.Kind);
    DWORD style = WS_CHILD | kind.Style;
    if (kind.RowStyle != nullptr) {
        style |= kind.RowStyle(row);
    }
    if (app::TakesFocus(row)) {
        style |= WS_TABSTOP;
    }
    if (IsAmountLabel(control.Ref)) {
        style |= SS_NOTIFY;  // a double-click on it asks for an exact amount (STN_DBLCLK)
    }
    if (kind.Grouped && (row.Index <= 0 || (control.Ref.Row > 0 &&
                                            tables_[static_cast<std::size_t>(control.Ref.Table)]
                                                   [static_cast<std::size_t>(control.Ref.Row - 1)]
                                                       .Row->Group != row.Group))) {
        style |= WS_GROUP;  // the first option of a group starts the arrow keys' group
    }
    if (state.Visible) {
        style |= WS_VISIBLE;
    }
    if (!state.Enabled) {
        style |= WS_DISABLED;
    }
    const RECT r = PlaceOf(control);
    const std::wstring caption = Widen(ControlText(row.Kind, kind.CreationText(row, state)));
    HWND window =
        CreateWindowExW(kind.ExStyle, kind.ClassName, caption.c_str(), style, r.left, r.top,
                        r.right - r.left, r.bottom - r.top, control.Host,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(app::ControlId(control.Ref))),
                        GetModuleHandleW(nullptr), &control);
    if (window == nullptr) {
        return nullptr;
    }
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(row)), FALSE);
    if (kind.Created != nullptr) {
        kind.Created(window, row, state);
    }
    return window;
}

// ---- Drawing what the session says ----

void MainWindow::ApplyState(BuiltControl& control, const app::ControlState& state, bool force) {
    HWND window = control.Window;
    if (window == nullptr) {
        return;
    }
    const app::ControlRow& row = *control.Row;
    const app::ControlState before = control.Shown;
    const bool first = force || !control.HasShown;
    const bool moved = first || state.Place != before.Place;
    control.Shown = state;
    control.HasShown = true;

    if (moved) {
        const RECT r = PlaceOf(control);
        SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (first || state.Enabled != before.Enabled) {
        EnableWindow(window, state.Enabled ? TRUE : FALSE);
    }
    const ControlKindView& kind = KindView(row.Kind);
    bool give = first;
    if (row.Kind == ControlKind::TextView || row.Kind == ControlKind::ComboBox) {
        // A multi-line box lays out every line it is given and a list adds its items one by one
        // (a large track's report and objects: most of its start-up under Wine): a hidden one
        // gets its text or items when it shows (GiveWaitingTexts).
        const bool changed = first || state.Text != before.Text || state.Items != before.Items;
        if ((changed || control.TextWaits) && !IsWindowVisible(window)) {
            control.TextWaits = true;
            textsWait_ = true;
        } else if (control.TextWaits) {
            control.TextWaits = false;
            give = true;
        }
    }
    if (kind.Show != nullptr && !control.TextWaits) {
        kind.Show(window, row, state, before, give);
    }
    if (first || state.Visible != before.Visible) {
        ShowWindow(window, state.Visible ? SW_SHOWNA : SW_HIDE);
        // The previews stand over the page panel they share the window with, so that the mouse
        // reaches them.
        if (state.Visible && row.Kind == ControlKind::Preview) {
            SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
}

void MainWindow::ApplyTable(int table, bool force) {
    if (table < 0 || static_cast<std::size_t>(table) >= tables_.size()) {
        return;
    }
    applying_ = true;
    for (BuiltControl& control : tables_[static_cast<std::size_t>(table)]) {
        ApplyState(control, session_.State(control.Ref), force);
    }
    GiveWaitingTexts();
    applying_ = false;
}

void MainWindow::GiveWaitingTexts() {
    if (!textsWait_) return;
    textsWait_ = false;
    for (auto& table : tables_) {
        for (BuiltControl& control : table) {
            if (!control.TextWaits) continue;
            if (IsWindowVisible(control.Window)) {
                ApplyState(control, control.Shown, false);
            } else {
                textsWait_ = true;
            }
        }
    }
}

void MainWindow::ApplyMenus() {
    if (menu_ == nullptr) {
        return;
    }
    const auto rows = app::MenuLayout();
    // A caption or the rows shown changed: the menus are made again (a menu bar has no hidden
    // items).
    bool rebuild = false;
    for (std::size_t i = 0; i < rows.size() && !rebuild; ++i) {
        rebuild = menuVisible_[i] != session_.MenuVisible(static_cast<int>(i)) ||
                  menuTexts_[i] != session_.MenuText(static_cast<int>(i));
    }
    if (rebuild && window_ != nullptr) {
        HMENU old = menu_;
        BuildMenus();
        SetMenu(window_, menu_);
        DestroyMenu(old);
        DrawMenuBar(window_);
    }
    // Walk every item of every popup, finding its row by its item data.
    std::vector<HMENU> pending{menu_};
    while (!pending.empty()) {
        HMENU menu = pending.back();
        pending.pop_back();
        const int count = GetMenuItemCount(menu);
        for (int position = 0; position < count; ++position) {
            MENUITEMINFOW info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_DATA | MIIM_SUBMENU | MIIM_FTYPE;
            if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info)) {
                continue;
            }
            if (info.hSubMenu != nullptr) {
                pending.push_back(info.hSubMenu);
            }
            if (info.fType & MFT_SEPARATOR) {
                continue;
            }
            const int row = static_cast<int>(info.dwItemData);
            if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) {
                continue;
            }
            EnableMenuItem(menu, static_cast<UINT>(position),
                           MF_BYPOSITION | (session_.MenuEnabled(row) ? MF_ENABLED : MF_GRAYED));
            if (rows[static_cast<std::size_t>(row)].Checkable) {
                CheckMenuItem(
                    menu, static_cast<UINT>(position),
                    MF_BYPOSITION | (session_.MenuChecked(row) ? MF_CHECKED : MF_UNCHECKED));
            }
        }
    }
    if (window_ != nullptr) {
        DrawMenuBar(window_);
    }
}

void MainWindow::Changed(const app::Changes& changes) {
    if (window_ == nullptr) {
        return;
    }
    if (changes.Title) {
        const std::wstring title = Widen(session_.Title());
        SetWindowTextW(window_, title.c_str());
    }
    if (changes.Menus) {
        ApplyMenus();
    }
    if (changes.Frame) {
        ApplyTable(app::kFrameTable, false);
    }
    for (int page = 0; page < app::kPageCount; ++page) {
        if (changes.Pages & (1u << page)) {
            ApplyTable(page, false);
        }
    }
    if (changes.FocusPage) {
        FocusFirstControl(session_.CurrentPage());
    }
    if (changes.Previews) {
        for (const BuiltControl& control : tables_[app::kFrameTable]) {
            if (control.Row->Kind == ControlKind::Preview && control.Window != nullptr) {
                InvalidateRect(control.Window, nullptr, FALSE);
            }
        }
    }
    if (changes.LargeView) {
        if (!largeView_) {
            largeView_ = std::make_unique<LargeViewWindow>(session_, services_, window_);
        }
        largeView_->Show();
    }
    if (changes.TrackColours && largeView_) largeView_->SetColouring(session_.TrackColouring());
    if (changes.CheckTrack) {
        if (!check_) {
            check_ = std::make_unique<CheckWindow>(
                [this](const Vector3& point) {
                    if (!largeView_) {
                        largeView_ =
                            std::make_unique<LargeViewWindow>(session_, services_, window_);
                    }
                    largeView_->Show();
                    largeView_->ShowPlace(point);
                },
                window_);
        }
        check_->Show(session_.Check());
    }
    const bool analysed = changes.Previews || changes.Title || changes.AnalysisSettings;
    if (analysed && largeView_) largeView_->DocumentChanged();
    if (changes.RideAnalysis) {
        if (!rideAnalysis_) {
            rideAnalysis_ = std::make_unique<RideAnalysisWindow>(session_, services_, window_);
        }
        rideAnalysis_->Show();
    }
    if (analysed && rideAnalysis_) rideAnalysis_->DocumentChanged();
    if (changes.CloseWindow) {
        PostMessageW(window_, WM_CLOSE, 0, 0);
    }
}

void MainWindow::DropFiles(const std::vector<std::string>& paths) { session_.OpenDropped(paths); }

void MainWindow::AskAmount(int page) {
    if (page < 0 || page >= app::kPageCount) return;
    const app::PageModel& model = session_.Page(page);
    if (model.AmountBar() < 0) return;
    // The page's question ("Distance to Move:"), with the amount its label shows.
    const std::string prompt = model.AmountQuestion();
    const std::string shown = session_.State({page, model.AmountLabel()}).Text;
    const std::optional<std::string> typed =
        askText_ ? askText_(app::PageTitle(page), prompt, shown)
                 : AskText(window_, app::PageTitle(page), prompt, shown);
    if (typed) session_.EnterAmount(page, *typed);
}

// ---- Density ----

void MainWindow::SizeToClient() {
    // A maximised window keeps the size of its monitor's work area.
    if (IsZoomed(window_)) return;
    // The layout's client size (the design size at first) at the current density.
    const app::ClientSize client = app::LaidOutSize(session_.Client());
    const int wantWidth = Scale(client.Width, dpi_);
    const int wantHeight = Scale(client.Height, dpi_);
    // The menu bar may take another height than the estimate: correct by what the client
    // area really is.
    for (int attempt = 0; attempt < 3; ++attempt) {
        RECT client{};
        RECT outer{};
        GetClientRect(window_, &client);
        GetWindowRect(window_, &outer);
        const int dx = wantWidth - (client.right - client.left);
        const int dy = wantHeight - (client.bottom - client.top);
        if (dx == 0 && dy == 0) {
            return;
        }
        SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left + dx,
                     outer.bottom - outer.top + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

SIZE MainWindow::LeastOuterSize() const {
    const int width = Scale(app::kClientWidth, dpi_);
    const int height = Scale(app::kClientHeight, dpi_);
    // The frame and menu bar as they really are (their metrics need not follow a density the
    // window was asked to lay out at), else as the system estimates them.
    RECT outer{}, client{};
    if (window_ != nullptr && !IsIconic(window_) && GetWindowRect(window_, &outer) &&
        GetClientRect(window_, &client) && client.right > 0 && client.bottom > 0) {
        return {width + (outer.right - outer.left) - client.right,
                height + (outer.bottom - outer.top) - client.bottom};
    }
    return OuterSizeForClient(width, height, kMainStyle, kMainExStyle, true, dpi_);
}

void MainWindow::ClientResized() {
    // Not built yet, minimised, or on its way to another density's size.
    if (tables_.empty() || IsIconic(window_) || sizingForDpi_) return;
    RECT client{};
    GetClientRect(window_, &client);
    session_.ResizeClient(
        {MulDiv(client.right, kLayoutDpi, dpi_), MulDiv(client.bottom, kLayoutDpi, dpi_)});
    // The previews are drawn by the core at the pixels their boxes show.
    app::PreviewPair pixels;
    for (const BuiltControl& control : tables_[app::kFrameTable]) {
        if (control.Row->Kind != ControlKind::Preview || control.Window == nullptr) continue;
        RECT inner{};
        GetClientRect(control.Window, &inner);
        pixels[control.Row->Index == 1 ? 1 : 0] = {inner.right, inner.bottom,
                                                   static_cast<double>(dpi_) / kLayoutDpi};
    }
    session_.SetPreviewPixels(pixels);
}

void MainWindow::ApplyDpi(int dpi, const RECT* suggested) {
    if (dpi <= 0) {
        return;
    }
    dpi_ = dpi;
    // New fonts first; the old ones are deleted only after every control has let go of them.
    auto fonts = std::make_unique<FontCache>(dpi_);
    std::swap(fonts, fonts_);
    // The layout keeps its size: the sizes the window passes through on the way are not the
    // user's.
    sizingForDpi_ = true;
    if (suggested != nullptr) {
        SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SizeToClient();
    sizingForDpi_ = false;
    for (auto& table : tables_) {
        for (BuiltControl& control : table) {
            if (control.Window == nullptr) {
                continue;
            }
            const RECT r = PlaceOf(control);
            SetWindowPos(control.Window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            SendMessageW(control.Window, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(*control.Row)),
                         TRUE);
        }
    }
    fonts.reset();
    ClientResized();
    InvalidateRect(window_, nullptr, TRUE);
}

// ---- The keyboard's focus ----

void MainWindow::RememberFocus() {
    HWND focus = GetFocus();
    if (window_ != nullptr && focus != nullptr && IsChild(window_, focus)) lastFocus_ = focus;
}

bool MainWindow::FocusFirstControl(int page) {
    if (page < 0 || page >= app::kPageCount || static_cast<std::size_t>(page) >= tables_.size()) {
        return false;
    }
    for (const BuiltControl& control : tables_[static_cast<std::size_t>(page)]) {
        if (control.Window == nullptr || !app::TakesFocus(*control.Row) ||
            !IsWindowVisible(control.Window) || !IsWindowEnabled(control.Window)) {
            continue;
        }
        // Of a group of options, Tab reaches the chosen one.
        if (control.Row->Kind == ControlKind::Option && session_.State(control.Ref).Value == 0) {
            continue;
        }
        SetFocus(control.Window);
        lastFocus_ = control.Window;
        return true;
    }
    return false;
}

void MainWindow::RestoreFocus() {
    if (lastFocus_ != nullptr && IsWindow(lastFocus_) && IsChild(window_, lastFocus_) &&
        IsWindowVisible(lastFocus_) && IsWindowEnabled(lastFocus_)) {
        SetFocus(lastFocus_);
        return;
    }
    // The control is gone from view (its page was changed): the page shown, else the first
    // control in the Tab order.
    if (FocusFirstControl(session_.CurrentPage())) return;
    if (HWND first = GetNextDlgTabItem(window_, nullptr, FALSE)) SetFocus(first);
}

// ---- Lookup ----

bool MainWindow::IsAmountLabel(app::ControlRef ref) const {
    if (ref.Table < 0 || ref.Table >= app::kPageCount) return false;
    const app::PageModel& model = session_.Page(ref.Table);
    return model.AmountBar() >= 0 && ref.Row == model.AmountLabel();
}

HWND MainWindow::Find(std::string_view objectName) const {
    if (objectName == "frmMain") {
        return window_;
    }
    auto found = byName_.find(objectName);
    return found == byName_.end() ? nullptr : found->second;
}

const BuiltControl* MainWindow::ControlOf(HWND window) const {
    auto found = byWindow_.find(window);
    return found == byWindow_.end() ? nullptr : Control(found->second);
}

const BuiltControl* MainWindow::Control(app::ControlRef ref) const {
    if (ref.Table < 0 || static_cast<std::size_t>(ref.Table) >= tables_.size()) {
        return nullptr;
    }
    const auto& table = tables_[static_cast<std::size_t>(ref.Table)];
    if (ref.Row < 0 || static_cast<std::size_t>(ref.Row) >= table.size()) {
        return nullptr;
    }
    return &table[static_cast<std::size_t>(ref.Row)];
}

std::vector<const BuiltControl*> MainWindow::Controls() const {
    std::vector<const BuiltControl*> all;
    if (tables_.empty()) {
        return all;
    }
    for (const BuiltControl& control : tables_[app::kFrameTable]) {
        all.push_back(&control);
    }
    for (int page = 0; page < app::kPageCount; ++page) {
        for (const BuiltControl& control : tables_[static_cast<std::size_t>(page)]) {
            all.push_back(&control);
        }
    }
    return all;
}

// ---- Input ----

void MainWindow::OnCommand(WPARAM w, LPARAM l) {
    const int id = LOWORD(w);
    const int code = HIWORD(w);
    if (id == IDOK) {
        // Enter, as the dialog navigation reports it: goes to the text box that has the focus.
        if (const BuiltControl* focus = ControlOf(GetFocus())) {
            if (focus->Row->Kind == ControlKind::TextBox) {
                Act(focus->Ref, true);
            }
        }
        return;
    }
    if (l == 0) {
        // A menu entry or an accelerator.
        const int row = id - app::kMenuIdBase;
        if (row >= 0 && static_cast<std::size_t>(row) < app::MenuLayout().size()) {
            session_.Choose(row);
        }
        return;
    }
    if (applying_) {
        return;
    }
    const app::ControlRef ref = app::ControlFromId(id);
    const BuiltControl* control = Control(ref);
    if (control == nullptr || control->Window != reinterpret_cast<HWND>(l)) {
        return;
    }
    if (code == STN_DBLCLK && IsAmountLabel(ref)) {
        AskAmount(ref.Table);
        return;
    }
    const ControlKindView& kind = KindView(control->Row->Kind);
    if (kind.Command != nullptr) {
        kind.Command(session_, ref, *control->Row, control->Window, code);
    }
}

void MainWindow::Act(app::ControlRef ref, bool enter) {
    if (enter) {
        session_.Enter(ref);
    } else {
        session_.Press(ref);
    }
}

void MainWindow::OnScroll(WPARAM w, LPARAM l) {
    HWND bar = reinterpret_cast<HWND>(l);
    const BuiltControl* control = ControlOf(bar);
    if (control == nullptr || control->Row->Kind != ControlKind::ScrollBar || applying_) {
        return;
    }
    const app::ScrollRange& range = control->Row->Range;
    const int value = session_.State(control->Ref).Value;
    int next = value;
    switch (LOWORD(w)) {
        case SB_LINELEFT:
            next = value - 1;
            break;
        case SB_LINERIGHT:
            next = value + 1;
            break;
        case SB_PAGELEFT:
            next = value - range.LargeChange;
            break;
        case SB_PAGERIGHT:
            next = value + range.LargeChange;
            break;
        case SB_LEFT:
            next = 0;
            break;
        case SB_RIGHT:
            next = range.Max;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
            // A 32-bit track position when the bar reports one, else the message's 16 bits.
            next = GetScrollInfo(bar, SB_CTL, &info) && LOWORD(w) == SB_THUMBTRACK
                       ? info.nTrackPos
                       : static_cast<int>(HIWORD(w));
            break;
        }
        default:
            return;
    }
    next = std::clamp(next, 0, range.Max);
    if (next != value) {
        session_.Change(control->Ref, next);
    }
}

LRESULT CALLBACK MainWindow::MainProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        // Bound before any other message, unbound in WM_NCDESTROY.
        auto* create = reinterpret_cast<CREATESTRUCTW*>(l);
        auto* made = static_cast<MainWindow*>(create->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(made));
        if (made != nullptr) {
            made->window_ = window;
        }
    }
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(window, message, w, l);
    }
    return self->Handle(message, w, l);
}

LRESULT MainWindow::Handle(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_COMMAND:
            OnCommand(w, l);
            return 0;
        case WM_HSCROLL:
            OnScroll(w, l);
            return 0;
        case WM_CLOSE:
            if (session_.RequestClose()) {
                session_.RememberPlacement(Placement());
                DestroyWindow(window_);
            }
            return 0;
        case WM_GETMINMAXINFO: {
            const SIZE least = LeastOuterSize();
            auto* info = reinterpret_cast<MINMAXINFO*>(l);
            info->ptMinTrackSize.x = least.cx;
            info->ptMinTrackSize.y = least.cy;
            return 0;
        }
        case WM_SIZE:
        case WM_MOVE:
            if (!IsZoomed(window_) && !IsIconic(window_)) GetWindowRect(window_, &normal_);
            if (message == WM_SIZE && w != SIZE_MINIMIZED) ClientResized();
            break;
        case WM_DESTROY:
            session_.AttachView(nullptr, app::OwnerHandle{});
            PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY: {
            HWND window = window_;
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            window_ = nullptr;
            return DefWindowProcW(window, message, w, l);
        }
        case WM_ACTIVATE:
            // As a dialog does: the control with the focus is remembered when the window is
            // left (a dialog over it, another program) and has it again when the window is back.
            if (LOWORD(w) == WA_INACTIVE) {
                RememberFocus();
                return 0;
            }
            if (HIWORD(w) == 0) {  // not minimized
                RestoreFocus();
                return 0;
            }
            break;
        case WM_DPICHANGED:
            ApplyDpi(LOWORD(w), reinterpret_cast<const RECT*>(l));
            return 0;
        case WM_DROPFILES: {
            HDROP drop = reinterpret_cast<HDROP>(w);
            std::vector<std::string> paths;
            const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
            for (UINT i = 0; i < count; ++i) {
                std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
                DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size()));
                path.resize(path.size() - 1);
                paths.push_back(Narrow(path));
            }
            DragFinish(drop);
            DropFiles(paths);
            return 0;
        }
        default:
            break;
    }
    return DefWindowProcW(window_, message, w, l);
}

// ---- The view's own control classes ----

bool MainWindow::IsOnWhite(const BuiltControl& control) const {
    if (control.Row->Kind == ControlKind::WhitePanel) {
        return true;
    }
    const BuiltControl* host = ControlOf(control.Host);
    return host != nullptr && host->Row->Kind == ControlKind::WhitePanel;
}

void MainWindow::Paint(BuiltControl& control, HDC dc) {
    const ControlKindView& kind = KindView(control.Row->Kind);
    if (kind.Paint == nullptr) {
        return;
    }
    KindPaint paint;
    paint.Dc = dc;
    GetClientRect(control.Window, &paint.Client);
    paint.Row = control.Row;
    paint.State = &session_.State(control.Ref);
    paint.Session = &session_;
    paint.Dpi = dpi_;
    paint.OnWhite = IsOnWhite(control);
    paint.Focused = GetFocus() == control.Window;
    kind.Paint(paint);
}

LRESULT MainWindow::HandleChild(BuiltControl& control, UINT message, WPARAM w, LPARAM l) {
    HWND window = control.Window;  // set in WM_NCCREATE, before any other message
    const ControlKind kind = control.Row->Kind;
    const bool white = IsOnWhite(control);
    HBRUSH background =
        white ? static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)) : GetSysColorBrush(COLOR_BTNFACE);
    switch (message) {
        case WM_COMMAND:
        case WM_HSCROLL:
        case WM_NOTIFY:
            // Panels pass their controls' notifications to the window that handles them all.
            return SendMessageW(window_, message, w, l);
        case WM_CTLCOLORSTATIC: {
            HDC dc = reinterpret_cast<HDC>(w);
            const BuiltControl* child = ControlOf(reinterpret_cast<HWND>(l));
            if (child != nullptr && child->Row->Kind == ControlKind::TextView) {
                SetBkColor(dc, GetSysColor(COLOR_WINDOW));
                SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
                return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
            }
            SetBkMode(dc, TRANSPARENT);
            if (!IsWindowEnabled(reinterpret_cast<HWND>(l))) {
                SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
            } else {
                SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
            }
            return reinterpret_cast<LRESULT>(white
                                                 ? static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))
                                                 : GetSysColorBrush(COLOR_BTNFACE));
        }
        case WM_CTLCOLORBTN:
            SetBkMode(reinterpret_cast<HDC>(w), TRANSPARENT);
            return reinterpret_cast<LRESULT>(white
                                                 ? static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))
                                                 : GetSysColorBrush(COLOR_BTNFACE));
        case WM_SETCURSOR: {
            const BuiltControl* under = ControlOf(reinterpret_cast<HWND>(w));
            if (under != nullptr && (under->Row->Flags & app::kClickable) &&
                IsWindowEnabled(under->Window)) {
                SetCursor(LoadCursorW(nullptr, IDC_HAND));
                return TRUE;
            }
            break;
        }
        case WM_ERASEBKGND: {
            const Erase erase = KindView(kind).Background;
            if (erase == Erase::None) {
                return 1;  // the whole box is painted by WM_PAINT
            }
            RECT r{};
            GetClientRect(window, &r);
            FillRect(reinterpret_cast<HDC>(w), &r,
                     erase == Erase::Window ? GetSysColorBrush(COLOR_WINDOW) : background);
            return 1;
        }
        case WM_PRINTCLIENT:
            Paint(control, reinterpret_cast<HDC>(w));
            return 0;
        case WM_SETFONT:
            control.Font = reinterpret_cast<HFONT>(w);
            if (LOWORD(l)) InvalidateRect(window, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(control.Font);
        case WM_PAINT: {
            PaintScope paint(window);
            Paint(control, paint.Dc());
            return 0;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            if (kind == ControlKind::Picture) InvalidateRect(window, nullptr, TRUE);
            break;
        case WM_LBUTTONDBLCLK:
            // A double-click on a preview opens the large view.
            if (kind == ControlKind::Preview) {
                session_.RequestLargeView();
                return 0;
            }
            break;
        case WM_LBUTTONUP:
        case BM_CLICK:
            if (kind == ControlKind::Picture && (control.Row->Flags & app::kClickable) &&
                IsWindowEnabled(window)) {
                SendMessageW(control.Host, WM_COMMAND,
                             MAKEWPARAM(app::ControlId(control.Ref), STN_CLICKED),
                             reinterpret_cast<LPARAM>(window));
                return 0;
            }
            break;
        default:
            break;
    }
    return DefWindowProcW(window, message, w, l);
}

}  // namespace railkit::win32
