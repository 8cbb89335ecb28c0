// The Backwards Rebuild page: one button that rebuilds the track backwards, and its help text.
#pragma once

#include <cstdint>
#include <string>

#include "app/page_model.h"

namespace railkit::app {

extern const PageParts kBackwardsPage;

// The name of the page's action, as Undo names it.
inline constexpr const char* kActionBackwards = "Backwards Rebuild";

// Returns "Track rebuilt backwards: 24 nodes."
std::string BackwardsFeedback(std::int64_t nodes);

}  // namespace railkit::app
