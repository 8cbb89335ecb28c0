// The Remove Data page: thirteen category boxes, Select All, UnSelect All and Remove Selected
// Data.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/page_model.h"
#include "tools/track/remove_data.h"

namespace railkit::app {

extern const PageParts kRemovePage;

// The name of the page's action, as Undo names it.
inline constexpr const char* kActionRemoveData = "Remove Data";

// Returns the flags for RemoveData from the ticks of boxes chkRemove 0 .. 12 (box 12, "Wooden
// Catwalks", is the eighth flag; boxes 7 .. 11 follow it).
tools::RemoveFlags RemoveFlagsFromBoxes(const std::array<bool, 13>& ticked);

// Returns true when "Tunnels" and "Custom Colors" are enabled: exactly when "Track" is not
// ticked.
bool RemoveSubOptionsEnabled(bool trackTicked);

// Returns "Removed Trees and 3D Objects." naming the categories removed (by their box captions,
// in page order), or "Nothing was selected to remove." when none was.
std::string RemoveFeedback(const std::vector<std::string>& categories);

}  // namespace railkit::app
