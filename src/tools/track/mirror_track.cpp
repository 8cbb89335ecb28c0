#include "tools/track/mirror_track.h"

#include "tools/track/track_points.h"

namespace railkit::tools {

void MirrorTrack(track::TrackRecord& track, std::int16_t axis, bool withSupports) {
    if (axis != kMirrorNorthSouth && axis != kMirrorEastWest) return;
    float Vector3::*coordinate = axis == kMirrorNorthSouth ? &Vector3::Z : &Vector3::X;
    ForEachTrackPoint(track, withSupports,
                      [coordinate](Vector3& p) { p.*coordinate = -(p.*coordinate); });
}

}  // namespace railkit::tools
