#include "tools/track/shuttle_make.h"

#include "common/used_count.h"

namespace railkit::tools {

void MakeShuttle(track::TrackRecord& track) {
    const std::size_t n = common::UsedCount(track.NodeCount, track.Nodes);
    // Stale records beyond the counts are replaced; records below them are kept.
    track.Nodes.resize(2 * n);
    if (track.Segments.size() < n) track.Segments.resize(n);
    track.Segments.resize(2 * n);
    for (std::size_t k = 0; k < n; ++k) {
        const track::TrackNode& source = track.Nodes[n - 1 - k];
        track::TrackNode copy = source;
        copy.CtrlIn = source.CtrlOut;
        copy.CtrlOut = source.CtrlIn;
        copy.Roll = -source.Roll;
        track.Nodes[n + k] = copy;
        track.Segments[n + k] = track::TrackSegment{};  // a normal segment, default settings
    }
    track.NodeCount = static_cast<std::int32_t>(2 * n);
    track.SegmentCount = static_cast<std::int32_t>(2 * n);
    track.CompleteCircuit = true;
}

}  // namespace railkit::tools
