#include "geometry/track_curve.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/bezier.h"

namespace railkit::geometry {
namespace {

// Keep a sample once this much horizontal path (metres) has run since the last one kept.
constexpr float kSpacing = 0.5f;

// Curves worked out together; their samples and steps stay in the first-level cache.
constexpr std::size_t kBlockCurves = 20;
constexpr std::size_t kBlockSteps = kBlockCurves * kCurveSamples;
// Room for the last curve's padding entries.
constexpr std::size_t kBlockRoom = kBlockSteps + kCurveSampleSlots;

// The running distance is a float rounded after every step: d = float(d + step) with the sum in
// double. Added up in double instead, without the rounding to float, it drifts from the float
// value by less than 2^-25 per step while below 0.5 (at most 2^-26 per rounding to float, plus a
// few roundings of double sums below 1 at 2^-53 each). The steps themselves are added as worked
// out in float (RoughPlanSteps), which adds at most 2^-21 of the sum (below 0.5, or far above it
// where the decision is clear) and 2^-60 per step. Starting from an exact float value at most
// kBlockSteps steps back, a sum at least kMargin from 0.5 therefore gives the same threshold
// decision as the float chain; only sums within it need the float chain itself, run with the
// exact double steps. The double sum has a shorter dependency chain (one add instead of an add
// and two conversions), and float square roots are several times faster than double ones.
constexpr double kMargin = (kBlockSteps + 2) * 0x1p-25 + 0x1p-20;

// The running distance after steps [from, to) starting at d, rounded to float after each step;
// step h runs from (x[h], z[h]) to (x[h + 1], z[h + 1]), its length the square root in double.
float ExactDistance(float d, const float* x, const float* z, std::size_t from, std::size_t to) {
    for (std::size_t h = from; h < to; ++h) {
        const double dx = static_cast<double>(x[h + 1]) - x[h];
        const double dz = static_cast<double>(z[h + 1]) - z[h];
        d = static_cast<float>(d + std::sqrt(dz * dz + dx * dx));
    }
    return d;
}

// The per-call scratch space of one block of curves.
struct BlockSpace {
    // Sample k of the block at index k + 1 (curve c's samples from 1 + c * kCurveSamples); index
    // 0 holds the last sample before the block. Each curve writes kCurveSampleSlots entries and
    // the next curve overwrites the padding.
    std::vector<float> X = std::vector<float>(1 + kBlockRoom);
    std::vector<float> Z = std::vector<float>(1 + kBlockRoom);
    // Horizontal distance from sample k - 1 to sample k, at index k, worked out in float.
    std::vector<double> Step = std::vector<double>(kBlockRoom);
    // Block indices of the kept samples.
    std::vector<std::size_t> Kept = std::vector<std::size_t>(kBlockSteps);
};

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
    points.reserve(static_cast<std::size_t>(lastSegment + 1) * 8 + 1);
    segments.reserve(points.capacity());

    // t is advanced in float, so its last value is just below 1 and the end node itself is never
    // evaluated. Every segment uses the same 101 values of t.
    const CurveSampleWeights weights = MakeCurveSampleWeights();
    BlockSpace space;
    // The previous point starts at the origin; the running distance starts at the threshold,
    // which keeps the very first sample.
    space.X[0] = 0.0f;
    space.Z[0] = 0.0f;
    float distance = kSpacing;
    const std::size_t segmentCount = static_cast<std::size_t>(lastSegment) + 1;
    for (std::size_t first = 0; first < segmentCount; first += kBlockCurves) {
        const std::size_t curves = std::min(kBlockCurves, segmentCount - first);
        const std::size_t steps = curves * kCurveSamples;
        // All samples of the block (plan coordinates only), then all horizontal steps.
        for (std::size_t c = 0; c < curves; ++c) {
            const std::size_t i = first + c;
            const std::size_t j = i + 1 < static_cast<std::size_t>(nodeCount) ? i + 1 : 0;
            const track::TrackNode& from = track.Nodes[i];
            const track::TrackNode& to = track.Nodes[j];
            const std::size_t at = 1 + c * kCurveSamples;
            CurveSamplePoints(weights, from.Pos, from.CtrlOut, to.CtrlIn, to.Pos, &space.X[at],
                              nullptr, &space.Z[at]);
        }
        RoughPlanSteps(space.X.data(), space.Z.data(), space.Step.data(), steps);

        // The threshold walk: a double sum decides wherever it is clearly on one side of 0.5;
        // near 0.5 the float chain is run from the last exactly known value. Eight steps at a
        // time while their sum cannot reach the threshold, so the sum waits for one add per eight
        // steps; then four, then one at a time.
        const double* step = space.Step.data();
        const float* x = space.X.data();
        const float* z = space.Z.data();
        std::size_t kept = 0;
        std::size_t runStart = 0;  // first step after the exactly known distance
        double approx = distance;
        auto single = [&](std::size_t g) {
            approx += step[g];
            if (!(approx >= kSpacing - kMargin)) return;  // also a distance that is not a number
            if (approx < kSpacing + kMargin) {
                const float exact = ExactDistance(distance, x, z, runStart, g + 1);
                if (!(exact >= kSpacing)) {
                    distance = exact;
                    approx = exact;
                    runStart = g + 1;
                    return;
                }
            }
            space.Kept[kept++] = g;
            distance = 0.0f;
            approx = 0.0;
            runStart = g + 1;
        };
        constexpr double kBelow = kSpacing - kMargin;
        std::size_t g = 0;
        for (; g + 8 <= steps; g += 8) {
            const double* s = step + g;
            const double firstHalf = (s[0] + s[1]) + (s[2] + s[3]);
            const double next = approx + (firstHalf + ((s[4] + s[5]) + (s[6] + s[7])));
            if (next < kBelow) {
                approx = next;
                continue;
            }
            std::size_t h = g;
            if (approx + firstHalf < kBelow) {
                approx += firstHalf;
                h = g + 4;
            }
            for (; h < g + 8; ++h) single(h);
        }
        for (; g < steps; ++g) single(g);
        // The exact running distance at the end of the block.
        distance = ExactDistance(distance, x, z, runStart, steps);

        // The kept samples: plan coordinates from the block, heights worked out only for them
        // (the same sum as BezierPoint).
        const std::size_t had = points.size();
        points.resize(had + kept);
        segments.resize(had + kept);
        Vector3* const outPoints = points.data() + had;
        std::int32_t* const outSegments = segments.data() + had;
        for (std::size_t n = 0; n < kept; ++n) {
            const std::size_t at = space.Kept[n];
            const std::size_t c = at / kCurveSamples, k = at % kCurveSamples;
            const std::size_t i = first + c;
            const std::size_t j = i + 1 < static_cast<std::size_t>(nodeCount) ? i + 1 : 0;
            const track::TrackNode& from = track.Nodes[i];
            const track::TrackNode& to = track.Nodes[j];
            double y = weights.W1[k] * from.CtrlOut.Y;
            y += weights.W0[k] * from.Pos.Y;
            y += weights.W2[k] * to.CtrlIn.Y;
            y += weights.W3[k] * to.Pos.Y;
            outPoints[n] = {space.X[at + 1], static_cast<float>(y), space.Z[at + 1]};
            outSegments[n] = static_cast<std::int32_t>(i);
        }
        // The last sample of the block is the previous point of the next.
        space.X[0] = space.X[steps];
        space.Z[0] = space.Z[steps];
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
