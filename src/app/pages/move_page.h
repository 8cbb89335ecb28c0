// The Move page: the distance bar with its label, the supports box and one button per
// direction. The window and railkit-cli share its rules.
#pragma once

#include <string>

#include "app/page_model.h"
#include "common/number_format.h"
#include "common/vector3.h"

namespace railkit::app {

extern const PageParts kMovePage;

// The name of the page's action, as Undo names it.
inline constexpr const char* kActionMove = "Move";

// The range of hsTMove (Min 0, SmallChange 1), in hundredths of a metre, and its first
// position.
inline constexpr int kMoveMax = 1000;
inline constexpr int kMoveLargeChange = 10;
inline constexpr int kMoveDefault = 500;

// Returns the distance in metres for bar position value (value / 100, as a float).
float MoveDistance(int value);

// Returns the offset of button index 0 "N" (Z = -d), 1 "S" (Z = +d), 2 "E" (X = +d), 3 "W"
// (X = -d), 4 "U" (Y = +d) or 5 "D" (Y = -d); any other index gives (0, 0, 0).
Vector3 MoveOffset(int buttonIndex, float distance);

// Returns the label for bar position value: the distance as "#0.00" then " meters." ("5.00
// meters."), with the locale's separators.
std::string MoveLabel(int value, const common::NumberSeparators& separators = {});

// Returns "Moved 5.00 m north." for button index 0 N, 1 S, 2 E, 3 W, 4 U ("up") or 5 D
// ("down"), the distance in metres with two decimals and the user's separators.
std::string MoveFeedback(int direction, double metres, const common::NumberSeparators& separators);

}  // namespace railkit::app
