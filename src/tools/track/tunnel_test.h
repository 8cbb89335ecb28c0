// Tunnel Test: sets the tunnel flag of every segment at once.
#pragma once

#include <cstdint>

#include "track/track_record.h"

namespace railkit::tools {

// Mode values of SetTunnels, the indexes of the page's buttons.
inline constexpr std::int16_t kTunnelToggle = 0;
inline constexpr std::int16_t kTunnelAll = 1;
inline constexpr std::int16_t kTunnelNone = 2;

// For segments 0 .. SegmentCount - 1: mode 0 inverts Tunnel, 1 sets it, 2 clears it; any other
// mode changes nothing. Cannot fail.
void SetTunnels(track::TrackRecord& track, std::int16_t mode);

}  // namespace railkit::tools
