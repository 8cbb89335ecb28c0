#include "geometry/track_curve.h"

#include <algorithm>
#include <cmath>

#include "geometry/bezier.h"

namespace railkit::geometry {
namespace {

// Keep a sample once this much horizontal path (metres) has run since the last one kept.
constexpr float kSpacing = 0.5f;
constexpr float kStep = 0.01f;

}  // namespace

TrackCurve SampleTrackCurve(const track::TrackRecord& track) {
    TrackCurve curve;
    const std::int32_t nodeCount =
        std::min<std::int64_t>(track.NodeCount, static_cast<std::int64_t>(track.Nodes.size()));
    if (nodeCount < 1) return curve;
    const std::int32_t lastSegment = track.CompleteCircuit ? nodeCount - 1 : nodeCount - 2;
    if (lastSegment < 0) return curve;

    std::vector<Vector3>& points = curve.CurvePoints;
    std::vector<std::int32_t>& segments = curve.CurvePointSegment;
    points.clear();
    segments.clear();
    // About one kept sample per 0.5 m; a node is typically a few metres from the next.
    points.reserve(static_cast<std::size_t>(lastSegment + 1) * 16 + 1);
    segments.reserve(points.capacity());

    // t is advanced in float, so its last value is just below 1 and the end node itself is never
    // evaluated. Every segment uses the same 101 values of t.
    const std::vector<BezierWeights> weights = BezierWeightSteps(kStep, 1.0f);
    // Starting at the threshold keeps the very first sample.
    float distance = kSpacing;
    Vector3 previous{};
    // One segment's samples are worked out first; the kept ones are only noted while the running
    // float sum goes along (no call inside that loop, so the sum stays in a register).
    std::vector<Vector3> samples(weights.size());
    std::vector<std::size_t> keep(weights.size());
    for (std::int32_t i = 0; i <= lastSegment; ++i) {
        const std::int32_t j = i + 1 < nodeCount ? i + 1 : 0;
        const track::TrackNode& from = track.Nodes[static_cast<std::size_t>(i)];
        const track::TrackNode& to = track.Nodes[static_cast<std::size_t>(j)];
        BezierPoints(from.Pos, from.CtrlOut, to.CtrlIn, to.Pos, weights, samples.data());
        std::size_t kept = 0;
        double beforeX = previous.X, beforeZ = previous.Z;
        for (std::size_t k = 0; k < samples.size(); ++k) {
            const double x = samples[k].X, z = samples[k].Z;
            const double dx = x - beforeX, dz = z - beforeZ;
            distance = static_cast<float>(distance + std::sqrt(dz * dz + dx * dx));
            if (distance >= kSpacing) {
                keep[kept++] = k;
                distance = 0.0f;
            }
            beforeX = x;
            beforeZ = z;
        }
        for (std::size_t n = 0; n < kept; ++n) {
            points.push_back(samples[keep[n]]);
            segments.push_back(i);
        }
        if (!samples.empty()) previous = samples.back();
    }
    // Nothing kept happens only when the first sample is not a number (an undefined coordinate
    // in the file): the running distance then never passes the threshold. Give the empty-track
    // curve rather than a list without points.
    if (points.empty()) return TrackCurve{};
    if (track.CompleteCircuit) points.push_back(points.front());
    curve.CurvePointLast = static_cast<std::int32_t>(points.size()) - 1;
    return curve;
}

}  // namespace railkit::geometry
