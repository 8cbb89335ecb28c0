// Element Rotate: turns an element about one axis through the origin.
#pragma once

#include <cstdint>

#include "element/element_record.h"

namespace railkit::tools {

// Axis values of RotateElement, the indexes of the page's buttons.
inline constexpr std::int16_t kElementAxisX = 0;
inline constexpr std::int16_t kElementAxisZ = 1;
inline constexpr std::int16_t kElementAxisY = 2;

// Turns Pos, CtrlOut and CtrlIn of every node by angle degrees about the X (axis 0), Z (1) or
// Y (2) axis; a positive angle about Y turns east towards north. Roll and flags stay. Any other
// axis changes nothing. Cannot fail.
void RotateElement(element::ElementRecord& element, std::int16_t axis, float angle);

}  // namespace railkit::tools
