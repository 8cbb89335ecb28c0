#include "tools/track/tunnel_test.h"

#include "common/used_count.h"

namespace railkit::tools {

void SetTunnels(track::TrackRecord& track, std::int16_t mode) {
    if (mode != kTunnelToggle && mode != kTunnelAll && mode != kTunnelNone) return;
    const std::size_t segments = common::UsedCount(track.SegmentCount, track.Segments);
    for (std::size_t i = 0; i < segments; ++i) {
        bool& tunnel = track.Segments[i].Tunnel;
        tunnel = mode == kTunnelToggle ? !tunnel : mode == kTunnelAll;
    }
}

}  // namespace railkit::tools
