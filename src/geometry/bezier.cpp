#include "geometry/bezier.h"

#include <cmath>

#if defined(__SSE2__)
#include <immintrin.h>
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

// The kernels below give, element by element, the very operations of the scalar formulas: the
// same products and the same sums in the same order, and correctly rounded square roots and
// conversions. So every width gives the scalar results to the bit. That needs a build that
// neither reassociates (no -ffast-math) nor fuses a multiply and an add into one rounding: GCC on
// x86-64 forms fused multiply-adds only where the target has FMA (-mfma, an -march that includes
// it, or target("fma")), which neither this project's flags nor the AVX2 functions below enable.
// Keep it that way (or build this file with -ffp-contract=off). The loops are written with
// intrinsics because GCC vectorises std::sqrt only without errno (-fno-math-errno).
//
// The AVX2 and AVX-512 versions are picked at run time. Not on Windows: GCC there cannot align
// the stack for spilled 32- and 64-byte registers.
#if defined(__SSE2__)
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__) && !defined(_WIN32)
#define RAILKIT_BEZIER_AVX2 1
#endif
#endif

namespace {

// (x + 2^52) - 2^52 is x rounded to a whole number (ties to even) for 0 <= x < 2^52.
constexpr double kRound = 0x1p52;
constexpr double kNearHalf = 0.5 - 0x1p-28;

// SumRoundedSteps one step at a time, into sum and clear.
void SumRoundedTail(const double* step, std::size_t from, std::size_t to, double scale,
                    RoundedStepSum& out) {
    for (std::size_t k = from; k < to; ++k) {
        const double x = step[k] * scale;
        const double r = (x + kRound) - kRound;
        out.Sum += r;
        out.Clear = out.Clear && std::fabs(x - r) < kNearHalf;  // false for a NaN
    }
}

#if defined(__SSE2__)

// Two floats from p (unaligned) widened to double.
__m128d LoadPair(const float* p) {
    return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
}

__m128d Difference2(const float* p) { return _mm_sub_pd(LoadPair(p + 1), LoadPair(p)); }

void StorePair(float* p, __m128d v) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_castps_si128(_mm_cvtpd_ps(v)));
}

// sum = W1 * a1; sum += W0 * a0; sum += W2 * a2; sum += W3 * a3 (two samples).
__m128d Blend2(__m128d w1, __m128d w0, __m128d w2, __m128d w3, const double* a) {
    __m128d sum = _mm_mul_pd(w1, _mm_set1_pd(a[1]));
    sum = _mm_add_pd(sum, _mm_mul_pd(w0, _mm_set1_pd(a[0])));
    sum = _mm_add_pd(sum, _mm_mul_pd(w2, _mm_set1_pd(a[2])));
    return _mm_add_pd(sum, _mm_mul_pd(w3, _mm_set1_pd(a[3])));
}

void SamplePoints2(const CurveSampleWeights& w, const double* ax, const double* ay,
                   const double* az, float* x, float* y, float* z) {
    for (std::size_t k = 0; k < kCurveSampleSlots; k += 2) {
        const __m128d w1 = _mm_loadu_pd(w.W1 + k), w0 = _mm_loadu_pd(w.W0 + k);
        const __m128d w2 = _mm_loadu_pd(w.W2 + k), w3 = _mm_loadu_pd(w.W3 + k);
        StorePair(x + k, Blend2(w1, w0, w2, w3, ax));
        if (y != nullptr) StorePair(y + k, Blend2(w1, w0, w2, w3, ay));
        StorePair(z + k, Blend2(w1, w0, w2, w3, az));
    }
}

void PlanSteps2(const float* x, const float* z, double* step, std::size_t count) {
    for (std::size_t k = 0; k < count; k += 2) {
        const __m128d dx = Difference2(x + k), dz = Difference2(z + k);
        const __m128d sum = _mm_add_pd(_mm_mul_pd(dz, dz), _mm_mul_pd(dx, dx));
        _mm_storeu_pd(step + k, _mm_sqrt_pd(sum));
    }
}

// Four at a time in float; two doubles stored per half.
void RoughPlanSteps2(const float* x, const float* z, double* step, std::size_t count) {
    for (std::size_t k = 0; k < count; k += 4) {
        const __m128 dx = _mm_sub_ps(_mm_loadu_ps(x + k + 1), _mm_loadu_ps(x + k));
        const __m128 dz = _mm_sub_ps(_mm_loadu_ps(z + k + 1), _mm_loadu_ps(z + k));
        const __m128 root = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dz, dz), _mm_mul_ps(dx, dx)));
        _mm_storeu_pd(step + k, _mm_cvtps_pd(root));
        _mm_storeu_pd(step + k + 2, _mm_cvtps_pd(_mm_movehl_ps(root, root)));
    }
}

void SpaceSteps2(const float* x, const float* y, const float* z, double* step, std::size_t count) {
    for (std::size_t k = 0; k < count; k += 2) {
        const __m128d dx = Difference2(x + k), dy = Difference2(y + k), dz = Difference2(z + k);
        const __m128d sum =
            _mm_add_pd(_mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy)), _mm_mul_pd(dz, dz));
        _mm_storeu_pd(step + k, _mm_sqrt_pd(sum));
    }
}

// Two lanes, two sums each (the adds overlap); whole numbers, so the order does not matter.
RoundedStepSum SumRounded2(const double* step, std::size_t count, double scale) {
    const __m128d vscale = _mm_set1_pd(scale), round = _mm_set1_pd(kRound);
    const __m128d limit = _mm_set1_pd(kNearHalf), sign = _mm_set1_pd(-0.0);
    __m128d sum0 = _mm_setzero_pd(), sum1 = _mm_setzero_pd(), bad = _mm_setzero_pd();
    std::size_t k = 0;
    for (; k + 4 <= count; k += 4) {
        const __m128d x0 = _mm_mul_pd(_mm_loadu_pd(step + k), vscale);
        const __m128d x1 = _mm_mul_pd(_mm_loadu_pd(step + k + 2), vscale);
        const __m128d r0 = _mm_sub_pd(_mm_add_pd(x0, round), round);
        const __m128d r1 = _mm_sub_pd(_mm_add_pd(x1, round), round);
        sum0 = _mm_add_pd(sum0, r0);
        sum1 = _mm_add_pd(sum1, r1);
        // Not (|x - r| < limit): also true for a NaN.
        bad = _mm_or_pd(bad, _mm_cmpnlt_pd(_mm_andnot_pd(sign, _mm_sub_pd(x0, r0)), limit));
        bad = _mm_or_pd(bad, _mm_cmpnlt_pd(_mm_andnot_pd(sign, _mm_sub_pd(x1, r1)), limit));
    }
    double lanes[2];
    _mm_storeu_pd(lanes, _mm_add_pd(sum0, sum1));
    RoundedStepSum out{lanes[0] + lanes[1], _mm_movemask_pd(bad) == 0};
    SumRoundedTail(step, k, count, scale, out);
    return out;
}

#else

void SamplePoints2(const CurveSampleWeights& w, const double* ax, const double* ay,
                   const double* az, float* x, float* y, float* z) {
    for (std::size_t k = 0; k < kCurveSampleSlots; ++k) {
        const BezierWeights b{w.W1[k], w.W0[k], w.W2[k], w.W3[k]};
        auto blend = [&b](const double* a) {
            double sum = b.W1 * a[1];
            sum += b.W0 * a[0];
            sum += b.W2 * a[2];
            sum += b.W3 * a[3];
            return static_cast<float>(sum);
        };
        x[k] = blend(ax);
        if (y != nullptr) y[k] = blend(ay);
        z[k] = blend(az);
    }
}

void PlanSteps2(const float* x, const float* z, double* step, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
        const double dx = static_cast<double>(x[k + 1]) - x[k];
        const double dz = static_cast<double>(z[k + 1]) - z[k];
        step[k] = std::sqrt(dz * dz + dx * dx);
    }
}

void SpaceSteps2(const float* x, const float* y, const float* z, double* step, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
        const double dx = static_cast<double>(x[k + 1]) - x[k];
        const double dy = static_cast<double>(y[k + 1]) - y[k];
        const double dz = static_cast<double>(z[k + 1]) - z[k];
        step[k] = std::sqrt(dx * dx + dy * dy + dz * dz);
    }
}

void RoughPlanSteps2(const float* x, const float* z, double* step, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
        const float dx = x[k + 1] - x[k], dz = z[k + 1] - z[k];
        step[k] = std::sqrt(dz * dz + dx * dx);
    }
}

RoundedStepSum SumRounded2(const double* step, std::size_t count, double scale) {
    RoundedStepSum out;
    SumRoundedTail(step, 0, count, scale, out);
    return out;
}

#endif

#if defined(RAILKIT_BEZIER_AVX2)

#define RAILKIT_AVX2 __attribute__((target("avx2")))

RAILKIT_AVX2 __m256d Difference4(const float* p) {
    return _mm256_sub_pd(_mm256_cvtps_pd(_mm_loadu_ps(p + 1)), _mm256_cvtps_pd(_mm_loadu_ps(p)));
}

// The four control-point coordinates of one axis, each in all lanes.
struct Axis4 {
    __m256d A0, A1, A2, A3;
};

RAILKIT_AVX2 Axis4 Broadcast4(const double* a) {
    return {_mm256_set1_pd(a[0]), _mm256_set1_pd(a[1]), _mm256_set1_pd(a[2]), _mm256_set1_pd(a[3])};
}

RAILKIT_AVX2 void Blend4(__m256d w1, __m256d w0, __m256d w2, __m256d w3, const Axis4& a,
                         float* out) {
    __m256d sum = _mm256_mul_pd(w1, a.A1);
    sum = _mm256_add_pd(sum, _mm256_mul_pd(w0, a.A0));
    sum = _mm256_add_pd(sum, _mm256_mul_pd(w2, a.A2));
    sum = _mm256_add_pd(sum, _mm256_mul_pd(w3, a.A3));
    _mm_storeu_ps(out, _mm256_cvtpd_ps(sum));
}

// The control points are held in registers (the float stores could alias them otherwise).
RAILKIT_AVX2 void SamplePoints4(const CurveSampleWeights& w, const double* ax, const double* ay,
                                const double* az, float* x, float* y, float* z) {
    const Axis4 bx = Broadcast4(ax), by = Broadcast4(ay), bz = Broadcast4(az);
    for (std::size_t k = 0; k < kCurveSampleSlots; k += 4) {
        const __m256d w1 = _mm256_load_pd(w.W1 + k), w0 = _mm256_load_pd(w.W0 + k);
        const __m256d w2 = _mm256_load_pd(w.W2 + k), w3 = _mm256_load_pd(w.W3 + k);
        Blend4(w1, w0, w2, w3, bx, x + k);
        Blend4(w1, w0, w2, w3, bz, z + k);
    }
    if (y == nullptr) return;
    for (std::size_t k = 0; k < kCurveSampleSlots; k += 4) {
        Blend4(_mm256_load_pd(w.W1 + k), _mm256_load_pd(w.W0 + k), _mm256_load_pd(w.W2 + k),
               _mm256_load_pd(w.W3 + k), by, y + k);
    }
}

RAILKIT_AVX2 void PlanSteps4(const float* x, const float* z, double* step, std::size_t count) {
    for (std::size_t k = 0; k < count; k += 4) {
        const __m256d dx = Difference4(x + k), dz = Difference4(z + k);
        const __m256d sum = _mm256_add_pd(_mm256_mul_pd(dz, dz), _mm256_mul_pd(dx, dx));
        _mm256_storeu_pd(step + k, _mm256_sqrt_pd(sum));
    }
}

RAILKIT_AVX2 void RoughPlanSteps4(const float* x, const float* z, double* step, std::size_t count) {
    for (std::size_t k = 0; k < count; k += 8) {
        const __m256 dx = _mm256_sub_ps(_mm256_loadu_ps(x + k + 1), _mm256_loadu_ps(x + k));
        const __m256 dz = _mm256_sub_ps(_mm256_loadu_ps(z + k + 1), _mm256_loadu_ps(z + k));
        const __m256 root =
            _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(dz, dz), _mm256_mul_ps(dx, dx)));
        _mm256_storeu_pd(step + k, _mm256_cvtps_pd(_mm256_castps256_ps128(root)));
        _mm256_storeu_pd(step + k + 4, _mm256_cvtps_pd(_mm256_extractf128_ps(root, 1)));
    }
}

RAILKIT_AVX2 void SpaceSteps4(const float* x, const float* y, const float* z, double* step,
                              std::size_t count) {
    for (std::size_t k = 0; k < count; k += 4) {
        const __m256d dx = Difference4(x + k), dy = Difference4(y + k), dz = Difference4(z + k);
        const __m256d sum = _mm256_add_pd(
            _mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy)), _mm256_mul_pd(dz, dz));
        _mm256_storeu_pd(step + k, _mm256_sqrt_pd(sum));
    }
}

RAILKIT_AVX2 RoundedStepSum SumRounded4(const double* step, std::size_t count, double scale) {
    const __m256d vscale = _mm256_set1_pd(scale), round = _mm256_set1_pd(kRound);
    const __m256d limit = _mm256_set1_pd(kNearHalf), sign = _mm256_set1_pd(-0.0);
    __m256d sum0 = _mm256_setzero_pd(), sum1 = _mm256_setzero_pd(), bad = _mm256_setzero_pd();
    std::size_t k = 0;
    for (; k + 8 <= count; k += 8) {
        const __m256d x0 = _mm256_mul_pd(_mm256_loadu_pd(step + k), vscale);
        const __m256d x1 = _mm256_mul_pd(_mm256_loadu_pd(step + k + 4), vscale);
        const __m256d r0 = _mm256_sub_pd(_mm256_add_pd(x0, round), round);
        const __m256d r1 = _mm256_sub_pd(_mm256_add_pd(x1, round), round);
        sum0 = _mm256_add_pd(sum0, r0);
        sum1 = _mm256_add_pd(sum1, r1);
        const __m256d d0 = _mm256_andnot_pd(sign, _mm256_sub_pd(x0, r0));
        const __m256d d1 = _mm256_andnot_pd(sign, _mm256_sub_pd(x1, r1));
        bad = _mm256_or_pd(bad, _mm256_cmp_pd(d0, limit, _CMP_NLT_UQ));
        bad = _mm256_or_pd(bad, _mm256_cmp_pd(d1, limit, _CMP_NLT_UQ));
    }
    double lanes[4];
    _mm256_storeu_pd(lanes, _mm256_add_pd(sum0, sum1));
    RoundedStepSum out{(lanes[0] + lanes[1]) + (lanes[2] + lanes[3]), _mm256_movemask_pd(bad) == 0};
    SumRoundedTail(step, k, count, scale, out);
    return out;
}

// GCC 12's AVX-512 headers trip its own uninitialised-value warning (their "undefined" source
// operand); the warning is about the header, not about this code.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// AVX-512 implies FMA to GCC, so a plain multiply and add could be fused here: the explicitly
// rounded forms below are kept apart as written (round to nearest, the default mode).
#define RAILKIT_AVX512 __attribute__((target("avx512f")))
#define RAILKIT_NEAREST (_MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC)

struct Axis8 {
    __m512d A0, A1, A2, A3;
};

RAILKIT_AVX512 Axis8 Broadcast8(const double* a) {
    return {_mm512_set1_pd(a[0]), _mm512_set1_pd(a[1]), _mm512_set1_pd(a[2]), _mm512_set1_pd(a[3])};
}

RAILKIT_AVX512 void Blend8(__m512d w1, __m512d w0, __m512d w2, __m512d w3, const Axis8& a,
                           float* out) {
    __m512d sum = _mm512_mul_round_pd(w1, a.A1, RAILKIT_NEAREST);
    sum = _mm512_add_round_pd(sum, _mm512_mul_round_pd(w0, a.A0, RAILKIT_NEAREST), RAILKIT_NEAREST);
    sum = _mm512_add_round_pd(sum, _mm512_mul_round_pd(w2, a.A2, RAILKIT_NEAREST), RAILKIT_NEAREST);
    sum = _mm512_add_round_pd(sum, _mm512_mul_round_pd(w3, a.A3, RAILKIT_NEAREST), RAILKIT_NEAREST);
    _mm256_storeu_ps(out, _mm512_cvt_roundpd_ps(sum, RAILKIT_NEAREST));
}

RAILKIT_AVX512 void SamplePoints8(const CurveSampleWeights& w, const double* ax, const double* ay,
                                  const double* az, float* x, float* y, float* z) {
    const Axis8 bx = Broadcast8(ax), by = Broadcast8(ay), bz = Broadcast8(az);
    for (std::size_t k = 0; k < kCurveSampleSlots; k += 8) {
        const __m512d w1 = _mm512_loadu_pd(w.W1 + k), w0 = _mm512_loadu_pd(w.W0 + k);
        const __m512d w2 = _mm512_loadu_pd(w.W2 + k), w3 = _mm512_loadu_pd(w.W3 + k);
        Blend8(w1, w0, w2, w3, bx, x + k);
        if (y != nullptr) Blend8(w1, w0, w2, w3, by, y + k);
        Blend8(w1, w0, w2, w3, bz, z + k);
    }
}

#undef RAILKIT_NEAREST
#undef RAILKIT_AVX512
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#undef RAILKIT_AVX2

// __builtin_cpu_init does nothing once the processor has been asked; it matters only for a call
// from a static constructor that runs before the runtime's own.
bool Wide(SampleKernel kernel) {
    __builtin_cpu_init();
    return kernel != SampleKernel::Baseline && __builtin_cpu_supports("avx2");
}

bool Widest(SampleKernel kernel) {
    __builtin_cpu_init();
    return kernel == SampleKernel::Best && __builtin_cpu_supports("avx512f");
}

#endif

}  // namespace

void CurveSamplePoints(const CurveSampleWeights& w, const Vector3& p0, const Vector3& p1,
                       const Vector3& p2, const Vector3& p3, float* x, float* y, float* z,
                       SampleKernel kernel) {
    const double ax[4] = {p0.X, p1.X, p2.X, p3.X};
    const double ay[4] = {p0.Y, p1.Y, p2.Y, p3.Y};
    const double az[4] = {p0.Z, p1.Z, p2.Z, p3.Z};
#if defined(RAILKIT_BEZIER_AVX2)
    if (Widest(kernel)) return SamplePoints8(w, ax, ay, az, x, y, z);
    if (Wide(kernel)) return SamplePoints4(w, ax, ay, az, x, y, z);
#endif
    (void)kernel;
    SamplePoints2(w, ax, ay, az, x, y, z);
}

void PlanSteps(const float* x, const float* z, double* step, std::size_t count,
               SampleKernel kernel) {
#if defined(RAILKIT_BEZIER_AVX2)
    if (Wide(kernel)) return PlanSteps4(x, z, step, count);
#endif
    (void)kernel;
    PlanSteps2(x, z, step, count);
}

void RoughPlanSteps(const float* x, const float* z, double* step, std::size_t count,
                    SampleKernel kernel) {
#if defined(RAILKIT_BEZIER_AVX2)
    if (Wide(kernel)) return RoughPlanSteps4(x, z, step, count);
#endif
    (void)kernel;
    RoughPlanSteps2(x, z, step, count);
}

void SpaceSteps(const float* x, const float* y, const float* z, double* step, std::size_t count,
                SampleKernel kernel) {
#if defined(RAILKIT_BEZIER_AVX2)
    if (Wide(kernel)) return SpaceSteps4(x, y, z, step, count);
#endif
    (void)kernel;
    SpaceSteps2(x, y, z, step, count);
}

RoundedStepSum SumRoundedSteps(const double* step, std::size_t count, double scale,
                               SampleKernel kernel) {
#if defined(RAILKIT_BEZIER_AVX2)
    if (Wide(kernel)) return SumRounded4(step, count, scale);
#endif
    (void)kernel;
    return SumRounded2(step, count, scale);
}

Vector3 BezierPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                    float t) {
    return BezierPoint(p0, p1, p2, p3, BezierWeightsAt(t));
}

}  // namespace railkit::geometry
