// The points that the whole-track transforms (move, scale, rotate, mirror) act on.
#pragma once

#include "common/used_count.h"
#include "common/vector3.h"
#include "track/track_record.h"

namespace railkit::tools {

// Calls change on Pos, CtrlIn and CtrlOut of every node, then, when withSupports, on every free
// node and every fundamental node's Pos. Only records that exist are touched.
template <class Change>
void ForEachTrackPoint(track::TrackRecord& track, bool withSupports, Change&& change) {
    const std::size_t nodes = common::UsedCount(track.NodeCount, track.Nodes);
    for (std::size_t i = 0; i < nodes; ++i) {
        change(track.Nodes[i].Pos);
        change(track.Nodes[i].CtrlIn);
        change(track.Nodes[i].CtrlOut);
    }
    if (!withSupports) return;
    const std::size_t free = common::UsedCount(track.FreeNodeCount, track.FreeNodes);
    for (std::size_t i = 0; i < free; ++i) change(track.FreeNodes[i]);
    const std::size_t fund = common::UsedCount(track.FundNodeCount, track.FundNodes);
    for (std::size_t i = 0; i < fund; ++i) change(track.FundNodes[i].Pos);
}

}  // namespace railkit::tools
