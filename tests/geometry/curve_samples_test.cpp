// The vector kernels of the curve sampling, both widths, against the scalar formulas, to the bit.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "geometry/bezier.h"
#include "tests/geometry/random_tracks.h"

namespace railkit::geometry {
namespace {

std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }
std::uint64_t Bits(double d) { return std::bit_cast<std::uint64_t>(d); }

// Control points of every size, from millimetres to the far edge of a park.
Vector3 RandomPoint(testing::TrackRandom& r) {
    const double scale = std::pow(10.0, r.Uniform(-3.0, 4.5));
    return {static_cast<float>(r.Uniform(-scale, scale)),
            static_cast<float>(r.Uniform(-scale, scale)),
            static_cast<float>(r.Uniform(-scale, scale))};
}

class CurveSamplesTest : public ::testing::TestWithParam<SampleKernel> {};

TEST_P(CurveSamplesTest, PointsEqualTheFormulaAtEveryStep) {
    const CurveSampleWeights w = MakeCurveSampleWeights();
    std::vector<float> t;
    for (float v = 0.0f; v <= 1.0f; v += 0.01f) t.push_back(v);
    ASSERT_EQ(t.size(), kCurveSamples);
    t.resize(kCurveSampleSlots, 0.0f);  // the padding entries are the point at t = 0
    testing::TrackRandom r(77);
    for (int curve = 0; curve < 300; ++curve) {
        const Vector3 p0 = RandomPoint(r), p1 = RandomPoint(r), p2 = RandomPoint(r),
                      p3 = RandomPoint(r);
        float x[kCurveSampleSlots], y[kCurveSampleSlots], z[kCurveSampleSlots];
        CurveSamplePoints(w, p0, p1, p2, p3, x, y, z, GetParam());
        float x2[kCurveSampleSlots], z2[kCurveSampleSlots];
        CurveSamplePoints(w, p0, p1, p2, p3, x2, nullptr, z2, GetParam());
        for (std::size_t k = 0; k < kCurveSampleSlots; ++k) {
            const Vector3 e = testing::ReferenceBezierPoint(p0, p1, p2, p3, t[k]);
            ASSERT_EQ(Bits(x[k]), Bits(e.X)) << curve << " " << k;
            ASSERT_EQ(Bits(y[k]), Bits(e.Y)) << curve << " " << k;
            ASSERT_EQ(Bits(z[k]), Bits(e.Z)) << curve << " " << k;
            ASSERT_EQ(Bits(x2[k]), Bits(e.X)) << curve << " " << k;
            ASSERT_EQ(Bits(z2[k]), Bits(e.Z)) << curve << " " << k;
        }
    }
}

TEST_P(CurveSamplesTest, StepsEqualTheFormula) {
    testing::TrackRandom r(78);
    // Odd and even counts; the kernels may write up to kStepSlack entries more.
    for (std::size_t count : {1u, 2u, 3u, 5u, 101u, 1000u, 1001u}) {
        std::vector<float> x(count + 1 + kStepSlack), y(x.size()), z(x.size());
        for (std::size_t k = 0; k < x.size(); ++k) {
            const Vector3 p = RandomPoint(r);
            x[k] = p.X;
            y[k] = r.Chance(0.2) ? y[k > 0 ? k - 1 : 0] : p.Y;  // now and then no change at all
            z[k] = p.Z;
        }
        std::vector<double> plan(count + kStepSlack), space(count + kStepSlack);
        PlanSteps(x.data(), z.data(), plan.data(), count, GetParam());
        SpaceSteps(x.data(), y.data(), z.data(), space.data(), count, GetParam());
        for (std::size_t k = 0; k < count; ++k) {
            const double dx = static_cast<double>(x[k + 1]) - x[k];
            const double dy = static_cast<double>(y[k + 1]) - y[k];
            const double dz = static_cast<double>(z[k + 1]) - z[k];
            ASSERT_EQ(Bits(plan[k]), Bits(std::sqrt(dz * dz + dx * dx))) << count << " " << k;
            ASSERT_EQ(Bits(space[k]), Bits(std::sqrt(dx * dx + dy * dy + dz * dz)))
                << count << " " << k;
        }
    }
}

// The float steps stay within their stated error of the double ones, down to steps that
// underflow in float and up to ones that overflow; undefined where the double step is.
TEST_P(CurveSamplesTest, RoughPlanStepsStayWithinTheirBound) {
    testing::TrackRandom r(80);
    for (std::size_t count : {1u, 7u, 8u, 9u, 2020u}) {
        std::vector<float> x(count + 1 + kStepSlack), z(x.size());
        for (std::size_t k = 0; k < x.size(); ++k) {
            const double scale = std::pow(10.0, r.Uniform(-25.0, 25.0));
            x[k] = static_cast<float>(r.Uniform(-scale, scale));
            z[k] = r.Chance(0.1) ? (k > 0 ? z[k - 1] : 0.0f) : static_cast<float>(r.Uniform(-1, 1));
            if (r.Chance(0.01)) x[k] = r.Chance(0.5) ? INFINITY : NAN;
        }
        std::vector<double> exact(count + kStepSlack), rough(count + kStepSlack);
        PlanSteps(x.data(), z.data(), exact.data(), count, GetParam());
        RoughPlanSteps(x.data(), z.data(), rough.data(), count, GetParam());
        for (std::size_t k = 0; k < count; ++k) {
            if (std::isnan(exact[k]) || std::isinf(exact[k])) {
                EXPECT_EQ(Bits(rough[k]), Bits(exact[k])) << count << " " << k;
            } else if (std::isinf(rough[k])) {
                EXPECT_GT(exact[k], 1e19) << count << " " << k;  // overflowed in float only
            } else {
                EXPECT_LE(std::fabs(rough[k] - exact[k]), exact[k] * 0x1p-21 + 0x1p-60)
                    << count << " " << k << " " << exact[k];
            }
        }
    }
}

// Whole-number sums: exact, and Clear false exactly when some scaled step is within 2^-28 of a
// half, or not a number.
TEST_P(CurveSamplesTest, RoundedStepSumsAreExactAndFlagNearHalves) {
    testing::TrackRandom r(79);
    for (int round = 0; round < 200; ++round) {
        const std::size_t count = static_cast<std::size_t>(r.Int(0, 300));
        const double scale = std::ldexp(1.0, r.Int(-5, 30));
        std::vector<double> steps(count);
        for (double& s : steps) s = r.Uniform(0, 0.05);
        // Plant a near-half, an exact half or an undefined step now and then.
        if (count > 0 && r.Chance(0.5)) {
            const std::size_t at = static_cast<std::size_t>(r.Int(0, static_cast<int>(count) - 1));
            const double offsets[] = {0.0, 0x1p-30, -0x1p-29, 0x1p-27, NAN};
            const double offset = offsets[r.Int(0, 4)];
            steps[at] = std::isnan(offset) ? NAN : (r.Int(0, 1000) + 0.5 + offset) / scale;
        }
        double sum = 0;
        bool clear = true;
        for (double s : steps) {
            const double x = s * scale;
            sum += std::nearbyint(x);
            clear = clear && std::fabs(x - std::nearbyint(x)) < 0.5 - 0x1p-28;
        }
        const RoundedStepSum got = SumRoundedSteps(steps.data(), count, scale, GetParam());
        EXPECT_EQ(got.Clear, clear) << round;
        if (clear) {
            EXPECT_EQ(Bits(got.Sum), Bits(sum)) << round;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, CurveSamplesTest,
                         ::testing::Values(SampleKernel::Best, SampleKernel::Avx2,
                                           SampleKernel::Baseline),
                         [](const ::testing::TestParamInfo<SampleKernel>& info) {
                             return info.param == SampleKernel::Best   ? std::string("Best")
                                    : info.param == SampleKernel::Avx2 ? std::string("Avx2")
                                                                       : std::string("Baseline");
                         });

}  // namespace
}  // namespace railkit::geometry
