#include "tools/track/remove_data.h"

#include <algorithm>

#include "common/used_count.h"

namespace railkit::tools {

void RemoveData(track::TrackRecord& track, const RemoveFlags& flags) {
    if (flags.RemoveEnvironment) track.PreferredEnv.clear();
    if (flags.RemoveComment) track.AuthorComment.clear();
    if (flags.RemoveObjects) track.ObjectCount = 0;
    if (flags.RemoveTrees) track.TreeCount = 0;
    if (flags.RemoveTerrain) track.HasTerrain = false;
    if (flags.RemoveCatwalks) track.CatwalkCount = 0;
    if (flags.RemoveBeams) track.BeamCount = 0;
    if (flags.RemoveFundNodes) track.FundNodeCount = 0;
    if (flags.RemoveFreeNodes) track.FreeNodeCount = 0;
    if (flags.RemovePrefabNodes) {
        // Each track node keeps its entry, with no supports.
        const std::size_t n = common::UsedCount(track.NodeCount, track.PrefabNodes);
        for (std::size_t i = 0; i < n; ++i) track.PrefabNodes[i].SupportCount = 0;
    }
    if (flags.RemoveTrack) {
        track.NodeCount = 0;
        return;
    }
    // One segment per node is the rule, but a damaged file may hold fewer: stop at the last one.
    const std::size_t segments = std::min(common::UsedCount(track.NodeCount, track.Segments),
                                          common::UsedCount(track.SegmentCount, track.Segments));
    if (flags.RemoveTunnels) {
        for (std::size_t i = 0; i < segments; ++i) track.Segments[i].Tunnel = false;
    }
    if (flags.RemoveCustomColors) {
        for (std::size_t i = 0; i < segments; ++i) track.Segments[i].CustomColors = false;
    }
}

}  // namespace railkit::tools
