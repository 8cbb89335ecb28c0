#include "track/track_record.h"

namespace railkit::track {

void ClearTrack(TrackRecord& track) { track = TrackRecord{}; }

}  // namespace railkit::track
