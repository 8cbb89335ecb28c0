#include "app/control_row.h"

namespace railkit::app {

std::string ObjectName(const ControlRow& row) {
    std::string name = row.Name;
    if (row.Index >= 0) {
        // Appended piece by piece: GCC 12 misreads a temporary's copy here (-Wrestrict).
        name += '_';
        name += std::to_string(row.Index);
    }
    return name;
}

bool TakesFocus(const ControlRow& row) {
    switch (row.Kind) {
        case ControlKind::Button:
        case ControlKind::CheckBox:
        case ControlKind::Option:
        case ControlKind::ScrollBar:
        case ControlKind::TextBox:
        case ControlKind::ComboBox:
        case ControlKind::TextView:
            return true;
        case ControlKind::Label:
        case ControlKind::Picture:
            // The tool column and the toolbar pictures: Enter or Space presses them.
            return (row.Flags & kClickable) != 0;
        default:
            return false;
    }
}

int FindRow(std::span<const ControlRow> rows, std::string_view name, int index) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].Name == name && rows[i].Index == index) return static_cast<int>(i);
    }
    return -1;
}

std::string DisplayText(std::string_view caption) {
    std::string text;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                text += '&';
                ++i;
            }
            continue;
        }
        text += caption[i];
    }
    return text;
}

}  // namespace railkit::app
