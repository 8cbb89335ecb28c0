#include "tools/track/rotate_track.h"

#include "geometry/matrix3d.h"
#include "tools/track/used_count.h"

namespace railkit::tools {

void RotateTrack(track::TrackRecord& track, float angle, bool withSupports) {
    using geometry::MatrixTransformPoint;
    const Matrix4 m = geometry::MatrixRotationY(angle);
    const std::size_t nodes = UsedCount(track.NodeCount, track.Nodes);
    for (std::size_t i = 0; i < nodes; ++i) {
        track::TrackNode& node = track.Nodes[i];
        node.Pos = MatrixTransformPoint(m, node.Pos);
        node.CtrlIn = MatrixTransformPoint(m, node.CtrlIn);
        node.CtrlOut = MatrixTransformPoint(m, node.CtrlOut);
    }
    if (!withSupports) return;
    const std::size_t free = UsedCount(track.FreeNodeCount, track.FreeNodes);
    for (std::size_t i = 0; i < free; ++i)
        track.FreeNodes[i] = MatrixTransformPoint(m, track.FreeNodes[i]);
    const std::size_t fund = UsedCount(track.FundNodeCount, track.FundNodes);
    for (std::size_t i = 0; i < fund; ++i) {
        track.FundNodes[i].Pos = MatrixTransformPoint(m, track.FundNodes[i].Pos);
    }
}

}  // namespace railkit::tools
