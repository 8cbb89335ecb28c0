// Shuttle Make: doubles an open track back over itself and closes the circuit.
#pragma once

#include "track/track_record.h"

namespace railkit::tools {

// Appends, for nodes N - 1 down to 0, a copy standing at the same place with CtrlIn and CtrlOut
// swapped and Roll negated (0 becomes -0), each with a new normal segment of default settings;
// then NodeCount = SegmentCount = 2 * N and CompleteCircuit = true. Segments 0 .. N - 1 keep
// their settings. Does not look at CompleteCircuit (the page enables its button only for open
// tracks, see ShuttleEnabled in app/pages/shuttle_page.h). Cannot fail.
void MakeShuttle(track::TrackRecord& track);

}  // namespace railkit::tools
