#include "tools/overview/track_length.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/bezier.h"

namespace railkit::tools {
namespace {

using geometry::kCurveSamples;
using geometry::kCurveSampleSlots;

// Curves worked out together; their samples and steps stay in the first-level cache.
constexpr std::size_t kBlockCurves = 16;
constexpr std::size_t kBlockSteps = kBlockCurves * kCurveSamples;
constexpr std::size_t kBlockRoom = kBlockSteps + kCurveSampleSlots;
// Steps added by one whole-number sum (below).
constexpr std::size_t kChunk = 256;

// length + steps[0] + ... + steps[count - 1], the length rounded to float after every step (the
// sum of the float length and a step taken in double, as a float).
//
// The float chain is slow (an add and two conversions per step, each waiting for the last), so
// it is replaced where that gives the same float: while the length stays between two powers of
// two, 2^e <= length < 2^(e+1), the floats there are the whole multiples N * u of u = 2^(e-23),
// and adding a step x * u rounds to (N + r) * u with r the nearest whole number to x, unless x is
// within 2^-28 of a half (a tie, or a sum whose rounding to double could make one). So the whole
// numbers r are added up instead (exactly, in any order), and the float chain is run only when
// the chunk leaves the power of two, holds a near-tie, or starts at zero or at a value that is
// not a normal finite float.
float AddSteps(float length, const double* steps, std::size_t count) {
    if (length >= 0x1p-100f && length < 0x1p127f) {
        int exponent = 0;
        std::frexp(length, &exponent);  // length = f * 2^exponent, 0.5 <= f < 1
        // Steps in units of u; the length itself is a whole number of them in [2^23, 2^24).
        const double scale = std::ldexp(1.0, 24 - exponent);
        const double start = static_cast<double>(length) * scale;
        const geometry::RoundedStepSum whole = geometry::SumRoundedSteps(steps, count, scale);
        // Whole numbers below 2^53 add up exactly; a larger sum fails the range test below.
        const double end = start + whole.Sum;
        if (whole.Clear && end <= 0x1p24 - 1.0) {
            return static_cast<float>(end / scale);
        }
    }
    for (std::size_t k = 0; k < count; ++k) length = static_cast<float>(length + steps[k]);
    return length;
}

}  // namespace

float TrackLength(const track::TrackRecord& track) {
    const std::int64_t nodeCount =
        std::min<std::int64_t>(track.NodeCount, static_cast<std::int64_t>(track.Nodes.size()));
    if (nodeCount < 2) return 0.0f;
    const std::size_t curves =
        static_cast<std::size_t>(track.CompleteCircuit ? nodeCount : nodeCount - 1);

    // t is advanced in float: 101 values, the last a hair below 1, the same for every curve.
    const geometry::CurveSampleWeights weights = geometry::MakeCurveSampleWeights();
    // Sample k of the block at index k + 1; index 0 holds the sample before the block, at first
    // the first node. Each curve writes kCurveSampleSlots entries; the next overwrites the padding.
    std::vector<float> x(1 + kBlockRoom), y(1 + kBlockRoom), z(1 + kBlockRoom);
    std::vector<double> step(kBlockRoom);
    x[0] = track.Nodes[0].Pos.X;
    y[0] = track.Nodes[0].Pos.Y;
    z[0] = track.Nodes[0].Pos.Z;
    float length = 0.0f;
    for (std::size_t first = 0; first < curves; first += kBlockCurves) {
        const std::size_t count = std::min(kBlockCurves, curves - first);
        const std::size_t steps = count * kCurveSamples;
        for (std::size_t c = 0; c < count; ++c) {
            const std::size_t i = first + c;
            const track::TrackNode& from = track.Nodes[i];
            const track::TrackNode& to = track.Nodes[(i + 1) % static_cast<std::size_t>(nodeCount)];
            const std::size_t at = 1 + c * kCurveSamples;
            geometry::CurveSamplePoints(weights, from.Pos, from.CtrlOut, to.CtrlIn, to.Pos, &x[at],
                                        &y[at], &z[at]);
        }
        geometry::SpaceSteps(x.data(), y.data(), z.data(), step.data(), steps);
        for (std::size_t k = 0; k < steps; k += kChunk) {
            length = AddSteps(length, &step[k], std::min(kChunk, steps - k));
        }
        x[0] = x[steps];
        y[0] = y[steps];
        z[0] = z[steps];
    }
    return length;
}

}  // namespace railkit::tools
