#include "geometry/bezier.h"

#include <cmath>

namespace railkit::geometry {
namespace {

// One coordinate, with the terms added in the order the sampling has always used.
float Blend(double t, double u, float p0, float p1, float p2, float p3) {
    double sum = 3.0 * t * std::pow(u, 2.0) * p1;
    sum += std::pow(u, 3.0) * p0;
    sum += 3.0 * std::pow(t, 2.0) * u * p2;
    sum += std::pow(t, 3.0) * p3;
    return static_cast<float>(sum);
}

}  // namespace

Vector3 BezierPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                    float t) {
    const double td = t;
    const double u = 1.0 - td;
    return {Blend(td, u, p0.X, p1.X, p2.X, p3.X), Blend(td, u, p0.Y, p1.Y, p2.Y, p3.Y),
            Blend(td, u, p0.Z, p1.Z, p2.Z, p3.Z)};
}

}  // namespace railkit::geometry
