#include "app/page_rows.h"

namespace railkit::app::rows {

ControlRow Anchored(ControlRow row, Anchor anchor) {
    row.Anchoring = anchor;
    return row;
}

ControlRow Below(ControlRow row) { return Anchored(row, Anchor::BelowPreviews); }

int Add(Rows& rows, ControlRow row) {
    rows.push_back(row);
    return static_cast<int>(rows.size()) - 1;
}

ControlRow Label(const char* name, int index, const char* caption, Rect place, FontStyle font,
                 int parent, std::uint32_t flags) {
    ControlRow row;
    row.Kind = ControlKind::Label;
    row.Name = name;
    row.Index = index;
    row.Caption = caption;
    row.Place = place;
    row.Font = font;
    row.Parent = parent;
    row.Flags = flags;
    return row;
}

ControlRow Help(const char* name, const char* caption, Rect place) {
    return Label(name, -1, caption, place, kRegular, -1, kWordWrap);
}

ControlRow Of(ControlKind kind, const char* name, int index, const char* caption, Rect place,
              int parent, std::uint32_t flags) {
    ControlRow row;
    row.Kind = kind;
    row.Name = name;
    row.Index = index;
    row.Caption = caption;
    row.Place = place;
    row.Parent = parent;
    row.Flags = flags;
    return row;
}

ControlRow Button(const char* name, int index, const char* caption, Rect place, int parent) {
    return Of(ControlKind::Button, name, index, caption, place, parent);
}

ControlRow Box(const char* name, int index, const char* caption, Rect place, bool ticked,
               int parent) {
    return Of(ControlKind::CheckBox, name, index, caption, place, parent, ticked ? kChecked : 0);
}

ControlRow Bar(const char* name, Rect place, int max, int largeChange, int value) {
    ControlRow row = Of(ControlKind::ScrollBar, name, -1, "", place);
    row.Range = {max, largeChange, value};
    return row;
}

void AddAmount(Rows& rows, const char* caption, const char* captionName, const char* bar,
               const char* label, int max, int largeChange, int value) {
    constexpr int kTop = kBelowPreviews;
    Add(rows, Below(Label(captionName, -1, caption, {8, kTop, 200, 13})));
    Add(rows, Anchored(Bar(bar, {8, kTop + 18, 489, 17}, max, largeChange, value),
                       Anchor::BelowPreviewsAcross));
    Add(rows, Below(Label(label, -1, "", {8, kTop + 40, 200, 13})));
}

}  // namespace railkit::app::rows
