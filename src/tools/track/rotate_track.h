// Rotate: turns the whole track about the vertical axis through the world origin.
#pragma once

#include "track/track_record.h"

namespace railkit::tools {

// Turns Pos, CtrlIn and CtrlOut of every node by angle degrees about the Y axis through the
// origin (positive turns east towards north, anticlockwise in the top view) and, when
// withSupports, every free node and the Pos of every fundamental node. Heights stay. Cannot fail.
void RotateTrack(track::TrackRecord& track, float angle, bool withSupports);

}  // namespace railkit::tools
