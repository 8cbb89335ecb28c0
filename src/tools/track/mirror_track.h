// Mirror: reflects the track across the east-west or the north-south line through the origin.
#pragma once

#include <cstdint>

#include "track/track_record.h"

namespace railkit::tools {

// Axis values of MirrorTrack.
inline constexpr std::int16_t kMirrorNorthSouth = 0;  // negates Z
inline constexpr std::int16_t kMirrorEastWest = 1;    // negates X

// Negates Z (axis 0) or X (axis 1) of Pos, CtrlIn and CtrlOut of every node and, when
// withSupports, of every free node and the Pos of every fundamental node. Any other axis changes
// nothing. Mirroring twice restores every coordinate bit for bit. Cannot fail.
void MirrorTrack(track::TrackRecord& track, std::int16_t axis, bool withSupports);

}  // namespace railkit::tools
