// The Scale page: the percentage bar with its label, the supports box and Scale.
#pragma once

#include <string>

#include "app/page_model.h"
#include "common/number_format.h"

namespace railkit::app {

extern const PageParts kScalePage;

// The name of the page's action, as Undo names it.
inline constexpr const char* kActionScale = "Scale";

// The range of hsTScale (Min 0, SmallChange 1), in hundredths of a percent, and its first
// position.
inline constexpr int kScaleMax = 20000;
inline constexpr int kScaleLargeChange = 100;
inline constexpr int kScaleDefault = 10000;

// Returns the factor for bar position value (value / 10000 in double, as a float; 1 is 100 %).
float ScaleFactor(int value);

// Returns the label for bar position value: value / 100 as "##0.00" then "%" ("100.00%",
// "0.01%").
std::string ScaleLabel(int value, const common::NumberSeparators& separators = {});

// Returns "Scaled to 250.00%." (the factor 1 is 100 %).
std::string ScaleFeedback(double factor, const common::NumberSeparators& separators);

}  // namespace railkit::app
