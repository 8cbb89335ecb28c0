#include "geometry/bezier.h"

#include <cmath>

namespace railkit::geometry {

BezierWeights BezierWeightsAt(float t) {
    const double td = t;
    const double u = 1.0 - td;
    return {3.0 * td * std::pow(u, 2.0), std::pow(u, 3.0), 3.0 * std::pow(td, 2.0) * u,
            std::pow(td, 3.0)};
}

std::vector<BezierWeights> BezierWeightSteps(float step, float last) {
    std::vector<BezierWeights> weights;
    if (!(step > 0.0f)) return weights;
    for (float t = 0.0f; t <= last; t += step) weights.push_back(BezierWeightsAt(t));
    return weights;
}

Vector3 BezierPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                    float t) {
    return BezierPoint(p0, p1, p2, p3, BezierWeightsAt(t));
}

}  // namespace railkit::geometry
