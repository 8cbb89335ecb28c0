#include "tools/track/move_track.h"

#include "tools/track/track_points.h"

namespace railkit::tools {
namespace {

void Shift(Vector3& p, const Vector3& offset) {
    p.X = static_cast<float>(static_cast<double>(p.X) + offset.X);
    p.Y = static_cast<float>(static_cast<double>(p.Y) + offset.Y);
    p.Z = static_cast<float>(static_cast<double>(p.Z) + offset.Z);
}

}  // namespace

void MoveTrack(track::TrackRecord& track, const Vector3& offset, bool withSupports) {
    ForEachTrackPoint(track, withSupports, [&offset](Vector3& p) { Shift(p, offset); });
}

}  // namespace railkit::tools
