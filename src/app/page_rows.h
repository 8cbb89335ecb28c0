// Helpers that build the rows of a layout table: labels, help texts, buttons, boxes, bars and
// the amount block of the pages with a scroll bar. The frame and every page file use them.
#pragma once

#include <vector>

#include "app/control_row.h"

namespace railkit::app::rows {

using Rows = std::vector<ControlRow>;

inline constexpr FontStyle kRegular{};
inline constexpr FontStyle kBold{8.25, true};

// The top of the first control on the pages that show the previews above them.
inline constexpr int kBelowPreviews = 238;

// Returns row with anchor set (how it follows the window when that grows).
ControlRow Anchored(ControlRow row, Anchor anchor);
// Returns row moved down with the previews' bottom when the window grows.
ControlRow Below(ControlRow row);

// Adds row to rows and returns its row number.
int Add(Rows& rows, ControlRow row);

// Returns a static text row.
ControlRow Label(const char* name, int index, const char* caption, Rect place,
                 FontStyle font = kRegular, int parent = -1, std::uint32_t flags = 0);

// Returns a label that wraps its text at its width (the pages' help texts).
ControlRow Help(const char* name, const char* caption, Rect place);

// Returns a row of any kind with the fields most rows set.
ControlRow Of(ControlKind kind, const char* name, int index, const char* caption, Rect place,
              int parent = -1, std::uint32_t flags = 0);

// Returns a push button row.
ControlRow Button(const char* name, int index, const char* caption, Rect place, int parent = -1);

// Returns a check box row, ticked at start when ticked is true.
ControlRow Box(const char* name, int index, const char* caption, Rect place, bool ticked,
               int parent = -1);

// Returns a horizontal scroll bar row with its range and first position.
ControlRow Bar(const char* name, Rect place, int max, int largeChange, int value);

// Adds the amount block of a page with a bar: the caption above the bar (the question a view
// asks when the user wants to type an exact amount), the bar, and the label that echoes it.
void AddAmount(Rows& rows, const char* caption, const char* captionName, const char* bar,
               const char* label, int max, int largeChange, int value);

}  // namespace railkit::app::rows
