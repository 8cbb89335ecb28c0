#include "geometry/matrix3d.h"

#include <cmath>

namespace railkit::geometry {
namespace {

// The program has always converted with this value, a little short of pi; rotated files depend
// on it to the last bit.
constexpr double kMatrixPi = 3.14159265358979;

struct SinCos {
    float S;
    float C;
};

// Degrees to radians in double, rounded to float, then sine and cosine of that float in double.
SinCos AngleSinCos(float angle) {
    const float radians = static_cast<float>(static_cast<double>(angle) * kMatrixPi / 180.0);
    return {static_cast<float>(std::sin(static_cast<double>(radians))),
            static_cast<float>(std::cos(static_cast<double>(radians)))};
}

}  // namespace

Matrix4 MatrixIdentity() {
    Matrix4 m;
    m(0, 0) = m(1, 1) = m(2, 2) = m(3, 3) = 1.0f;
    return m;
}

Matrix4 MatrixRotationX(float angle) {
    const auto [s, c] = AngleSinCos(angle);
    Matrix4 m = MatrixIdentity();
    m(1, 1) = c;
    m(1, 2) = -s;
    m(2, 1) = s;
    m(2, 2) = c;
    return m;
}

Matrix4 MatrixRotationY(float angle) {
    const auto [s, c] = AngleSinCos(angle);
    Matrix4 m = MatrixIdentity();
    m(0, 0) = c;
    m(0, 2) = s;
    m(2, 0) = -s;
    m(2, 2) = c;
    return m;
}

Matrix4 MatrixRotationZ(float angle) {
    const auto [s, c] = AngleSinCos(angle);
    Matrix4 m = MatrixIdentity();
    m(0, 0) = c;
    m(0, 1) = -s;
    m(1, 0) = s;
    m(1, 1) = c;
    return m;
}

Matrix4 MatrixTranslation(float tx, float ty, float tz) {
    Matrix4 m = MatrixIdentity();
    m(0, 3) = tx;
    m(1, 3) = ty;
    m(2, 3) = tz;
    return m;
}

Matrix4 MatrixMultiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 result;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += static_cast<double>(a(r, k)) * b(k, c);
            result(r, c) = static_cast<float>(sum);
        }
    }
    return result;
}

Vector3 MatrixTransformPoint(const Matrix4& m, const Vector3& p) {
    auto row = [&](int r) {
        double sum = static_cast<double>(m(r, 0)) * p.X;
        sum += static_cast<double>(m(r, 1)) * p.Y;
        sum += static_cast<double>(m(r, 2)) * p.Z;
        sum += m(r, 3);
        return static_cast<float>(sum);
    };
    return {row(0), row(1), row(2)};
}

}  // namespace railkit::geometry
