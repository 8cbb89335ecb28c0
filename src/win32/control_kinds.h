// What each kind of control is in the Win32 view: the window class and styles it is made with,
// the text it starts with, how it shows a state, what its notifications mean to the session
// and how the view's own classes paint it. One entry per kind of app::ControlKind, so that a new
// kind is one new entry.
#pragma once

#include <windows.h>

#include <string>

#include "app/control_row.h"
#include "app/page_model.h"
#include "app/session.h"

namespace railkit::win32 {

// The window classes of the view's own controls.
inline constexpr const wchar_t* kPanelClass = L"RailkitPanel";
inline constexpr const wchar_t* kPictureClass = L"RailkitPicture";
inline constexpr const wchar_t* kPreviewClass = L"RailkitPreview";
inline constexpr const wchar_t* kProgressClass = L"RailkitProgress";
inline constexpr const wchar_t* kIconClass = L"RailkitIconPreview";

// What a paint of one of the view's own controls draws from.
struct KindPaint {
    HDC Dc = nullptr;
    RECT Client{};
    const app::ControlRow* Row = nullptr;
    const app::ControlState* State = nullptr;  // the session's state of the control
    const app::Session* Session = nullptr;
    int Dpi = 96;
    bool OnWhite = false;  // the control stands on the white start page
    bool Focused = false;
};

// How the background of one of the view's own controls is erased.
enum class Erase : unsigned char {
    Face,    // the dialog face (white on the start page)
    Window,  // the window colour (sunken boxes)
    None,    // the paint covers everything
};

struct ControlKindView {
    const wchar_t* ClassName = L"STATIC";
    DWORD Style = 0;         // added to WS_CHILD
    DWORD ExStyle = 0;       // extended style
    bool Container = false;  // holds the windows of its rows (panels, pages)
    bool Mnemonic = false;   // reads "&" as an access key mark: a shown "&" is written "&&"
    bool Grouped = false;    // the first of its group starts the arrow keys' group (options)
    Erase Background = Erase::Face;
    int ExtraHeight = 0;  // layout pixels below the row's place (a drop-down list's list)
    // The style bits the row adds (alignment, notifications), or null.
    DWORD (*RowStyle)(const app::ControlRow& row) = nullptr;
    // The text the window is made with, before the mnemonic rule.
    std::string (*CreationText)(const app::ControlRow& row,
                                const app::ControlState& state) = nullptr;
    // Runs after the window was made and given its font, or null.
    void (*Created)(HWND window, const app::ControlRow& row,
                    const app::ControlState& state) = nullptr;
    // Shows state (text, value, list); before is what was shown, first is true at the first
    // showing.
    void (*Show)(HWND window, const app::ControlRow& row, const app::ControlState& state,
                 const app::ControlState& before, bool first) = nullptr;
    // Passes a WM_COMMAND notification code of the window to the session, or null.
    void (*Command)(app::Session& session, app::ControlRef control, const app::ControlRow& row,
                    HWND window, int code) = nullptr;
    // Paints one of the view's own controls, or null.
    void (*Paint)(const KindPaint& paint) = nullptr;
};

// Returns the entry of kind.
const ControlKindView& KindView(app::ControlKind kind);

// Returns the text a control of kind is given for text: "&" doubled where the kind reads it as
// an access key mark.
std::string ControlText(app::ControlKind kind, const std::string& text);

// Returns text with "\r\n" line ends, as an edit control shows them.
std::string WithCrLf(const std::string& text);

// Returns the text of a window.
std::wstring WindowText(HWND window);

}  // namespace railkit::win32
