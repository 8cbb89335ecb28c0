#include "geometry/track_curve.h"

#include <cmath>
#include <vector>

#include "common/used_count.h"
#include "geometry/bezier.h"

namespace railkit::geometry {
namespace {

// Keep a sample once this much horizontal path (metres) has run since the last one kept.
constexpr float kSpacing = 0.5f;

}  // namespace

TrackCurve SampleTrackCurve(const track::TrackRecord& track) {
    TrackCurve curve;
    const auto nodeCount =
        static_cast<std::int64_t>(common::UsedCount(track.NodeCount, track.Nodes));
    if (nodeCount < 1) return curve;
    const std::int64_t segmentCount = track.CompleteCircuit ? nodeCount : nodeCount - 1;
    if (segmentCount < 1) return curve;

    std::vector<Vector3>& points = curve.CurvePoints;
    std::vector<std::int32_t>& segments = curve.CurvePointSegment;
    points.clear();
    segments.clear();
    // About one kept sample per 0.5 m; a node is typically a few metres from the next.
    points.reserve(static_cast<std::size_t>(segmentCount) * 8 + 1);
    segments.reserve(points.capacity());

    const std::vector<BezierWeights> weights = TrackCurveWeights();
    // The previous point starts at the origin; the running distance, a float rounded after every
    // step and carried from one segment to the next, starts at the threshold, which keeps the
    // very first sample.
    float previousX = 0.0f, previousZ = 0.0f;
    float distance = kSpacing;
    for (std::int64_t i = 0; i < segmentCount; ++i) {
        const track::TrackNode& from = track.Nodes[static_cast<std::size_t>(i)];
        const track::TrackNode& to = track.Nodes[static_cast<std::size_t>((i + 1) % nodeCount)];
        for (const BezierWeights& w : weights) {
            // The plan coordinates of every sample; the height only of those kept.
            const float x = BezierBlend(w, from.Pos.X, from.CtrlOut.X, to.CtrlIn.X, to.Pos.X);
            const float z = BezierBlend(w, from.Pos.Z, from.CtrlOut.Z, to.CtrlIn.Z, to.Pos.Z);
            const double dx = static_cast<double>(x) - previousX;
            const double dz = static_cast<double>(z) - previousZ;
            distance = static_cast<float>(distance + std::sqrt(dz * dz + dx * dx));
            if (distance >= kSpacing) {
                const float y = BezierBlend(w, from.Pos.Y, from.CtrlOut.Y, to.CtrlIn.Y, to.Pos.Y);
                points.push_back({x, y, z});
                segments.push_back(static_cast<std::int32_t>(i));
                distance = 0.0f;
            }
            previousX = x;
            previousZ = z;
        }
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
