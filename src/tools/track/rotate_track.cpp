#include "tools/track/rotate_track.h"

#include "geometry/matrix3d.h"
#include "tools/track/track_points.h"

namespace railkit::tools {

void RotateTrack(track::TrackRecord& track, float angle, bool withSupports) {
    const Matrix4 m = geometry::MatrixRotationY(angle);
    ForEachTrackPoint(track, withSupports,
                      [&m](Vector3& p) { p = geometry::MatrixTransformPoint(m, p); });
}

}  // namespace railkit::tools
