#include "win32/control_kinds.h"

#include <commctrl.h>

#include <algorithm>
#include <array>

#include "win32/artwork.h"
#include "win32/dpi.h"
#include "win32/gdi.h"
#include "win32/wide_text.h"

namespace railkit::win32 {
namespace {

using app::ControlKind;
using app::ControlRow;
using app::ControlState;

// ---- Pieces several kinds share ----

std::string StateText(const ControlRow&, const ControlState& state) { return state.Text; }

std::string NoText(const ControlRow&, const ControlState&) { return {}; }

// Sets the window's text when the state's text changed (a text box keeps what the user typed
// when it already reads so).
void ShowText(HWND window, const ControlRow& row, const ControlState& state,
              const ControlState& before, bool first) {
    if (!first && state.Text == before.Text) return;
    const std::string text = row.Kind == ControlKind::TextView ? WithCrLf(state.Text)
                                                               : ControlText(row.Kind, state.Text);
    const std::wstring wide = Widen(text);
    if (row.Kind != ControlKind::TextBox || WindowText(window) != wide) {
        SetWindowTextW(window, wide.c_str());
    }
}

// The view's own controls draw their state: a change asks for a new paint.
void Repaint(HWND window, const ControlRow&, const ControlState& state, const ControlState& before,
             bool first) {
    if (first || state.Value != before.Value || state.Text != before.Text ||
        state.Colour != before.Colour) {
        InvalidateRect(window, nullptr, TRUE);
    }
}

// ---- Panels and pages: a raised one-pixel edge ----

void PaintPanel(const KindPaint& p) {
    // The raised edge: highlight on the first row and column, dark shadow on the last ones; one
    // screen pixel whatever the density.
    const RECT& r = p.Client;
    Pen light{CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DHILIGHT))};
    Pen dark{CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW))};
    {
        SelectObjectScope select(p.Dc, light.Get());
        MoveToEx(p.Dc, 0, r.bottom - 1, nullptr);
        LineTo(p.Dc, 0, 0);
        LineTo(p.Dc, r.right, 0);
    }
    SelectObjectScope select(p.Dc, dark.Get());
    MoveToEx(p.Dc, r.right - 1, 0, nullptr);
    LineTo(p.Dc, r.right - 1, r.bottom - 1);
    LineTo(p.Dc, -1, r.bottom - 1);
}

// ---- Labels ----

DWORD LabelStyle(const ControlRow& row) {
    DWORD style = (row.Flags & app::kAlignRight)    ? SS_RIGHT
                  : (row.Flags & app::kAlignCentre) ? SS_CENTER
                  : (row.Flags & app::kWordWrap)    ? SS_LEFT
                                                    : SS_LEFTNOWORDWRAP;
    if (row.Flags & app::kClickable) style |= SS_NOTIFY;
    return style;
}

// A clickable label: a STATIC in the Tab order that shows a dotted focus frame while focused
// (Enter and Space are handled by the window's Dispatch).
LRESULT CALLBACK ClickLabelProc(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR id,
                                DWORD_PTR) {
    switch (message) {
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateRect(window, nullptr, TRUE);
            break;
        case WM_PAINT: {
            const LRESULT result = DefSubclassProc(window, message, w, l);
            if (GetFocus() == window) {
                HDC dc = GetDC(window);
                RECT r{};
                GetClientRect(window, &r);
                DrawFocusRect(dc, &r);
                ReleaseDC(window, dc);
            }
            return result;
        }
        case WM_NCDESTROY:
            RemoveWindowSubclass(window, ClickLabelProc, id);
            break;
        default:
            break;
    }
    return DefSubclassProc(window, message, w, l);
}

void LabelCreated(HWND window, const ControlRow& row, const ControlState&) {
    if (row.Flags & app::kClickable) SetWindowSubclass(window, ClickLabelProc, 1, 0);
}

// A clickable label or picture reports a click as STN_CLICKED.
void ClickCommand(app::Session& session, app::ControlRef control, const ControlRow& row, HWND,
                  int code) {
    if (code == STN_CLICKED && (row.Flags & app::kClickable)) session.Press(control);
}

// ---- Pictures: the program's artwork ----

std::string PictureText(const ControlRow& row, const ControlState&) { return row.Caption; }

void PaintPicture(const KindPaint& p) {
    DrawArt(p.Dc, p.Client, p.Row->Picture, p.Row->Index,
            p.OnWhite ? RGB(255, 255, 255) : GetSysColor(COLOR_BTNFACE));
    if ((p.Row->Flags & app::kClickable) && p.Focused) DrawFocusRect(p.Dc, &p.Client);
}

// ---- Buttons, check boxes, options ----

void ButtonCommand(app::Session& session, app::ControlRef control, const ControlRow&, HWND,
                   int code) {
    if (code == BN_CLICKED) session.Press(control);
}

void ShowCheckBox(HWND window, const ControlRow& row, const ControlState& state,
                  const ControlState& before, bool first) {
    ShowText(window, row, state, before, first);
    SendMessageW(window, BM_SETCHECK,
                 state.Value == 0   ? BST_UNCHECKED
                 : state.Value == 2 ? BST_INDETERMINATE
                                    : BST_CHECKED,
                 0);
}

// A click on a box ticks or clears it.
void CheckBoxCommand(app::Session& session, app::ControlRef control, const ControlRow&, HWND,
                     int code) {
    if (code == BN_CLICKED) session.Change(control, session.State(control).Value == 0 ? 1 : 0);
}

void ShowOption(HWND window, const ControlRow& row, const ControlState& state,
                const ControlState& before, bool first) {
    ShowText(window, row, state, before, first);
    SendMessageW(window, BM_SETCHECK, state.Value != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
}

void OptionCommand(app::Session& session, app::ControlRef control, const ControlRow&, HWND,
                   int code) {
    if (code == BN_CLICKED) session.Change(control, 1);
}

// ---- Scroll bars (their WM_HSCROLL is handled by the window) ----

void ScrollBarCreated(HWND window, const ControlRow& row, const ControlState& state) {
    SCROLLINFO info{
        sizeof info, SIF_RANGE | SIF_POS | SIF_PAGE, 0, row.Range.Max, 0, state.Value, 0};
    SetScrollInfo(window, SB_CTL, &info, FALSE);
}

void ShowScrollBar(HWND window, const ControlRow&, const ControlState& state, const ControlState&,
                   bool) {
    SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, state.Value, 0};
    SetScrollInfo(window, SB_CTL, &info, TRUE);
}

// ---- Text boxes, lists and the overview ----

void TextBoxCommand(app::Session& session, app::ControlRef control, const ControlRow&, HWND window,
                    int code) {
    if (code == EN_CHANGE) session.Edit(control, Narrow(WindowText(window)));
}

void ShowComboBox(HWND window, const ControlRow&, const ControlState& state,
                  const ControlState& before, bool first) {
    if (first || state.Items != before.Items) {
        // Thousands of objects are added with redraw off and room for them asked for first, so
        // that the box neither repaints nor grows its storage once per item.
        SendMessageW(window, WM_SETREDRAW, FALSE, 0);
        SendMessageW(window, CB_RESETCONTENT, 0, 0);
        std::size_t characters = 0;
        for (const std::string& item : state.Items) characters += item.size() + 1;
        SendMessageW(window, CB_INITSTORAGE, state.Items.size(),
                     static_cast<LPARAM>(characters * sizeof(wchar_t)));
        for (const std::string& item : state.Items) {
            const std::wstring wide = Widen(item);
            SendMessageW(window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
        }
        SendMessageW(window, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(window, nullptr, TRUE);
    }
    SendMessageW(window, CB_SETCURSEL, static_cast<WPARAM>(state.Value), 0);
}

void ComboBoxCommand(app::Session& session, app::ControlRef control, const ControlRow&, HWND window,
                     int code) {
    if (code == CBN_SELCHANGE) {
        const auto index = SendMessageW(window, CB_GETCURSEL, 0, 0);
        session.Change(control, static_cast<int>(index));
    }
}

std::string TextViewText(const ControlRow&, const ControlState& state) {
    return WithCrLf(state.Text);
}

// ---- The previews, the progress bar and the icon preview ----

void PaintPreview(const KindPaint& p) {
    const RECT& r = p.Client;
    const int index = p.Row->Index == 1 ? 1 : 0;
    const preview::RasterSurface& surface = p.Session->Preview(index);
    if (r.right == surface.Width() && r.bottom == surface.Height()) {
        BlitRaster(p.Dc, 0, 0, surface);
        return;
    }
    Bitmap dib = DibFromRaster(surface);
    MemoryDc memory(p.Dc);
    if (dib && memory.Get() != nullptr) {
        SelectObjectScope select(memory.Get(), dib.Get());
        const int mode = SetStretchBltMode(p.Dc, COLORONCOLOR);
        StretchBlt(p.Dc, 0, 0, r.right, r.bottom, memory.Get(), 0, 0, surface.Width(),
                   surface.Height(), SRCCOPY);
        SetStretchBltMode(p.Dc, mode);
    }
}

void PaintProgress(const KindPaint& p) {
    const ControlState& state = *p.State;
    if (state.Value < 0) return;
    RECT filled = p.Client;
    filled.right = MulDiv(p.Client.right, std::min(state.Value, 100), 100);
    const std::uint32_t c = state.Colour;
    Brush fill{CreateSolidBrush(RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF))};
    FillRect(p.Dc, &filled, fill.Get());
}

void PaintIconPreview(const KindPaint& p) {
    const ControlState& state = *p.State;
    const RECT& r = p.Client;
    const int side = Scale(32, p.Dpi);
    RECT box{(r.right - side) / 2, (r.bottom - side) / 2, 0, 0};
    box.right = box.left + side;
    box.bottom = box.top + side;
    if (state.Value >= 0) {
        DrawArt(p.Dc, box, preview::Picture::TrackFileIcon, state.Value, GetSysColor(COLOR_WINDOW));
    } else if (!state.Text.empty()) {
        const std::wstring file = Widen(state.Text);
        HICON icon = static_cast<HICON>(
            LoadImageW(nullptr, file.c_str(), IMAGE_ICON, side, side, LR_LOADFROMFILE));
        if (icon != nullptr) {
            DrawIconEx(p.Dc, box.left, box.top, icon, side, side, 0, nullptr, DI_NORMAL);
            DestroyIcon(icon);
        }
    }
}

// ---- The table ----

ControlKindView Panel() {
    ControlKindView v;
    v.ClassName = kPanelClass;
    // Clipped by its siblings: the previews stand over the page panels and must not be painted
    // over by them.
    v.Style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    v.ExStyle = WS_EX_CONTROLPARENT;
    v.Container = true;
    v.CreationText = &NoText;
    v.Paint = &PaintPanel;
    return v;
}

ControlKindView WhitePanel() {
    ControlKindView v = Panel();
    v.Paint = nullptr;  // plain white
    return v;
}

ControlKindView Label() {
    ControlKindView v;
    v.ClassName = L"STATIC";
    v.Style = SS_NOPREFIX;
    v.RowStyle = &LabelStyle;
    v.CreationText = &StateText;
    v.Created = &LabelCreated;
    v.Show = &ShowText;
    v.Command = &ClickCommand;
    return v;
}

ControlKindView Picture() {
    ControlKindView v;
    v.ClassName = kPictureClass;
    v.CreationText = &PictureText;
    v.Show = &Repaint;
    v.Command = &ClickCommand;
    v.Paint = &PaintPicture;
    return v;
}

ControlKindView ButtonLike(DWORD style) {
    ControlKindView v;
    v.ClassName = L"BUTTON";
    v.Style = style;
    v.Mnemonic = true;
    v.CreationText = &StateText;
    v.Show = &ShowText;
    return v;
}

ControlKindView Button() {
    ControlKindView v = ButtonLike(BS_PUSHBUTTON);
    v.Command = &ButtonCommand;
    return v;
}

ControlKindView CheckBox() {
    ControlKindView v = ButtonLike(BS_CHECKBOX);
    v.Show = &ShowCheckBox;
    v.Command = &CheckBoxCommand;
    return v;
}

ControlKindView Option() {
    ControlKindView v = ButtonLike(BS_RADIOBUTTON);
    v.Grouped = true;
    v.Show = &ShowOption;
    v.Command = &OptionCommand;
    return v;
}

ControlKindView GroupBox() { return ButtonLike(BS_GROUPBOX); }

ControlKindView ScrollBar() {
    ControlKindView v;
    v.ClassName = L"SCROLLBAR";
    v.Style = SBS_HORZ;
    v.CreationText = &StateText;
    v.Created = &ScrollBarCreated;
    v.Show = &ShowScrollBar;
    return v;
}

ControlKindView TextBox() {
    ControlKindView v;
    v.ClassName = L"EDIT";
    v.Style = ES_AUTOHSCROLL;
    v.ExStyle = WS_EX_CLIENTEDGE;
    v.CreationText = &StateText;
    v.Show = &ShowText;
    v.Command = &TextBoxCommand;
    return v;
}

ControlKindView ComboBox() {
    ControlKindView v;
    v.ClassName = L"COMBOBOX";
    v.Style = CBS_DROPDOWNLIST | WS_VSCROLL;
    v.ExtraHeight = 160;
    v.CreationText = &NoText;
    v.Show = &ShowComboBox;
    v.Command = &ComboBoxCommand;
    return v;
}

ControlKindView TextView() {
    ControlKindView v;
    v.ClassName = L"EDIT";
    v.Style =
        ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | ES_AUTOVSCROLL | WS_VSCROLL | WS_HSCROLL;
    v.ExStyle = WS_EX_CLIENTEDGE;
    v.CreationText = &TextViewText;
    v.Show = &ShowText;
    return v;
}

ControlKindView OwnSunken(const wchar_t* className, Erase erase, void (*paint)(const KindPaint&),
                          bool textAtCreation) {
    ControlKindView v;
    v.ClassName = className;
    v.ExStyle = WS_EX_CLIENTEDGE;
    v.Background = erase;
    v.CreationText = textAtCreation ? &StateText : &NoText;
    v.Paint = paint;
    return v;
}

ControlKindView Preview() { return OwnSunken(kPreviewClass, Erase::None, &PaintPreview, false); }

ControlKindView ProgressBar() {
    ControlKindView v = OwnSunken(kProgressClass, Erase::Window, &PaintProgress, false);
    v.Show = &Repaint;
    return v;
}

ControlKindView IconPreview() {
    ControlKindView v = OwnSunken(kIconClass, Erase::Window, &PaintIconPreview, true);
    v.Show = &Repaint;
    return v;
}

// In the order of app::ControlKind.
const std::array<ControlKindView, 16>& Kinds() {
    static const std::array<ControlKindView, 16> kinds{
        Panel(),       // Panel
        Panel(),       // Page
        WhitePanel(),  // WhitePanel
        Label(),      Picture(),  Button(),   CheckBox(), Option(),      ScrollBar(),  TextBox(),
        ComboBox(),   TextView(), GroupBox(), Preview(),  ProgressBar(), IconPreview()};
    return kinds;
}

static_assert(static_cast<int>(ControlKind::IconPreview) == 15,
              "one entry of the table per control kind, in the enum's order");

}  // namespace

const ControlKindView& KindView(ControlKind kind) {
    return Kinds().at(static_cast<std::size_t>(kind));
}

std::string ControlText(ControlKind kind, const std::string& text) {
    if (!KindView(kind).Mnemonic) return text;
    std::string out;
    out.reserve(text.size() + 2);
    for (char c : text) {
        if (c == '&') out.push_back('&');
        out.push_back(c);
    }
    return out;
}

std::string WithCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
            out.push_back('\r');
        }
        out.push_back(text[i]);
    }
    return out;
}

std::wstring WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    return text;
}

}  // namespace railkit::win32
