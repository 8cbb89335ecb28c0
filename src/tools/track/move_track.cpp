#include "tools/track/move_track.h"

#include "tools/track/used_count.h"

namespace railkit::tools {
namespace {

void Shift(Vector3& p, const Vector3& offset) {
    p.X = static_cast<float>(static_cast<double>(p.X) + offset.X);
    p.Y = static_cast<float>(static_cast<double>(p.Y) + offset.Y);
    p.Z = static_cast<float>(static_cast<double>(p.Z) + offset.Z);
}

}  // namespace

void MoveTrack(track::TrackRecord& track, const Vector3& offset, bool withSupports) {
    const std::size_t nodes = UsedCount(track.NodeCount, track.Nodes);
    for (std::size_t i = 0; i < nodes; ++i) {
        Shift(track.Nodes[i].Pos, offset);
        Shift(track.Nodes[i].CtrlIn, offset);
        Shift(track.Nodes[i].CtrlOut, offset);
    }
    if (!withSupports) return;
    const std::size_t free = UsedCount(track.FreeNodeCount, track.FreeNodes);
    for (std::size_t i = 0; i < free; ++i) Shift(track.FreeNodes[i], offset);
    const std::size_t fund = UsedCount(track.FundNodeCount, track.FundNodes);
    for (std::size_t i = 0; i < fund; ++i) Shift(track.FundNodes[i].Pos, offset);
}

}  // namespace railkit::tools
