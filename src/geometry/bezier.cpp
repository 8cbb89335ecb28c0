#include "geometry/bezier.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

CurveSampleWeights MakeCurveSampleWeights() {
    CurveSampleWeights w;
    const std::vector<BezierWeights> steps = BezierWeightSteps(0.01f, 1.0f);
    for (std::size_t k = 0; k < kCurveSampleSlots; ++k) {
        const BezierWeights b = k < steps.size() ? steps[k] : BezierWeights{};
        w.W1[k] = b.W1;
        w.W0[k] = b.W0;
        w.W2[k] = b.W2;
        w.W3[k] = b.W3;
    }
    return w;
}

namespace {

// One coordinate of every sample: the same products and the same left-to-right sum as
// BezierPoint, element by element, so the vector loop gives the scalar results to the bit. This
// holds because the build neither reassociates (no -ffast-math) nor fuses a multiply and an add:
// GCC on x86-64 forms fused multiply-adds only when the target has FMA (-mfma or an -march that
// includes it), which this project does not pass. Keep it that way, or build this file with
// -ffp-contract=off.
void CurveSampleCoordinate(const CurveSampleWeights& w, double a0, double a1, double a2, double a3,
                           float* out) {
    for (std::size_t k = 0; k < kCurveSampleSlots; ++k) {
        double sum = w.W1[k] * a1;
        sum += w.W0[k] * a0;
        sum += w.W2[k] * a2;
        sum += w.W3[k] * a3;
        out[k] = static_cast<float>(sum);
    }
}

}  // namespace

void CurveSamplePoints(const CurveSampleWeights& w, const Vector3& p0, const Vector3& p1,
                       const Vector3& p2, const Vector3& p3, float* x, float* y, float* z) {
    CurveSampleCoordinate(w, p0.X, p1.X, p2.X, p3.X, x);
    if (y != nullptr) CurveSampleCoordinate(w, p0.Y, p1.Y, p2.Y, p3.Y, y);
    CurveSampleCoordinate(w, p0.Z, p1.Z, p2.Z, p3.Z, z);
}

// The square roots two at a time. GCC would vectorise the plain loops only without errno
// (-fno-math-errno), which the build does not set; the vector square root is the same correctly
// rounded operation as the scalar one, and the products and sums are the same, in the same order.
#if defined(__SSE2__)
namespace {

__m128d LoadPair(const float* p) {
    return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
}

__m128d Difference(const float* p) { return _mm_sub_pd(LoadPair(p + 1), LoadPair(p)); }

}  // namespace

void PlanSteps(const float* x, const float* z, double* step, std::size_t count) {
    for (std::size_t k = 0; k < count; k += 2) {
        const __m128d dx = Difference(x + k), dz = Difference(z + k);
        const __m128d sum = _mm_add_pd(_mm_mul_pd(dz, dz), _mm_mul_pd(dx, dx));
        _mm_storeu_pd(step + k, _mm_sqrt_pd(sum));
    }
}

void SpaceSteps(const float* x, const float* y, const float* z, double* step, std::size_t count) {
    for (std::size_t k = 0; k < count; k += 2) {
        const __m128d dx = Difference(x + k), dy = Difference(y + k), dz = Difference(z + k);
        const __m128d sum =
            _mm_add_pd(_mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy)), _mm_mul_pd(dz, dz));
        _mm_storeu_pd(step + k, _mm_sqrt_pd(sum));
    }
}
#else
void PlanSteps(const float* x, const float* z, double* step, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
        const double dx = static_cast<double>(x[k + 1]) - x[k];
        const double dz = static_cast<double>(z[k + 1]) - z[k];
        step[k] = std::sqrt(dz * dz + dx * dx);
    }
}

void SpaceSteps(const float* x, const float* y, const float* z, double* step, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
        const double dx = static_cast<double>(x[k + 1]) - x[k];
        const double dy = static_cast<double>(y[k + 1]) - y[k];
        const double dz = static_cast<double>(z[k + 1]) - z[k];
        step[k] = std::sqrt(dx * dx + dy * dy + dz * dz);
    }
}
#endif

Vector3 BezierPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                    float t) {
    return BezierPoint(p0, p1, p2, p3, BezierWeightsAt(t));
}

}  // namespace railkit::geometry
