// The window's layouts as whole tables: the main frame (the tool column, the title bar, the page
// hosts and the previews), every page's table from the page registry, and the menus. A view
// creates its widgets from these tables, in table order (which is also the keyboard's Tab
// order), and names each control by its row (see control_row.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/control_row.h"

namespace railkit::app {

// The main window's design client area at 96 dpi: its first and least size.
inline constexpr int kClientWidth = 633;
inline constexpr int kClientHeight = 445;

// A size of the client area in pixels at 96 dpi.
struct ClientSize {
    int Width = kClientWidth;
    int Height = kClientHeight;
    friend bool operator==(const ClientSize&, const ClientSize&) = default;
};

// The size the window lays out at for a client area of client: never smaller than the design
// size in either direction (a smaller window shows the design layout, cut off).
ClientSize LaidOutSize(ClientSize client);

// What each preview box gains over its design size of 224 x 224 at a client area of client:
// half the extra width (the two boxes share it) and all the extra height.
struct PreviewGrowth {
    int Width = 0;
    int Height = 0;
    friend bool operator==(const PreviewGrowth&, const PreviewGrowth&) = default;
};
PreviewGrowth GrowthOfPreviews(ClientSize client);

// The tables: pages 0 .. 15 by their index, then the main frame (the tool column with its
// labels and marker, the title bar with the toolbar pictures and lblTitle, the sixteen page
// hosts and the two previews, in that order).
inline constexpr int kFrameTable = kPageCount;
inline constexpr int kTableCount = kPageCount + 1;

// The rows of table (a page index or kFrameTable); empty for any other value.
std::span<const ControlRow> Layout(int table);

// The place of every row of table (in its host, as Place) when the client area is client: each
// row's Place moved or grown as its Anchoring says, the hosts first. At the design size (and
// below it) every place is the row's Place. Empty for a value that is no table.
std::vector<Rect> Arrange(int table, ClientSize client);

// The control with object name objectName ("btnTMove_0", "frmMain" excluded) in any table, or
// an invalid reference.
ControlRef FindControl(std::string_view objectName);

// Numeric ids for views that number their controls (Win32 control ids, WM_COMMAND): one id per
// row of every table, from kControlIdBase up to below kControlIdBase + kTableCount * 256.
inline constexpr int kControlIdBase = 1000;
int ControlId(ControlRef control);
// The control of an id made by ControlId, or an invalid reference.
ControlRef ControlFromId(int id);

// Returns the title lblTitle shows for a page, or "" for a value that is no page.
const char* PageTitle(int page);

// Returns true for the pages that show the two previews above their controls.
bool PageShowsPreviews(int page);

// ---- Menus ----

enum class MenuKind : std::uint8_t { Menu, Entry, Separator };

// One entry of the menu bar. Parent is the row of its menu, -1 for a menu of the bar itself.
struct MenuRow {
    MenuKind Kind = MenuKind::Entry;
    const char* Name = "";
    const char* Caption = "";
    int Parent = -1;
    Command Action = Command::None;
    int Argument = 0;          // the page of ShowPage
    const char* Address = "";  // the web address of OpenLink
    bool Checkable = false;    // shows a tick when Session::MenuChecked says so
};

// The menu bar in order: File, Edit, View, Track, Element, NoLimits, Info (with its Internet
// submenu).
std::span<const MenuRow> MenuLayout();

// The row of the menu entry named name, or -1.
int FindMenuRow(std::string_view name);

// Numeric ids of menu rows (Win32 menu item ids): kMenuIdBase + row.
inline constexpr int kMenuIdBase = 100;

}  // namespace railkit::app
