// The model on frames computed here from exact curves: speed by energy, forces by curvature,
// the summary and the hot spots. The frames are the curves' own, so the tolerances are those of
// the finite steps only.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "analysis/ride_analysis.h"
#include "tests/analysis/ride_helpers.h"

namespace railkit::analysis {
namespace {

using geometry::Frame;
using geometry::Vec3d;

using ride_test::At;
using ride_test::Constant;
using ride_test::kG;
using ride_test::kPi;

Vec3d Cross(const Vec3d& a, const Vec3d& b) {
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}

// Position, unit front and unit up of a curve at arc length s.
struct Pose {
    Vec3d Position, Front, Up;
    double Roll = 0;
};
using Curve = std::function<Pose(double)>;

// Frames every step metres over length and one at length itself, with a second frame a hair after
// every tenth one, as frames bunch up at nodes.
std::vector<Frame> Sample(const Curve& curve, double length, double step, int segment = 0) {
    std::vector<Frame> frames;
    auto add = [&](double s) {
        const Pose p = curve(s);
        Frame f;
        f.Distance = s;
        f.Position = p.Position;
        f.Front = p.Front;
        f.Up = p.Up;
        f.Left = Cross(p.Up, p.Front);
        f.Roll = p.Roll;
        f.Segment = segment;
        frames.push_back(f);
    };
    for (int i = 0; i * step < length - 1e-9; ++i) {
        add(i * step);
        if (i % 10 == 5 && (i * step + 1e-4) < length) add(i * step + 1e-4);
    }
    add(length);
    return frames;
}

// A straight line from start along the unit direction, up turned by roll about it (positive
// roll lifts the left side).
Curve Straight(Vec3d start, Vec3d direction, Vec3d level, double roll = 0) {
    return [=](double s) {
        const Vec3d left = Cross(level, direction);
        const Vec3d up{level.X * std::cos(roll) - left.X * std::sin(roll),
                       level.Y * std::cos(roll) - left.Y * std::sin(roll),
                       level.Z * std::cos(roll) - left.Z * std::sin(roll)};
        return Pose{
            {start.X + direction.X * s, start.Y + direction.Y * s, start.Z + direction.Z * s},
            direction,
            up,
            roll};
    };
}

// An arc of radius r in the vertical x-y plane through the origin heading +x: a valley (centre
// above, sign +1) or a crest (centre below, sign -1), starting angle a0 before the lowest or
// highest point.
Curve VerticalArc(double r, double sign, double a0) {
    return [=](double s) {
        const double a = s / r - a0;  // angle from the bottom (valley) or top (crest)
        const Vec3d position{r * std::sin(a), sign * r * (1 - std::cos(a)), 0};
        const Vec3d front{std::cos(a), sign * std::sin(a), 0};
        // Up points at the centre in a valley, away from it on a crest.
        const Vec3d up{-sign * std::sin(a), std::cos(a), 0};
        return Pose{position, front, up, 0};
    };
}

// A level circle of radius r turning left (anticlockwise seen from above, centre on the
// rider's left), banked by bank radians into the turn.
Curve LevelCircle(double r, double bank) {
    return [=](double s) {
        const double a = s / r;
        // Heading +x at a = 0, centre at (0, 0, -r): left of +x is -z (north).
        const Vec3d position{r * std::sin(a), 0, -r * (1 - std::cos(a))};
        const Vec3d front{std::cos(a), 0, -std::sin(a)};
        const Vec3d inward{-std::sin(a), 0, -std::cos(a)};  // towards the centre: the left
        const Vec3d up{inward.X * std::sin(bank), std::cos(bank), inward.Z * std::sin(bank)};
        return Pose{position, front, up, bank};
    };
}

TEST(RideFrames, StraightDropGainsWhatEnergyGives) {
    struct Case {
        double Height, StartSpeed, Friction, Heartline;
    };
    const Case cases[] = {{30, 0, 0, 0}, {30, 5, 0, 1.1}, {50, 2, 0.03, 1.1}, {10, 12, 0.1, 0}};
    const Vec3d down{1 / std::sqrt(2.0), -1 / std::sqrt(2.0), 0};
    const Vec3d level{1 / std::sqrt(2.0), 1 / std::sqrt(2.0), 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "h " << c.Height << " mu " << c.Friction);
        const double length = c.Height * std::sqrt(2.0);
        const auto frames = Sample(Straight({0, c.Height, 0}, down, level), length, 0.1);
        RideSettings s;
        s.StartSpeed = c.StartSpeed;
        s.Friction = c.Friction;
        s.Drag = 0;
        s.Heartline = c.Heartline;
        const RideAnalysis a = AnalyzeFrames(frames, {}, false, s);
        const double expected =
            std::sqrt(c.StartSpeed * c.StartSpeed + 2 * kG * (c.Height - c.Friction * length));
        EXPECT_NEAR(a.Points.back().Speed, expected, 1e-9 * expected);
        EXPECT_NEAR(a.Summary.MaxSpeed, expected, 1e-9 * expected);
        EXPECT_NEAR(a.Summary.MaxSpeedAt, length, 1e-9);
        // Free fall along the rail presses only by friction: no curvature, no vertical g beyond
        // the rail's share of gravity.
        EXPECT_NEAR(a.Points[50].Vertical, std::cos(kPi / 4), 1e-9);
        EXPECT_NEAR(a.Points[50].Longitudinal, -c.Friction, 1e-9);
    }
}

TEST(RideFrames, DragAloneSlowsAsTheExponentialLaw) {
    const double v0 = 30, k = 0.005;
    const auto frames = Sample(Straight({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 400, 0.1);
    RideSettings s;
    s.StartSpeed = v0;
    s.Friction = 0;
    s.Drag = k;
    const RideAnalysis a = AnalyzeFrames(frames, {}, false, s);
    for (double d : {0.0, 50.0, 200.0, 400.0}) {
        const RidePoint& p = At(a, d);
        EXPECT_NEAR(p.Speed, v0 * std::exp(-k * p.Distance), 1e-9 * v0) << d;
    }
    // The drag pushes the rider forward out of the seat: -k v^2 / g.
    const RidePoint& mid = At(a, 200);
    EXPECT_NEAR(mid.Longitudinal, -k * mid.Speed * mid.Speed / kG, 1e-9);
}

TEST(RideFrames, ValleysPressAndCrestsLift) {
    struct Case {
        double Radius, Sign, Speed, Heartline;
    };
    const Case cases[] = {{20, +1, 15, 0}, {20, +1, 15, 1.1}, {40, -1, 15, 0}, {40, -1, 25, 1.1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "R " << c.Radius << " sign " << c.Sign << " v "
                                        << c.Speed << " H " << c.Heartline);
        const double a0 = 0.5;  // radians each side of the lowest or highest point
        const auto frames = Sample(VerticalArc(c.Radius, c.Sign, a0), 2 * a0 * c.Radius, 0.1);
        const RideAnalysis a = AnalyzeFrames(frames, {}, false, Constant(c.Speed, c.Heartline));
        // In a valley the heartline runs inside the rail's circle, over a crest outside it.
        const double r = c.Radius - c.Sign * c.Heartline;
        const double expected = 1 + c.Sign * c.Speed * c.Speed / (kG * r);
        const RidePoint& bottom = At(a, a0 * c.Radius);
        EXPECT_NEAR(bottom.Vertical, expected, 1e-6);
        EXPECT_NEAR(bottom.Lateral, 0, 1e-9);
        EXPECT_NEAR(bottom.Radius, r, 1e-6 * r);
        // The rail's point and the heartline's H above it (up is +Y at the lowest or highest
        // point).
        EXPECT_NEAR(bottom.SpineY, 0, 1e-9);
        EXPECT_NEAR(bottom.Y, bottom.SpineY + c.Heartline, 1e-9);
        EXPECT_NEAR(bottom.X, bottom.SpineX, 1e-9);
        if (c.Sign > 0) {
            EXPECT_EQ(a.Summary.Airtime, 0);
            EXPECT_NEAR(a.Summary.MaxVertical, expected, 1e-6);
        } else if (expected < 0) {
            // Below 0 for as long as cos(angle) < v^2 / (g r): every point of this arc.
            const double heartLength = 2 * a0 * r;
            EXPECT_NEAR(a.Summary.Airtime, heartLength / c.Speed, 1e-6);
        } else {
            EXPECT_EQ(a.Summary.Airtime, 0);
        }
    }
}

TEST(RideFrames, LevelTurnsPushOutwardsUnlessBanked) {
    const double r = 30, v = 18;
    const double q = v * v / (kG * r);
    struct Case {
        double Bank, Vertical, Lateral;
    };
    const Case cases[] = {{0, 1, q}, {std::atan(q), std::sqrt(1 + q * q), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Bank);
        const auto frames = Sample(LevelCircle(r, c.Bank), kPi * r, 0.1);
        const RideAnalysis a = AnalyzeFrames(frames, {}, false, Constant(v));
        for (double d : {10.0, 40.0, 80.0}) {
            const RidePoint& p = At(a, d);
            EXPECT_NEAR(p.Vertical, c.Vertical, 1e-6);
            // A left turn pushes the rider to the right: positive.
            EXPECT_NEAR(p.Lateral, c.Lateral, 1e-6);
            EXPECT_NEAR(p.RollDeg, c.Bank * 180 / kPi, 1e-9);
        }
    }
}

TEST(RideFrames, ConstantRollOnLevelTrackTiltsGravity) {
    for (double roll : {0.3, -0.3, 1.2, kPi / 2}) {
        SCOPED_TRACE(roll);
        const auto frames = Sample(Straight({0, 0, 0}, {0, 0, -1}, {0, 1, 0}, roll), 50, 0.1);
        const RideAnalysis a = AnalyzeFrames(frames, {}, false, Constant(10, 1.1));
        const RidePoint& p = At(a, 25);
        EXPECT_NEAR(p.Vertical, std::cos(roll), 1e-9);
        EXPECT_NEAR(std::abs(p.Lateral), std::sin(std::abs(roll)), 1e-9);
        // The raised left side lets the rider slide to the right: positive.
        const bool leftRaised = frames[250].Left.Y > 0;
        EXPECT_EQ(p.Lateral > 0, leftRaised);
    }
}

TEST(RideFrames, WithoutLossesEnergyStaysConstant) {
    // A hill that climbs, turns and drops, with varying roll.
    const Curve wavy = [](double s) {
        const double a = s / 25;
        const Vec3d position{25 * std::sin(a), 8 * std::sin(2 * a), -25 * (1 - std::cos(a))};
        Vec3d d{std::cos(a), 16.0 / 25 * std::cos(2 * a), -std::sin(a)};
        const double n = std::sqrt(d.X * d.X + d.Y * d.Y + d.Z * d.Z);
        d = {d.X / n, d.Y / n, d.Z / n};
        Vec3d side = Cross({0, 1, 0}, d);
        const double m = std::sqrt(side.X * side.X + side.Y * side.Y + side.Z * side.Z);
        side = {side.X / m, side.Y / m, side.Z / m};
        const Vec3d up = Cross(d, side);
        const double roll = 0.4 * std::sin(a);
        const Vec3d rolled{up.X * std::cos(roll) - side.X * std::sin(roll),
                           up.Y * std::cos(roll) - side.Y * std::sin(roll),
                           up.Z * std::cos(roll) - side.Z * std::sin(roll)};
        return Pose{position, d, rolled, roll};
    };
    // The parameter is not arc length here; distance only orders the frames.
    const auto frames = Sample(wavy, 150, 0.1);
    RideSettings s;
    s.StartSpeed = 14;
    s.Friction = 0;
    s.Drag = 0;
    const RideAnalysis a = AnalyzeFrames(frames, {}, false, s);
    const double e0 = 0.5 * 14 * 14 + kG * a.Points.front().Y;
    for (const RidePoint& p : a.Points) {
        ASSERT_NEAR(0.5 * p.Speed * p.Speed + kG * p.Y, e0, 1e-6 * e0) << p.Distance;
    }
}

TEST(RideFrames, DrivenSegmentsSetTheSpeedAndBrakesLimitIt) {
    // A level straight in four segments: 0 free (20 m), 1 driven at 3 m/s (20 m), 2 a brake at
    // 2 m/s (2 m), then 3 free again (20 m).
    const double lengths[] = {20, 20, 2, 20};
    std::vector<Frame> frames;
    double start = 0;
    for (int seg = 0; seg < 4; ++seg) {
        auto part = Sample(Straight({start, 0, 0}, {1, 0, 0}, {0, 1, 0}), lengths[seg], 0.1, seg);
        for (Frame& f : part) f.Distance += start;
        if (seg > 0) part.erase(part.begin());
        frames.insert(frames.end(), part.begin(), part.end());
        start += lengths[seg];
    }
    const std::vector<SegmentRule> rules = {{SegmentRole::Free, 0, 0},
                                            {SegmentRole::Driven, 3, 2},
                                            {SegmentRole::Brake, 2, 4},
                                            {SegmentRole::Free, 0, 0}};
    RideSettings s;
    s.StartSpeed = 10;
    s.Drag = 0;
    const double loss = 2 * kG * 0.03;  // v^2 lost per metre
    const RideAnalysis a = AnalyzeFrames(frames, rules, false, s);
    EXPECT_NEAR(At(a, 10).Speed, std::sqrt(100 - loss * 10), 1e-9);
    EXPECT_DOUBLE_EQ(At(a, 30).Speed, 3);
    EXPECT_EQ(At(a, 30).Kind, 2);
    // The brake's first point holds the train at 2 m/s; from there it rolls and stops.
    EXPECT_DOUBLE_EQ(At(a, 40.1).Speed, 2);
    EXPECT_NEAR(At(a, 44).Speed, std::sqrt(4 - loss * (44 - 40.1)), 1e-9);
    ASSERT_TRUE(a.Summary.StalledAt.has_value());
    EXPECT_NEAR(*a.Summary.StalledAt, 40.1 + 4 / loss, 0.1);
    EXPECT_EQ(a.Points.back().Speed, 0);
    // A train slower than the brake passes it unchanged.
    s.StartSpeed = 3;
    const RideAnalysis slow = AnalyzeFrames(frames, std::vector<SegmentRule>{rules[0]}, false, s);
    EXPECT_NEAR(At(slow, 3).Speed, std::sqrt(9 - loss * 3), 1e-9);
}

TEST(RideFrames, HotSpotsCoverTheStretchesBeyondTheThresholds) {
    // Crest of radius 20 at 16 m/s: 1 - 256 / 196 = -0.305 g; a valley of radius 10 at 16 m/s:
    // 1 + 2.61 = 3.61 g. Thresholds so that both count.
    const double a0 = 0.4;
    auto crest = Sample(VerticalArc(20, -1, a0), 2 * a0 * 20, 0.1);
    RideSettings s = Constant(16);
    s.MinVertical = -0.2;
    s.MaxVertical = 3.0;
    s.MaxLateral = 0.5;
    RideAnalysis a = AnalyzeFrames(crest, {}, false, s);
    ASSERT_EQ(a.Summary.HotSpots.size(), 1u);
    const HotSpot& low = a.Summary.HotSpots[0];
    EXPECT_EQ(low.Kind, HotSpotKind::LowVertical);
    EXPECT_STREQ(HotSpotName(low.Kind), "vertical_low");
    // Lowest at the arc's ends, where the rail tilts gravity away: cos(a0) - v^2 / (g R).
    EXPECT_NEAR(low.Peak, std::cos(a0) - 256 / (kG * 20), 1e-6);
    EXPECT_NEAR(low.From, 0, 1e-9);
    EXPECT_NEAR(low.To, 2 * a0 * 20, 1e-9);

    // A valley between two straights: the stretch starts and ends where the arc does, within
    // a step.
    std::vector<Frame> frames = Sample(Straight({-10, 0, 0}, {1, 0, 0}, {0, 1, 0}), 10, 0.1);
    auto valley = Sample(VerticalArc(10, +1, 0), 10 * kPi / 4, 0.1);
    for (Frame& f : valley) f.Distance += 10;
    valley.erase(valley.begin());
    frames.insert(frames.end(), valley.begin(), valley.end());
    a = AnalyzeFrames(frames, {}, false, s);
    ASSERT_EQ(a.Summary.HotSpots.size(), 1u);
    const HotSpot& high = a.Summary.HotSpots[0];
    EXPECT_EQ(high.Kind, HotSpotKind::HighVertical);
    // The lowest point is the arc's first, half on the straight; the peak is one step on,
    // where gravity's share is cos(0.1 / 10).
    EXPECT_NEAR(high.Peak, std::cos(0.01) + 256 / (kG * 10), 1e-6);
    EXPECT_NEAR(high.From, 10, 0.1);
    EXPECT_NEAR(high.To, 10 + 10 * kPi / 4, 1e-9);

    // A level turn to the right at 1.2 g lateral pushes the rider to the left: a lateral spot
    // with a negative peak once the threshold is below 1.2 g.
    auto right = Sample(LevelCircle(30, 0), 40, 0.1);
    for (Frame& f : right) {
        f.Position.Z = -f.Position.Z;
        f.Front.Z = -f.Front.Z;
        f.Left = Cross(f.Up, f.Front);
    }
    a = AnalyzeFrames(right, {}, false, Constant(std::sqrt(1.2 * kG * 30)));
    // Default thresholds: 1.2 g is no hot spot.
    EXPECT_TRUE(a.Summary.HotSpots.empty());
    EXPECT_NEAR(a.Summary.MaxLateral, 1.2, 1e-6);
    s.ConstantSpeed = std::sqrt(1.2 * kG * 30);
    a = AnalyzeFrames(right, {}, false, s);
    ASSERT_EQ(a.Summary.HotSpots.size(), 1u);
    EXPECT_EQ(a.Summary.HotSpots[0].Kind, HotSpotKind::Lateral);
    EXPECT_NEAR(a.Summary.HotSpots[0].Peak, -1.2, 1e-6);
}

TEST(RideFrames, ClosedCircuitsWrapTheCurvature) {
    // A full level circle: at its first and last frames the curvature is the circle's, not an
    // open end's.
    const double r = 25, v = 15;
    const auto frames = Sample(LevelCircle(r, 0), 2 * kPi * r, 2 * kPi * r / 1000);
    const RideAnalysis closed = AnalyzeFrames(frames, {}, true, Constant(v));
    EXPECT_NEAR(closed.Points.front().Lateral, v * v / (kG * r), 1e-6);
    EXPECT_NEAR(closed.Points.back().Lateral, v * v / (kG * r), 1e-6);
    EXPECT_NEAR(closed.Points.front().Radius, r, 1e-6 * r);
}

TEST(RideFrames, SettingsAreDescribedWhereShown) {
    const auto frames = Sample(Straight({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 10, 0.1);
    RideSettings s;
    s.StartSpeed = 4;
    EXPECT_EQ(DescribeSettings(AnalyzeFrames(frames, {}, false, s)),
              "speed estimate (point mass; mu 0.03, k 2e-05/m, g 9.80665 m/s^2, heartline 1.1 m, "
              "start 4 m/s)");
    EXPECT_EQ(DescribeSettings(AnalyzeFrames(frames, {}, false, Constant(20, 1.1))),
              "constant speed 20 m/s (heartline 1.1 m)");
    EXPECT_TRUE(AnalyzeFrames({}, {}, false, s).Points.empty());
}

}  // namespace
}  // namespace railkit::analysis
