#include "tools/track/backwards.h"

#include <vector>

#include "common/used_count.h"
#include "tools/track/remove_data.h"

namespace railkit::tools {
namespace {

float Scaled(float x, double factor) {
    return static_cast<float>(-static_cast<double>(x) * factor);
}

// Turns the speed values of a special segment negative for running the other way.
void ReverseSegmentValues(track::TrackSegment& s) {
    switch (s.SegType) {
        case track::kSegStation:
            s.Station.Num7 = -s.Station.Num7;
            s.Station.Num6 = Scaled(s.Station.Num6, 0.05);
            s.Station.Num5 = static_cast<float>(static_cast<double>(s.Station.Num5) * 0.75);
            break;
        case track::kSegLift:
            s.Lift.Num2 = static_cast<float>(-78.5332);
            s.Lift.Num3 = static_cast<float>(-19.6333);
            s.Lift.Num1 = Scaled(s.Lift.Num1, 1.7);
            break;
        case track::kSegTransport:
            s.Transport.Num2 = Scaled(s.Transport.Num2, 0.5);
            s.Transport.Num1 = Scaled(s.Transport.Num1, 0.3);
            break;
        case track::kSegBrake:
            s.Brake.Num5 = Scaled(s.Brake.Num5, 0.1);
            s.Brake.Num4 = Scaled(s.Brake.Num4, 0.1);
            break;
        default:
            break;
    }
}

}  // namespace

void RebuildBackwards(track::TrackRecord& track) {
    RemoveFlags prefabOnly;
    prefabOnly.RemovePrefabNodes = true;
    RemoveData(track, prefabOnly);

    const std::size_t n = common::UsedCount(track.NodeCount, track.Nodes);
    std::vector<track::TrackNode> nodes(track.Nodes.begin(),
                                        track.Nodes.begin() + static_cast<std::ptrdiff_t>(n));
    for (track::TrackNode& node : nodes) {
        std::swap(node.CtrlIn, node.CtrlOut);
        node.Roll = -node.Roll;
    }
    const std::size_t s = common::UsedCount(track.SegmentCount, track.Segments);
    std::vector<track::TrackSegment> segments(
        track.Segments.begin(), track.Segments.begin() + static_cast<std::ptrdiff_t>(s));
    for (track::TrackSegment& segment : segments) ReverseSegmentValues(segment);

    for (std::size_t j = 0; j < n; ++j) track.Nodes[j] = nodes[n - 1 - j];
    // Segment j now joins the old nodes N - 1 - j and N - 2 - j; the closing segment keeps its
    // index.
    if (s > 0) {
        for (std::size_t j = 0; j + 1 < s; ++j) track.Segments[j] = segments[s - 2 - j];
        track.Segments[s - 1] = segments[s - 1];
    }
    track.TrainCount = 1;
}

}  // namespace railkit::tools
