#include "tools/track/scale_track.h"

#include "tools/track/used_count.h"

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
    const std::size_t nodes = UsedCount(track.NodeCount, track.Nodes);
    for (std::size_t i = 0; i < nodes; ++i) {
        Multiply(track.Nodes[i].Pos, f);
        Multiply(track.Nodes[i].CtrlIn, f);
        Multiply(track.Nodes[i].CtrlOut, f);
    }
    if (!withSupports) return;
    const std::size_t free = UsedCount(track.FreeNodeCount, track.FreeNodes);
    for (std::size_t i = 0; i < free; ++i) Multiply(track.FreeNodes[i], f);
    const std::size_t fund = UsedCount(track.FundNodeCount, track.FundNodes);
    for (std::size_t i = 0; i < fund; ++i) Multiply(track.FundNodes[i].Pos, f);
}

}  // namespace railkit::tools
