#include "tools/overview/track_length.h"

#include "geometry/track_curve.h"

namespace railkit::tools {

float TrackLength(const track::TrackRecord& track) { return geometry::TrackCurveLength(track); }

}  // namespace railkit::tools
