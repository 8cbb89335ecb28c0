// Scale: resizes the whole track about the world origin.
#pragma once

#include "track/track_record.h"

namespace railkit::tools {

// Multiplies X, Y and Z of Pos, CtrlIn and CtrlOut of every node by factor (1 = 100 %) and, when
// withSupports, of every free node and the Pos of every fundamental node. Heights scale too.
// Products are worked out in double and stored as floats. Cannot fail.
void ScaleTrack(track::TrackRecord& track, float factor, bool withSupports);

}  // namespace railkit::tools
