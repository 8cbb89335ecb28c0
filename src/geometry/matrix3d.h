// Three-dimensional points turned and shifted by 4 x 4 matrices, with the float and double
// rounding that the rotate tools rely on.
#pragma once

#include <array>

#include "common/vector3.h"

namespace railkit {

// Sixteen 32-bit floats; element (r, c) is value 4 * r + c. Points are column vectors, so the
// translation sits in values 3, 7 and 11.
struct Matrix4 {
    std::array<float, 16> M{};

    float operator()(int r, int c) const { return M[static_cast<std::size_t>(4 * r + c)]; }
    float& operator()(int r, int c) { return M[static_cast<std::size_t>(4 * r + c)]; }
    friend bool operator==(const Matrix4&, const Matrix4&) = default;
};

namespace geometry {

// The identity matrix.
Matrix4 MatrixIdentity();

// Rotation about the X axis by angle degrees.
Matrix4 MatrixRotationX(float angle);

// Rotation about the vertical Y axis by angle degrees; a positive angle turns east towards north.
Matrix4 MatrixRotationY(float angle);

// Rotation about the Z axis by angle degrees.
Matrix4 MatrixRotationZ(float angle);

// Translation by (tx, ty, tz) metres.
Matrix4 MatrixTranslation(float tx, float ty, float tz);

// The product a * b: transforming with it applies b first, then a.
Matrix4 MatrixMultiply(const Matrix4& a, const Matrix4& b);

// The point p transformed by m (row 3 is ignored: no perspective division).
Vector3 MatrixTransformPoint(const Matrix4& m, const Vector3& p);

}  // namespace geometry
}  // namespace railkit
