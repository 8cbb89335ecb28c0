// The element Reverse page: one button that reverses the element.
#pragma once

#include <cstdint>
#include <string>

#include "app/page_model.h"

namespace railkit::app {

extern const PageParts kElementReversePage;

// The name of the page's action, as Undo names it.
inline constexpr const char* kActionReverse = "Reverse Element";

// Returns "Element reversed: 5 nodes."
std::string ReverseFeedback(std::int64_t nodes);

}  // namespace railkit::app
