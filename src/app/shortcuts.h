// The window's keyboard shortcuts as data: each names a key combination and the menu entry it
// chooses. Both views bind them from this table.
#pragma once

#include <span>
#include <string_view>

namespace railkit::app {

// Modifier keys of a shortcut.
inline constexpr unsigned kShortcutCtrl = 1u << 0;
inline constexpr unsigned kShortcutShift = 1u << 1;

struct ShortcutRow {
    const char* Keys;    // the portable text of the combination ("Ctrl+Shift+Z")
    unsigned Modifiers;  // kShortcutCtrl, kShortcutShift
    char Key;            // the letter key, upper case ('Z')
    const char* Menu;    // the menu entry it chooses ("mnuEditRedo")
};

// Ctrl+O Open, Ctrl+S Save, Ctrl+Shift+S Save As, Ctrl+Z Undo, Ctrl+Y and Ctrl+Shift+Z Redo,
// Ctrl+Q Exit. The first row of an entry is the one its menu shows.
std::span<const ShortcutRow> Shortcuts();

// The shortcut a menu entry shows beside its caption ("Ctrl+S"), or "" when it has none.
const char* MenuShortcut(std::string_view menuName);

}  // namespace railkit::app
