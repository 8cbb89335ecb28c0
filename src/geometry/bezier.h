// Cubic Bezier evaluation shared by the curve sampling and the track length.
#pragma once

#include "geometry/vector3.h"

namespace railkit::geometry {

// The point at parameter t (0 to 1) of the cubic Bezier curve p0, p1, p2, p3, in metres. Each
// coordinate is 3*t*u^2*p1 + u^3*p0 + 3*t^2*u*p2 + t^3*p3 with u = 1 - t, summed in that order in
// double precision and stored as a float; t = 0 gives p0 and t = 1 gives p3 exactly.
Vector3 BezierPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                    float t);

}  // namespace railkit::geometry
