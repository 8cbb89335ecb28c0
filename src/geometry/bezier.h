// Cubic Bezier evaluation shared by the curve sampling and the track length.
#pragma once

#include <vector>

#include "common/vector3.h"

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

// The weights of the samples of one track curve: t = 0, 0.01, ... advanced in float while
// t <= 1, so 101 values, the last a hair below 1 (the end node itself is never evaluated).
inline std::vector<BezierWeights> TrackCurveWeights() { return BezierWeightSteps(0.01f, 1.0f); }

// One coordinate of the point with weights w of the cubic Bezier curve with that coordinate
// a0, a1, a2, a3 at its control points: W1 * a1 + W0 * a0 + W2 * a2 + W3 * a3, summed in that
// order in double and stored as a float. Inline: the sampling calls it a million times for a
// large track.
inline float BezierBlend(const BezierWeights& w, float a0, float a1, float a2, float a3) {
    double sum = w.W1 * a1;
    sum += w.W0 * a0;
    sum += w.W2 * a2;
    sum += w.W3 * a3;
    return static_cast<float>(sum);
}

// The point with weights w of the cubic Bezier curve p0, p1, p2, p3, in metres, each coordinate
// by BezierBlend.
inline Vector3 BezierPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                           const Vector3& p3, const BezierWeights& w) {
    return {BezierBlend(w, p0.X, p1.X, p2.X, p3.X), BezierBlend(w, p0.Y, p1.Y, p2.Y, p3.Y),
            BezierBlend(w, p0.Z, p1.Z, p2.Z, p3.Z)};
}

// The point at parameter t (0 to 1) of the cubic Bezier curve p0, p1, p2, p3, in metres. Each
// coordinate is 3*t*u^2*p1 + u^3*p0 + 3*t^2*u*p2 + t^3*p3 with u = 1 - t, summed in that order in
// double precision and stored as a float; t = 0 gives p0 and t = 1 gives p3 exactly.
Vector3 BezierPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                    float t);

}  // namespace railkit::geometry
