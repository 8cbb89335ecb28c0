// Cubic Bezier evaluation shared by the curve sampling and the track length.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "geometry/vector3.h"

namespace railkit::geometry {

// The four weights of the control points at one parameter t, with u = 1 - t, in double:
// W1 = 3 * t * u^2, W0 = u^3, W2 = 3 * t^2 * u, W3 = t^3.
struct BezierWeights {
    double W1 = 0, W0 = 1, W2 = 0, W3 = 0;
};

// The weights at parameter t (0 to 1), the powers taken as real powers.
BezierWeights BezierWeightsAt(float t);

// The weights at t = 0, step, 2 * step, ... with t advanced by adding step in float, while
// t <= last. With step 0.01 and last 1 that is 101 values, the last just below 1.
std::vector<BezierWeights> BezierWeightSteps(float step, float last);

// The point with weights w of the cubic Bezier curve p0, p1, p2, p3, in metres: each coordinate
// is W1 * p1 + W0 * p0 + W2 * p2 + W3 * p3, summed in that order in double and stored as a float.
// Inline: the sampling calls it half a million times for a large track.
inline Vector3 BezierPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                           const Vector3& p3, const BezierWeights& w) {
    auto blend = [&w](float a0, float a1, float a2, float a3) {
        double sum = w.W1 * a1;
        sum += w.W0 * a0;
        sum += w.W2 * a2;
        sum += w.W3 * a3;
        return static_cast<float>(sum);
    };
    return {blend(p0.X, p1.X, p2.X, p3.X), blend(p0.Y, p1.Y, p2.Y, p3.Y),
            blend(p0.Z, p1.Z, p2.Z, p3.Z)};
}

// The points of the curve p0, p1, p2, p3 at every entry of weights, into out (as many as there
// are weights); each equals BezierPoint with that entry.
void BezierPoints(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                  std::span<const BezierWeights> weights, Vector3* out);

// Samples of one track curve: t = 0, 0.01, ... advanced in float while t <= 1.
inline constexpr std::size_t kCurveSamples = 101;
// Entries per coordinate that CurveSamplePoints writes: kCurveSamples rounded up to whole
// vector lanes, so its loop has no scalar remainder. The extra entries are points at t = 0.
inline constexpr std::size_t kCurveSampleSlots = 104;

// The weights of the curve samples as one table per weight (structure of arrays), so that all
// points of a curve are worked out by straight vector loops.
struct CurveSampleWeights {
    alignas(64) double W1[kCurveSampleSlots];
    alignas(64) double W0[kCurveSampleSlots];
    alignas(64) double W2[kCurveSampleSlots];
    alignas(64) double W3[kCurveSampleSlots];
};

// The weights of BezierWeightSteps(0.01f, 1.0f), the padding entries those of t = 0.
CurveSampleWeights MakeCurveSampleWeights();

// Which vector code the sampling kernels below use: the widest the processor runs (AVX-512 for
// the curve points, AVX2 for the rest), AVX2 at most, or the baseline that every x86-64
// processor runs. All give the same results to the bit; the narrower choices are there so that
// tests can check that code on a wider machine.
enum class SampleKernel { Best, Avx2, Baseline };

// The kCurveSampleSlots points of the curve p0, p1, p2, p3 at the weights w, one coordinate per
// array: (x[k], y[k], z[k]) is BezierPoint with the weights of entry k, to the bit. y may be null
// when the heights are not wanted. The arrays must not overlap the weights.
void CurveSamplePoints(const CurveSampleWeights& w, const Vector3& p0, const Vector3& p1,
                       const Vector3& p2, const Vector3& p3, float* x, float* y, float* z,
                       SampleKernel kernel = SampleKernel::Best);

// Entries that the step kernels below may write beyond count (they work in whole groups of up to
// this many plus one), and read beyond count + 1.
inline constexpr std::size_t kStepSlack = 7;

// The plan-view distances between consecutive points: step[k] = sqrt(dz * dz + dx * dx) in
// double with dx = x[k + 1] - x[k], dz = z[k + 1] - z[k], for k < count (and up to kStepSlack
// more; x and z must hold count + 1 + kStepSlack entries).
void PlanSteps(const float* x, const float* z, double* step, std::size_t count,
               SampleKernel kernel = SampleKernel::Best);

// PlanSteps worked out in float: within step * 2^-21 (plus 2^-60) of the double value, the same
// where that is infinite or not a number. For decisions that allow for that error.
void RoughPlanSteps(const float* x, const float* z, double* step, std::size_t count,
                    SampleKernel kernel = SampleKernel::Best);

// The distances in space between consecutive points: step[k] = sqrt(dx * dx + dy * dy + dz * dz)
// in double, summed in that order, for k < count (and up to kStepSlack more, as PlanSteps).
void SpaceSteps(const float* x, const float* y, const float* z, double* step, std::size_t count,
                SampleKernel kernel = SampleKernel::Best);

// The steps in whole units: Sum is the sum over k < count of r_k, step[k] * scale rounded to
// the nearest whole number (ties to even), exact while below 2^53; Clear tells that every
// step[k] * scale was a number more than 2^-28 away from the nearest half (x.5). scale must be a
// power of two. Used to add many steps to a float at once (see TrackLength).
struct RoundedStepSum {
    double Sum = 0;
    bool Clear = true;
};
RoundedStepSum SumRoundedSteps(const double* step, std::size_t count, double scale,
                               SampleKernel kernel = SampleKernel::Best);

// The point at parameter t (0 to 1) of the cubic Bezier curve p0, p1, p2, p3, in metres. Each
// coordinate is 3*t*u^2*p1 + u^3*p0 + 3*t^2*u*p2 + t^3*p3 with u = 1 - t, summed in that order in
// double precision and stored as a float; t = 0 gives p0 and t = 1 gives p3 exactly.
Vector3 BezierPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                    float t);

}  // namespace railkit::geometry
