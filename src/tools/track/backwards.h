// Backwards Rebuild: rebuilds the track so that it is ridden the other way.
#pragma once

#include "track/track_record.h"

namespace railkit::tools {

// Drops every node's pre-fabricated supports, reverses the node order (CtrlIn and CtrlOut trade
// places, Roll is negated), reverses segments 0 .. SegmentCount - 2 with the speed values of
// station, lift, transport and brake segments made negative (the last segment keeps its index),
// and sets TrainCount to 1. Positions, supports other than the prefab ones, scenery and
// CompleteCircuit stay. Cannot fail.
void RebuildBackwards(track::TrackRecord& track);

}  // namespace railkit::tools
