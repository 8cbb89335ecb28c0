#include "tools/overview/track_length.h"

#include <cmath>
#include <vector>

#include "common/used_count.h"
#include "geometry/bezier.h"

namespace railkit::tools {

float TrackLength(const track::TrackRecord& track) {
    const auto nodeCount =
        static_cast<std::int64_t>(common::UsedCount(track.NodeCount, track.Nodes));
    if (nodeCount < 2) return 0.0f;
    const std::int64_t curves = track.CompleteCircuit ? nodeCount : nodeCount - 1;

    const std::vector<geometry::BezierWeights> weights = geometry::TrackCurveWeights();
    // Each step runs from the previous sample (at first the first node) to the next, its length
    // taken in double and added to a float length rounded after every step.
    Vector3 previous = track.Nodes[0].Pos;
    float length = 0.0f;
    for (std::int64_t i = 0; i < curves; ++i) {
        const track::TrackNode& from = track.Nodes[static_cast<std::size_t>(i)];
        const track::TrackNode& to = track.Nodes[static_cast<std::size_t>((i + 1) % nodeCount)];
        for (const geometry::BezierWeights& w : weights) {
            const Vector3 p = geometry::BezierPoint(from.Pos, from.CtrlOut, to.CtrlIn, to.Pos, w);
            const double dx = static_cast<double>(p.X) - previous.X;
            const double dy = static_cast<double>(p.Y) - previous.Y;
            const double dz = static_cast<double>(p.Z) - previous.Z;
            length = static_cast<float>(length + std::sqrt(dx * dx + dy * dy + dz * dz));
            previous = p;
        }
    }
    return length;
}

}  // namespace railkit::tools
