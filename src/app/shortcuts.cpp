#include "app/shortcuts.h"

#include <array>

namespace railkit::app {
namespace {

constexpr std::array<ShortcutRow, 7> kShortcuts{{
    {"Ctrl+O", kShortcutCtrl, 'O', "mnuOpen"},
    {"Ctrl+S", kShortcutCtrl, 'S', "mnuSave"},
    {"Ctrl+Shift+S", kShortcutCtrl | kShortcutShift, 'S', "mnuSaveAs"},
    {"Ctrl+Z", kShortcutCtrl, 'Z', "mnuEditUndo"},
    {"Ctrl+Y", kShortcutCtrl, 'Y', "mnuEditRedo"},
    {"Ctrl+Shift+Z", kShortcutCtrl | kShortcutShift, 'Z', "mnuEditRedo"},
    {"Ctrl+Q", kShortcutCtrl, 'Q', "mnuExit"},
}};

}  // namespace

std::span<const ShortcutRow> Shortcuts() { return kShortcuts; }

const char* MenuShortcut(std::string_view menuName) {
    for (const ShortcutRow& row : kShortcuts) {
        if (menuName == row.Menu) return row.Keys;
    }
    return "";
}

}  // namespace railkit::app
