// The Shuttle Make page: "Make Shuttle", enabled exactly when the track is not a circuit, and
// its help text.
#pragma once

#include <cstdint>
#include <string>

#include "app/page_model.h"
#include "track/track_record.h"

namespace railkit::app {

extern const PageParts kShuttlePage;

// The name of the page's action, as Undo names it.
inline constexpr const char* kActionShuttle = "Make Shuttle";

// Why a circuit cannot be made a shuttle: the first sentence of the page's help text, and what
// railkit-cli says when it refuses.
inline constexpr const char* kShuttleRefusal =
    "Shuttle Coasters can only be created from a Non-Circut track.";

// Returns true when "Make Shuttle" is enabled: exactly when the track is not a complete circuit.
bool ShuttleEnabled(const track::TrackRecord& track);

// Returns "Shuttle made: 48 nodes, 47 segments." with the counts after the action.
std::string ShuttleFeedback(std::int64_t nodes, std::int64_t segments);

}  // namespace railkit::app
