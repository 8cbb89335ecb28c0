// Move: shifts the whole track.
#pragma once

#include "common/vector3.h"
#include "track/track_record.h"

namespace railkit::tools {

// Adds offset (metres) to Pos, CtrlIn and CtrlOut of every node and, when withSupports, to every
// free node and to the Pos of every fundamental node. Sums are worked out in double and stored as
// floats. Nothing else changes. Cannot fail.
void MoveTrack(track::TrackRecord& track, const Vector3& offset, bool withSupports);

}  // namespace railkit::tools
