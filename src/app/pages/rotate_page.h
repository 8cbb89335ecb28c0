// The track Rotate page: the angle bar with its label, the supports box and Rotate. The
// element Rotate page shares its bar's rules.
#pragma once

#include <string>

#include "app/amounts.h"
#include "app/page_model.h"
#include "common/number_format.h"

namespace railkit::app {

extern const PageParts kRotatePage;

// The name of the page's action, as Undo names it.
inline constexpr const char* kActionRotate = "Rotate";

// The range of hsTRotate and hsERotate (Min 0, SmallChange 1), in degrees + 360, and their
// first position.
inline constexpr int kRotateMax = 720;
inline constexpr int kRotateLargeChange = 5;
inline constexpr int kRotateDefault = 360;

// The message for an angle typed that the bars cannot take.
inline constexpr const char* kRotateAmountMessage =
    "Enter an angle from -360 to 360 degrees, in whole degrees.";

// Returns the angle in degrees for bar position value (value - 360).
float RotateAngle(int value);

// Returns the label for bar position value: value - 360 as plain decimal then " degrees." ("0
// degrees.", "-360 degrees.").
std::string RotateLabel(int value);

// Returns RotateLabel(value); the label does not group digits, so the separators are unused.
std::string RotateEcho(int value, const common::NumberSeparators& separators);

// Returns "Rotated by 90 degrees." (negative angles with their sign).
std::string RotateFeedback(double degrees, const common::NumberSeparators& separators);

// Returns an angle as the pages show it: whole degrees plainly, fractions with up to two
// decimals, then " degrees".
std::string Degrees(double degrees, const common::NumberSeparators& separators);

}  // namespace railkit::app
