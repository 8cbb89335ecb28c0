// The element Rotate page: the angle bar (the track Rotate page's rules), one button per axis
// and the help text.
#pragma once

#include <string>

#include "app/page_model.h"
#include "common/number_format.h"

namespace railkit::app {

extern const PageParts kElementRotatePage;

// The name of the page's action, as Undo names it.
inline constexpr const char* kActionElementRotate = "Rotate Element";

// Returns "Rotated by 90 degrees about the X axis." for button index 0 X, 1 Z or 2 Y (the
// order of the page's buttons).
std::string ElementRotateFeedback(int axisButton, double degrees,
                                  const common::NumberSeparators& separators);

}  // namespace railkit::app
