// Node Smoother: evens out the bending of the track's curve.
#pragma once

#include "track/track_record.h"

namespace railkit::tools {

// Leaves straight curves alone, moves the control points of every curved node towards the plane
// of its neighbours' control points (20 half steps, then a full step for even nodes; a
// candidate outside -220 < X, Z < 220, 0 < Y < 150 is not applied) and slides each such node
// along its tangent to where the curvature of both sides matches. Neighbours are taken
// cyclically. Clears Flag3 of every node. Any track size is handled; a curve or node whose
// directions cannot be measured (zero lengths, unusable cosines) is left as it is, so no
// coordinate becomes NaN. Cannot fail.
void SmoothNodes(track::TrackRecord& track);

}  // namespace railkit::tools
