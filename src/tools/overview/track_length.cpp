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
    std::vector<double> steps(weights.size());
    for (std::int64_t i = 0; i < curves; ++i) {
        const track::TrackNode& from = track.Nodes[static_cast<std::size_t>(i)];
        const track::TrackNode& to = track.Nodes[static_cast<std::size_t>((i + 1) % nodeCount)];
        geometry::BezierPoints(from.Pos, from.CtrlOut, to.CtrlIn, to.Pos, weights, samples.data());
        for (std::size_t k = 0; k < samples.size(); ++k) {
            const Vector3& before = k == 0 ? previous : samples[k - 1];
            const double dx = static_cast<double>(samples[k].X) - before.X;
            const double dy = static_cast<double>(samples[k].Y) - before.Y;
            const double dz = static_cast<double>(samples[k].Z) - before.Z;
            steps[k] = std::sqrt(dx * dx + dy * dy + dz * dz);
        }
        // The running length is a float, rounded after every step.
        for (double step : steps) length = static_cast<float>(length + step);
        if (!samples.empty()) previous = samples.back();
    }
    return length;
}

}  // namespace railkit::tools
