// One control of a layout table as data: its kind, object name, caption, place at 96 dpi, font
// and first state, and the small lookups that work on one row or one table. The pages build
// their tables from these rows; layout.h holds the lookups over all tables.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "app/page_id.h"
#include "preview/artwork.h"

namespace railkit::app {

// The window caption at start, before any document.
inline constexpr const char* kDesignCaption = "NoLimits Rail-Kit";

// A rectangle in pixels at 96 dpi, relative to the containing control.
struct Rect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

enum class ControlKind : std::uint8_t {
    Panel,        // ucFrame: a panel with a one-pixel raised edge that holds other controls
    Page,         // ucFTab(i): a ucFrame that hosts page Argument's own table
    WhitePanel,   // a plain white panel (picAbout)
    Label,        // static text; with kClickable it reports clicks (the tool column)
    Picture,      // a picture drawn by the view (Art); with kClickable it reports clicks
    Button,       // push button
    CheckBox,     // two-state check box (a grey state counts as ticked)
    Option,       // option (radio) button; options of one Group exclude each other
    ScrollBar,    // horizontal scroll bar: Min 0, SmallChange 1, Range.Max, Range.LargeChange
    TextBox,      // single-line text box
    ComboBox,     // drop-down list
    TextView,     // multi-line, read-only, not wrapped, scrollable text (txtOverview)
    GroupBox,     // a frame with a caption that holds other controls
    Preview,      // pbView: a sunken box (224 x 224 at the design size) showing a preview picture
                  // that fills it inside its border
    ProgressBar,  // pbNLEnvOrganize: a sunken box filled from the left to a percentage
    IconPreview,  // imgNLAssoc: a sunken box showing one track file icon
};

// A font: Arial (Liberation Sans where missing) or, Mono, Courier New (Liberation Mono).
struct FontStyle {
    double Points = 8.25;
    bool Bold = false;
    bool Italic = false;
    bool Mono = false;
    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

// First-state and style flags of a row.
inline constexpr std::uint32_t kChecked = 1u << 0;      // check box ticked, option chosen
inline constexpr std::uint32_t kDisabled = 1u << 1;     // starts disabled
inline constexpr std::uint32_t kHidden = 1u << 2;       // starts hidden
inline constexpr std::uint32_t kWordWrap = 1u << 3;     // text wraps at the width (help texts)
inline constexpr std::uint32_t kAlignRight = 1u << 4;   // text right-aligned
inline constexpr std::uint32_t kAlignCentre = 1u << 5;  // text centred horizontally
inline constexpr std::uint32_t kClickable = 1u << 6;    // label or picture that reports clicks

// How a row follows its host when the window grows beyond its design size (the host: the
// containing Panel, WhitePanel or GroupBox, else the page's ucFTab or the client area). The
// window never lays out smaller than its design size, where every row stands at its Place.
enum class Anchor : std::uint8_t {
    Fixed,                // keeps its place and size
    Right,                // keeps its distance to the host's right edge
    Centre,               // keeps its place relative to the host's horizontal middle
    Bottom,               // keeps its distance to the host's bottom edge
    BottomRight,          // keeps its distances to the host's bottom and right edges
    BottomAcross,         // keeps its distance to the host's bottom edge and grows as wide as it
    Across,               // grows as wide as the host grows
    Down,                 // grows as tall as the host grows
    Both,                 // grows as wide and as tall as the host grows
    Preview,              // a preview box: half the host's extra width, all its extra height, box 1
                          // moved right by the growth of box 0
    BelowPreviews,        // moves down with the previews' bottom
    BelowPreviewsAcross,  // moves down with the previews' bottom and grows as wide as the host
};

// What a frame or menu row does when clicked or chosen.
enum class Command : std::uint8_t {
    None,
    Open,          // OpenDocument with an empty path (the Open dialog)
    SaveAs,        // SaveDocumentAs
    Exit,          // closes the window as its close box does (with the unsaved-changes question)
    ShowPage,      // ShowTab(Argument)
    OpenLink,      // opens the row's web address
    Save,          // SaveDocument: writes the document to the file it came from
    Undo,          // takes back the last tool action
    Redo,          // repeats the tool action last taken back
    OpenRecent,    // opens recent file Argument (0: the latest)
    LargeView,     // asks the view to open the large view
    Export,        // File > Export...: the document to another program's format
    CheckTrack,    // View > Check Track...: asks the view to show the check window
    RideAnalysis,  // asks the view to open the Ride Analysis window
    TrackColours,  // colours the large view's track: Argument 0 plain, 1 speed, 2 vertical g
    PreviewsFit,   // View > Fit Previews: the small previews frame the document, or not
};

// The number of recent-file entries of the File menu.
inline constexpr int kRecentMenuCount = 8;

// The range of a scroll bar (Min is 0 and SmallChange 1 for every bar).
struct ScrollRange {
    int Max = 0;
    int LargeChange = 1;
    int Value = 0;  // first position
};

// One control. Captions are in the toolkits' mnemonic markup: "&&" shows one "&" (see
// DisplayText). Parent is the row of the containing Panel, WhitePanel or GroupBox in the same
// table, or -1 for the table's host (the client area, or the page's ucFTab).
struct ControlRow {
    ControlKind Kind = ControlKind::Label;
    const char* Name = "";     // object name without the array index
    int Index = -1;            // index in the control array, -1 when not in one
    const char* Caption = "";  // text; tooltip of a picture; title of a group box
    Rect Place{};
    FontStyle Font{};
    int Parent = -1;
    int Group = 0;  // option group; 0 none
    std::uint32_t Flags = 0;
    ScrollRange Range{};
    // The program's picture a Picture row shows, number Index, drawn to fill its place.
    preview::Picture Picture = preview::Picture::None;
    Command Action = Command::None;  // frame rows: what a click does
    int Argument = 0;                // the page of ShowPage and Page rows
    Anchor Anchoring = Anchor::Fixed;
};

// A control: its table and its row there.
struct ControlRef {
    int Table = -1;
    int Row = -1;
    bool Valid() const { return Table >= 0 && Row >= 0; }
    friend bool operator==(const ControlRef&, const ControlRef&) = default;
};

// The object name of a row: Name, or Name "_" Index for a control array ("lblTrackTools_9").
std::string ObjectName(const ControlRow& row);

// True for the rows the keyboard's Tab key stops at (buttons, boxes, options, bars, text boxes,
// lists, the overview text and the clickable labels and pictures), in table order.
bool TakesFocus(const ControlRow& row);

// Returns the row named name with this index (-1: not in an array), or -1 when there is none.
int FindRow(std::span<const ControlRow> rows, std::string_view name, int index = -1);

// The text a caption shows: "&&" becomes "&", a single "&" (an access key mark) is dropped.
std::string DisplayText(std::string_view caption);

}  // namespace railkit::app
