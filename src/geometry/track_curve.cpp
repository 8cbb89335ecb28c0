#include "geometry/track_curve.h"

#include <cmath>
#include <vector>

#include "common/used_count.h"
#include "geometry/bezier.h"

namespace railkit::geometry {
namespace {

// Keep a sample once this much horizontal path (metres) has run since the last one kept.
constexpr float kSpacing = 0.5f;

// The samples of one segment, padded to a whole number of pairs: every per-sample loop below
// has a fixed trip count and no dependence between samples, so the compiler may run two samples
// per instruction; the padding is computed and ignored.
constexpr std::size_t kSamples = 101;
constexpr std::size_t kLanes = 104;

// The weights of the 101 samples, one array per weight.
struct WeightTable {
    double W0[kLanes] = {}, W1[kLanes] = {}, W2[kLanes] = {}, W3[kLanes] = {};

    WeightTable() {
        const std::vector<BezierWeights> weights = TrackCurveWeights();
        for (std::size_t k = 0; k < kSamples && k < weights.size(); ++k) {
            W0[k] = weights[k].W0;
            W1[k] = weights[k].W1;
            W2[k] = weights[k].W2;
            W3[k] = weights[k].W3;
        }
    }
};

const WeightTable& Weights() {
    static const WeightTable table;
    return table;
}

// One coordinate of every sample of a segment: BezierBlend of the segment's four control points
// (start node, its handle out, the end node's handle in, the end node) with each sample's
// weights, the same products summed in the same order. The samples go to out[1 ..]; out[0]
// holds the sample before them.
void BlendSamples(const WeightTable& w, float a0, float a1, float a2, float a3, float* out) {
    const double b0 = a0, b1 = a1, b2 = a2, b3 = a3;
    for (std::size_t k = 0; k < kLanes; ++k) {
        double sum = w.W1[k] * b1;
        sum += w.W0[k] * b0;
        sum += w.W2[k] * b2;
        sum += w.W3[k] * b3;
        out[k + 1] = static_cast<float>(sum);
    }
}

// The running sums of one walk along the samples.
struct Walk {
    // The track length: each step from the previous sample (at first node 0) in double, added
    // to a float rounded after every step.
    float Length = 0.0f;
    // The horizontal path since the last kept sample, rounded the same way; it starts at the
    // threshold so that the first sample is kept.
    float Distance = kSpacing;
};

// Blends every sample of every segment once and walks both running sums over them: the length
// always, the kept samples into curve when Keep. segmentCount >= 1 segments of nodeCount nodes.
template <bool Keep>
Walk WalkSamples(const track::TrackRecord& track, std::int64_t nodeCount, std::int64_t segmentCount,
                 TrackCurve* curve) {
    const WeightTable& w = Weights();
    // Each segment's samples, after the sample before them (at first node 0, where the length
    // starts); the lengths of the steps to them in space and in plan.
    float xs[kLanes + 1], ys[kLanes + 1], zs[kLanes + 1];
    double space[kLanes], plan[kLanes];
    xs[kLanes] = track.Nodes[0].Pos.X;
    ys[kLanes] = track.Nodes[0].Pos.Y;
    zs[kLanes] = track.Nodes[0].Pos.Z;
    Vector3 kept[kSamples];

    float length = 0.0f;
    float distance = kSpacing;
    for (std::int64_t i = 0; i < segmentCount; ++i) {
        const track::TrackNode& a = track.Nodes[static_cast<std::size_t>(i)];
        const track::TrackNode& b = track.Nodes[static_cast<std::size_t>((i + 1) % nodeCount)];
        // The last sample of the segment before (101 samples, so at index kSamples).
        xs[0] = i == 0 ? xs[kLanes] : xs[kSamples];
        ys[0] = i == 0 ? ys[kLanes] : ys[kSamples];
        zs[0] = i == 0 ? zs[kLanes] : zs[kSamples];
        BlendSamples(w, a.Pos.X, a.CtrlOut.X, b.CtrlIn.X, b.Pos.X, xs);
        BlendSamples(w, a.Pos.Y, a.CtrlOut.Y, b.CtrlIn.Y, b.Pos.Y, ys);
        BlendSamples(w, a.Pos.Z, a.CtrlOut.Z, b.CtrlIn.Z, b.Pos.Z, zs);
        for (std::size_t k = 0; k < kLanes; ++k) {
            const double dx = static_cast<double>(xs[k + 1]) - xs[k];
            const double dy = static_cast<double>(ys[k + 1]) - ys[k];
            const double dz = static_cast<double>(zs[k + 1]) - zs[k];
            space[k] = std::sqrt(dx * dx + dy * dy + dz * dz);
            plan[k] = std::sqrt(dz * dz + dx * dx);
        }
        if (i == 0) {
            // The horizontal path starts at the origin, not at node 0.
            const double x = xs[1], z = zs[1];
            plan[0] = std::sqrt(z * z + x * x);
        }
        // The running sums, one step after the other: the only part that cannot run ahead.
        if constexpr (Keep) {
            std::size_t count = 0;
            for (std::size_t k = 0; k < kSamples; ++k) {
                length = static_cast<float>(length + space[k]);
                distance = static_cast<float>(distance + plan[k]);
                if (distance >= kSpacing) {
                    kept[count++] = {xs[k + 1], ys[k + 1], zs[k + 1]};
                    distance = 0.0f;
                }
            }
            curve->CurvePoints.insert(curve->CurvePoints.end(), kept, kept + count);
            curve->CurvePointSegment.insert(curve->CurvePointSegment.end(), count,
                                            static_cast<std::int32_t>(i));
        } else {
            for (std::size_t k = 0; k < kSamples; ++k) {
                length = static_cast<float>(length + space[k]);
            }
        }
    }
    return {length, distance};
}

}  // namespace

float TrackCurveLength(const track::TrackRecord& track) {
    const auto nodeCount =
        static_cast<std::int64_t>(common::UsedCount(track.NodeCount, track.Nodes));
    if (nodeCount < 2) return 0.0f;
    const std::int64_t segmentCount = track.CompleteCircuit ? nodeCount : nodeCount - 1;
    return WalkSamples<false>(track, nodeCount, segmentCount, nullptr).Length;
}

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

    const Walk walk = WalkSamples<true>(track, nodeCount, segmentCount, &curve);
    // A circuit of one node walks its closing segment for the points but measures nothing.
    const float length = nodeCount < 2 ? 0.0f : walk.Length;
    // Nothing kept happens only when the first sample is not a number (an undefined coordinate
    // in the file): the running distance then never passes the threshold. Give the empty-track
    // curve rather than a list without points.
    if (points.empty()) {
        TrackCurve empty;
        empty.Length = length;
        return empty;
    }
    if (track.CompleteCircuit) points.push_back(points.front());
    curve.CurvePointLast = static_cast<std::int32_t>(points.size()) - 1;
    curve.Length = length;
    return curve;
}

}  // namespace railkit::geometry
