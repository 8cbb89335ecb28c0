#include "tools/track/mirror_track.h"

#include "tools/track/used_count.h"

namespace railkit::tools {

void MirrorTrack(track::TrackRecord& track, std::int16_t axis, bool withSupports) {
    if (axis != kMirrorNorthSouth && axis != kMirrorEastWest) return;
    float Vector3::*coordinate = axis == kMirrorNorthSouth ? &Vector3::Z : &Vector3::X;
    const auto flip = [coordinate](Vector3& p) { p.*coordinate = -(p.*coordinate); };

    const std::size_t nodes = UsedCount(track.NodeCount, track.Nodes);
    for (std::size_t i = 0; i < nodes; ++i) {
        flip(track.Nodes[i].Pos);
        flip(track.Nodes[i].CtrlIn);
        flip(track.Nodes[i].CtrlOut);
    }
    if (!withSupports) return;
    const std::size_t free = UsedCount(track.FreeNodeCount, track.FreeNodes);
    for (std::size_t i = 0; i < free; ++i) flip(track.FreeNodes[i]);
    const std::size_t fund = UsedCount(track.FundNodeCount, track.FundNodes);
    for (std::size_t i = 0; i < fund; ++i) flip(track.FundNodes[i].Pos);
}

}  // namespace railkit::tools
