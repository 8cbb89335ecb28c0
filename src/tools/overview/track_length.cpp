#include "tools/overview/track_length.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/bezier.h"

namespace railkit::tools {

float TrackLength(const track::TrackRecord& track) {
    const std::int64_t nodeCount =
        std::min<std::int64_t>(track.NodeCount, static_cast<std::int64_t>(track.Nodes.size()));
    if (nodeCount < 2) return 0.0f;
    const std::int64_t curves = track.CompleteCircuit ? nodeCount : nodeCount - 1;

    // t is advanced in float: 101 values, the last a hair below 1, the same for every curve.
    const std::vector<geometry::BezierWeights> weights = geometry::BezierWeightSteps(0.01f, 1.0f);
    float length = 0.0f;
    Vector3 previous = track.Nodes[0].Pos;
    std::vector<Vector3> samples(weights.size());
    for (std::int64_t i = 0; i < curves; ++i) {
        const track::TrackNode& from = track.Nodes[static_cast<std::size_t>(i)];
        const track::TrackNode& to = track.Nodes[static_cast<std::size_t>((i + 1) % nodeCount)];
        geometry::BezierPoints(from.Pos, from.CtrlOut, to.CtrlIn, to.Pos, weights, samples.data());
        double beforeX = previous.X, beforeY = previous.Y, beforeZ = previous.Z;
        for (const Vector3& b : samples) {
            const double x = b.X, y = b.Y, z = b.Z;
            const double dx = x - beforeX, dy = y - beforeY, dz = z - beforeZ;
            // The running length is a float, rounded after every step.
            length = static_cast<float>(length + std::sqrt(dx * dx + dy * dy + dz * dz));
            beforeX = x;
            beforeY = y;
            beforeZ = z;
        }
        if (!samples.empty()) previous = samples.back();
    }
    return length;
}

}  // namespace railkit::tools
