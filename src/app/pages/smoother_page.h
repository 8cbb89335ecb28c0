// The Node Smoother page: one button that smooths the track's nodes.
#pragma once

#include <cstdint>
#include <string>

#include "app/page_model.h"

namespace railkit::app {

extern const PageParts kSmootherPage;

// The name of the page's action, as Undo names it.
inline constexpr const char* kActionSmooth = "Smooth Nodes";

// Returns "Smoothed 24 nodes."
std::string SmoothFeedback(std::int64_t nodes);

}  // namespace railkit::app
