// The length of a track's centre curve.
#pragma once

#include "track/track_record.h"

namespace railkit::tools {

// The length in metres of the chain of Bezier curves from node to node (and back to node 0 when
// CompleteCircuit), each measured as 101 straight pieces at t = 0, 0.01, ... in double precision
// and summed in a float. 0 for fewer than two nodes. Only the nodes the vector holds are read.
float TrackLength(const track::TrackRecord& track);

}  // namespace railkit::tools
