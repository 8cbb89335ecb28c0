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

void BezierPoints(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                  std::span<const BezierWeights> weights, Vector3* out) {
    // The control points in double once per curve; the sums are those of BezierPoint.
    const double x0 = p0.X, x1 = p1.X, x2 = p2.X, x3 = p3.X;
    const double y0 = p0.Y, y1 = p1.Y, y2 = p2.Y, y3 = p3.Y;
    const double z0 = p0.Z, z1 = p1.Z, z2 = p2.Z, z3 = p3.Z;
    for (std::size_t k = 0; k < weights.size(); ++k) {
        const BezierWeights& w = weights[k];
        out[k].X = static_cast<float>(w.W1 * x1 + w.W0 * x0 + w.W2 * x2 + w.W3 * x3);
        out[k].Y = static_cast<float>(w.W1 * y1 + w.W0 * y0 + w.W2 * y2 + w.W3 * y3);
        out[k].Z = static_cast<float>(w.W1 * z1 + w.W0 * z0 + w.W2 * z2 + w.W3 * z3);
    }
}

Vector3 BezierPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                    float t) {
    return BezierPoint(p0, p1, p2, p3, BezierWeightsAt(t));
}

}  // namespace railkit::geometry
