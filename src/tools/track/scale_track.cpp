#include "tools/track/scale_track.h"

#include "tools/track/track_points.h"

namespace railkit::tools {
namespace {

void Multiply(Vector3& p, double factor) {
    p.X = static_cast<float>(p.X * factor);
    p.Y = static_cast<float>(p.Y * factor);
    p.Z = static_cast<float>(p.Z * factor);
}

}  // namespace

void ScaleTrack(track::TrackRecord& track, float factor, bool withSupports) {
    const double f = factor;
    ForEachTrackPoint(track, withSupports, [f](Vector3& p) { Multiply(p, f); });
}

}  // namespace railkit::tools
