// The analysis of tracks and elements built here from Bezier arcs and straights. A circle arc of
// angle theta drawn as a cubic with handles 4/3 tan(theta / 4) R is not a circle: its curvature
// swings about 1 / R. The tolerances below are that swing, computed from the cubic itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/ride_analysis.h"
#include "geometry/frames.h"
#include "tests/analysis/ride_helpers.h"
#include "tests/support/track_builder.h"

namespace railkit::analysis {
namespace {

using track::TrackNode;
using track::TrackRecord;

using ride_test::At;
using ride_test::Constant;
using ride_test::kG;
using ride_test::kPi;

struct V {
    double X = 0, Y = 0, Z = 0;
};
V operator+(V a, V b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
V operator*(double s, V a) { return {s * a.X, s * a.Y, s * a.Z}; }

Vector3 F(V v) {
    return {static_cast<float>(v.X), static_cast<float>(v.Y), static_cast<float>(v.Z)};
}

TrackNode Node(V pos, V tangentHandle, float roll = 0) {
    TrackNode n;
    n.Pos = F(pos);
    n.CtrlIn = F(pos + (-1.0) * tangentHandle);
    n.CtrlOut = F(pos + tangentHandle);
    n.Roll = roll;
    return n;
}

void Finish(TrackRecord& t, bool closed = false) {
    t.NodeCount = static_cast<std::int32_t>(t.Nodes.size());
    t.CompleteCircuit = closed;
    t.SegmentCount = t.NodeCount - (closed ? 0 : 1);
    t.Segments.assign(static_cast<std::size_t>(std::max(t.SegmentCount, 0)), {});
}

// A straight from a to b as one segment, handles at the thirds.
TrackRecord StraightTrack(V a, V b, float roll = 0) {
    const V third = (1.0 / 3) * (b + (-1.0) * a);
    TrackRecord t;
    t.Nodes = {Node(a, third, roll), Node(b, third, roll)};
    Finish(t);
    return t;
}

// Nodes on the circle centre + R (cos a e1 + sin a e2) at angles from, from + piece, ..., to.
std::vector<TrackNode> ArcNodes(V centre, double r, V e1, V e2, double from, double to, int pieces,
                                float roll = 0) {
    const double piece = (to - from) / pieces;
    const double k = 4.0 / 3.0 * std::tan(piece / 4) * r;
    std::vector<TrackNode> nodes;
    for (int i = 0; i <= pieces; ++i) {
        const double a = from + i * piece;
        const V p = centre + (r * std::cos(a)) * e1 + (r * std::sin(a)) * e2;
        const V tangent = (-std::sin(a)) * e1 + std::cos(a) * e2;
        nodes.push_back(Node(p, k * tangent, roll));
    }
    return nodes;
}

// The lowest and highest curvature, times R, of the cubic that draws an arc of angle theta.
struct Swing {
    double Low = 1, High = 1;
};
Swing CurvatureSwing(double theta) {
    const double k = 4.0 / 3.0 * std::tan(theta / 4);
    const double px[4] = {1, 1, std::cos(theta) + k * std::sin(theta), std::cos(theta)};
    const double py[4] = {0, k, std::sin(theta) - k * std::cos(theta), std::sin(theta)};
    Swing s{1e9, 0};
    for (int i = 0; i <= 2000; ++i) {
        const double t = i / 2000.0, u = 1 - t;
        // B' = 3 (u^2 (P1 - P0) + 2 u t (P2 - P1) + t^2 (P3 - P2)); B'' = 6 (u (P2 - 2 P1 + P0)
        // + t (P3 - 2 P2 + P1)).
        auto d1 = [&](const double* p) {
            return 3 * (u * u * (p[1] - p[0]) + 2 * u * t * (p[2] - p[1]) + t * t * (p[3] - p[2]));
        };
        auto d2 = [&](const double* p) {
            return 6 * (u * (p[2] - 2 * p[1] + p[0]) + t * (p[3] - 2 * p[2] + p[1]));
        };
        const double x1 = d1(px), y1 = d1(py), x2 = d2(px), y2 = d2(py);
        const double kappa = std::abs(x1 * y2 - y1 * x2) / std::pow(x1 * x1 + y1 * y1, 1.5);
        s.Low = std::min(s.Low, kappa);
        s.High = std::max(s.High, kappa);
    }
    return s;
}

// value within the range that f gives at the two ends of the curvature swing (f monotonic),
// widened by 1e-5 for the float nodes and the finite steps.
void ExpectWithinSwing(double value, double fLow, double fHigh, const char* what) {
    const double lo = std::min(fLow, fHigh), hi = std::max(fLow, fHigh);
    const double slack = 1e-5 * std::max(1.0, std::abs(hi));
    EXPECT_GE(value, lo - slack) << what;
    EXPECT_LE(value, hi + slack) << what;
}

TEST(RideTrack, DropOf45DegreesGainsTheEnergyOfItsHeight) {
    struct Case {
        double StartSpeed, Friction;
    };
    const double h = 32;
    for (const Case& c : {Case{0, 0}, Case{6, 0}, Case{3, 0.03}, Case{10, 0.2}}) {
        SCOPED_TRACE(::testing::Message() << "v0 " << c.StartSpeed << " mu " << c.Friction);
        const TrackRecord t = StraightTrack({0, h, 0}, {h, 0, 0});
        RideSettings s;
        s.StartSpeed = c.StartSpeed;
        s.Friction = c.Friction;
        s.Drag = 0;
        const RideAnalysis a = AnalyzeTrack(t, s);
        const double length = h * std::sqrt(2.0);
        EXPECT_NEAR(a.Summary.Length, length, 1e-6);
        const double expected =
            std::sqrt(c.StartSpeed * c.StartSpeed + 2 * kG * (h - c.Friction * length));
        EXPECT_NEAR(a.Points.back().Speed, expected, 1e-6 * expected);
    }
}

TEST(RideTrack, DragSlowsALevelStraightExponentially) {
    const TrackRecord t = StraightTrack({0, 5, 0}, {0, 5, -300});
    RideSettings s;
    s.StartSpeed = 25;
    s.Friction = 0;
    s.Drag = 0.002;
    const RideAnalysis a = AnalyzeTrack(t, s);
    for (double d : {75.0, 150.0, 300.0}) {
        const RidePoint& p = At(a, d);
        EXPECT_NEAR(p.Speed, 25 * std::exp(-0.002 * p.Distance), 1e-6) << d;
    }
}

struct ArcCase {
    const char* Name;
    double Sign;  // +1 valley (centre above), -1 crest (centre below)
    double Radius;
    double Speed;
    double Heartline;
};

class VerticalArcs : public ::testing::TestWithParam<ArcCase> {};

// An arc of 120 degrees in four pieces in the level-headed x-y plane, its middle node at the
// lowest (valley) or highest (crest) point.
TEST_P(VerticalArcs, VerticalGIsOnePlusOrMinusVSquaredOverGR) {
    const ArcCase& c = GetParam();
    const double r = c.Radius;
    const V centre{0, c.Sign * r, 0};
    // The angle of the bottom of a valley is -90 degrees about the centre, of a crest's top +90.
    const double middle = -c.Sign * kPi / 2;
    const double half = kPi / 3;
    TrackRecord t;
    // Valley: travel +x means the angle grows; crest: it falls.
    t.Nodes = ArcNodes(centre, r, {1, 0, 0}, {0, 1, 0}, middle - c.Sign * half,
                       middle + c.Sign * half, 4);
    Finish(t);
    RideSettings settings = Constant(c.Speed, c.Heartline);
    settings.MinVertical = -0.1;
    const RideAnalysis a = AnalyzeTrack(t, settings);
    const Swing swing = CurvatureSwing(half / 2);
    // The heartline runs inside a valley's circle and outside a crest's.
    auto vertical = [&](double kappaR) {
        const double heartRadius = r / kappaR - c.Sign * c.Heartline;
        return 1 + c.Sign * c.Speed * c.Speed / (kG * heartRadius);
    };
    const RidePoint& bottom = At(a, a.Summary.Length / 2);
    ExpectWithinSwing(bottom.Vertical, vertical(swing.Low), vertical(swing.High), "vertical");
    EXPECT_NEAR(bottom.Lateral, 0, 1e-6);
    EXPECT_NEAR(bottom.PitchDeg, 0, 1e-3);
    if (c.Sign < 0 && vertical(swing.High) < 0) {
        // Over the whole crest vertical g = cos(angle) - v^2 / (g r) stays below 0 (cos <= 1):
        // airtime all along the heartline, at the constant speed.
        const double heartLength = 2 * half * (r + c.Heartline);
        EXPECT_NEAR(a.Summary.Airtime, heartLength / c.Speed,
                    (swing.High - swing.Low) * heartLength / c.Speed + 1e-3);
        // One stretch below -0.1 g around the top.
        ASSERT_EQ(a.Summary.HotSpots.size(), 1u);
        EXPECT_EQ(a.Summary.HotSpots[0].Kind, HotSpotKind::LowVertical);
        EXPECT_LT(a.Summary.HotSpots[0].From, a.Summary.Length / 2);
        EXPECT_GT(a.Summary.HotSpots[0].To, a.Summary.Length / 2);
        // Lowest at the arc's ends, where gravity's share is cos(60 degrees).
        ExpectWithinSwing(a.Summary.HotSpots[0].Peak, std::cos(half) + vertical(swing.High) - 1,
                          std::cos(half) + vertical(swing.Low) - 1, "peak");
    } else if (c.Sign > 0) {
        EXPECT_EQ(a.Summary.Airtime, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Arcs, VerticalArcs,
                         ::testing::Values(ArcCase{"Valley", +1, 20, 18, 0},
                                           ArcCase{"ValleyHeartline", +1, 20, 18, 1.1},
                                           ArcCase{"Crest", -1, 40, 15, 0},
                                           ArcCase{"AirtimeCrest", -1, 20, 17, 1.1}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(RideTrack, LevelCircleIsPushedOutUnlessBankedForItsSpeed) {
    // Eight pieces round a circle of radius 30 from (r, 0, 0), the angle growing: heading +z
    // (south) at the start with the centre to the west, on the rider's right: a right turn.
    const double r = 30, v = 16;
    const Swing swing = CurvatureSwing(kPi / 4);
    const double qLow = v * v * swing.Low / (kG * r), qHigh = v * v * swing.High / (kG * r);
    const double q = v * v / (kG * r);
    for (const bool banked : {false, true}) {
        SCOPED_TRACE(banked ? "banked" : "flat");
        // Banked into the right turn: up leans to the rider's right, a negative roll.
        const float roll = banked ? static_cast<float>(-std::atan(q)) : 0.0f;
        TrackRecord t;
        t.Nodes = ArcNodes({0, 0, 0}, r, {1, 0, 0}, {0, 0, 1}, 0, 2 * kPi, 8, roll);
        t.Nodes.pop_back();
        Finish(t, true);
        const RideAnalysis a = AnalyzeTrack(t, Constant(v));
        ASSERT_FALSE(a.Points.empty());
        for (const RidePoint& p : a.Points) {
            if (!banked) {
                EXPECT_NEAR(p.Vertical, 1, 1e-6);
                // Pushed to the left, out of the right turn: negative.
                ExpectWithinSwing(p.Lateral, -qLow, -qHigh, "lateral");
            } else {
                // The banking is set for 1 / R; where the cubic bends more or less than the
                // circle the rider feels the rest sideways.
                const double c = std::cos(std::atan(q)), s = std::sin(std::atan(q));
                ExpectWithinSwing(p.Vertical, c + qLow * s, c + qHigh * s, "vertical");
                ExpectWithinSwing(p.Lateral, s - qLow * c, s - qHigh * c, "lateral");
            }
            if (HasFailure()) return;
        }
        if (banked) {
            EXPECT_NEAR(At(a, 1).Vertical, std::sqrt(1 + q * q), 2e-3);
        }
    }
}

TEST(RideTrack, ConstantRollTiltsGravityToTheLowSide) {
    for (float roll : {0.25f, -0.25f, 1.0f, -1.5f}) {
        SCOPED_TRACE(roll);
        const TrackRecord t = StraightTrack({0, 2, 0}, {40, 2, 30}, roll);
        const RideAnalysis a = AnalyzeTrack(t, Constant(12, 1.1));
        const RidePoint& p = At(a, 25);
        EXPECT_NEAR(p.Vertical, std::cos(roll), 1e-6);
        EXPECT_NEAR(std::abs(p.Lateral), std::sin(std::abs(roll)), 1e-6);
        // The heartline stands 1.1 m along up: below the rail's height when the car leans
        // over, the raised side is the one left or right of it, and the rider slides away from
        // it. Which side is raised follows from where the heartline moved.
        const double sideways = std::hypot(p.X - 25 * 0.8, p.Z - 25 * 0.6);  // off the rail
        EXPECT_NEAR(sideways, 1.1 * std::sin(std::abs(roll)), 1e-4);
        // Rider's right of heading (0.8, 0, 0.6) is (-0.6, 0, 0.8): the heartline moved right
        // when the left side went up, and the rider is pushed right (positive).
        const double right = (p.X - 25 * 0.8) * -0.6 + (p.Z - 25 * 0.6) * 0.8;
        EXPECT_EQ(p.Lateral > 0, right > 0);
    }
}

TEST(RideTrack, WithoutLossesEnergyIsConstantOnAnyFreeTrack) {
    // Hills, turns and banking, no driven segment.
    TrackRecord t;
    const V points[] = {{0, 30, 0},   {20, 10, 5}, {40, 18, -10}, {55, 4, 10},
                        {70, 14, 30}, {95, 2, 25}, {110, 9, 0}};
    for (std::size_t i = 0; i < std::size(points); ++i) {
        const V prev = points[i == 0 ? 0 : i - 1],
                next = points[std::min(i + 1, std::size(points) - 1)];
        const V handle = (1.0 / 6) * (next + (-1.0) * prev);
        t.Nodes.push_back(Node(points[i], handle, 0.4f * std::sin(static_cast<float>(i))));
    }
    Finish(t);
    RideSettings s;
    s.StartSpeed = 3;
    s.Friction = 0;
    s.Drag = 0;
    const RideAnalysis a = AnalyzeTrack(t, s);
    ASSERT_FALSE(a.Summary.StalledAt.has_value());
    const double e0 = 0.5 * 9 + kG * a.Points.front().Y;
    for (const RidePoint& p : a.Points) {
        ASSERT_NEAR(0.5 * p.Speed * p.Speed + kG * p.Y, e0, 1e-6 * e0) << p.Distance;
    }
}

// Each segment kind takes its speed from its own field: every field of every block holds a
// different number, so a wrong field shows.
TEST(RideTrack, SegmentSpeedsComeFromTheirBlocksField) {
    TrackRecord t = StraightTrack({0, 0, 0}, {10, 0, 0});
    t.Segments.resize(6);
    t.SegmentCount = 6;
    float next = 1.0f;
    for (track::TrackSegment& seg : t.Segments) {
        for (float* f :
             {&seg.Station.Num1,   &seg.Station.Num2,  &seg.Station.Num3,   &seg.Station.Num4,
              &seg.Station.Num5,   &seg.Station.Num6,  &seg.Station.Num7,   &seg.Station.Num8,
              &seg.Station.Num9,   &seg.Station.Num10, &seg.Station.Num11,  &seg.Lift.Num1,
              &seg.Lift.Num2,      &seg.Lift.Num3,     &seg.Transport.Num1, &seg.Transport.Num2,
              &seg.Transport.Num3, &seg.Brake.Num1,    &seg.Brake.Num2,     &seg.Brake.Num3,
              &seg.Brake.Num4,     &seg.Brake.Num5,    &seg.Brake.Num6,     &seg.Brake.Num7})
            *f = next++;
    }
    t.Segments[0].SegType = track::kSegStation;
    t.Segments[1].SegType = track::kSegLift;
    t.Segments[2].SegType = track::kSegTransport;
    t.Segments[3].SegType = track::kSegBrake;
    t.Segments[4].SegType = track::kSegNormal;
    t.Segments[5].SegType = track::kSegLift;
    t.Segments[5].Lift.Num1 = NAN;
    const std::vector<SegmentRule> rules = TrackSegmentRules(t);
    struct Expect {
        SegmentRole Role;
        double Speed;
    };
    const Expect expected[] = {{SegmentRole::Driven, t.Segments[0].Station.Num6},
                               {SegmentRole::Driven, t.Segments[1].Lift.Num1},
                               {SegmentRole::Driven, t.Segments[2].Transport.Num1},
                               {SegmentRole::Brake, t.Segments[3].Brake.Num1},
                               {SegmentRole::Free, 0},
                               {SegmentRole::Free, 0}};
    ASSERT_EQ(rules.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(rules[i].Role, expected[i].Role) << i;
        EXPECT_EQ(rules[i].Speed, expected[i].Speed) << i;
        EXPECT_EQ(rules[i].Kind, t.Segments[i].SegType) << i;
    }
    EXPECT_EQ(DefaultStartSpeed(t), t.Segments[0].Station.Num6);
}

TEST(RideTrack, SampleTrackRunsOnItsDrivenSegments) {
    const TrackRecord t = testing::MakeSampleTrack();
    const RideAnalysis a = AnalyzeTrack(t, {});
    const std::vector<SegmentRule> rules = TrackSegmentRules(t);
    ASSERT_FALSE(a.Points.empty());
    // The start speed is the station's; on every driven segment the speed is that segment's,
    // and nowhere on a brake is it above the brake's.
    EXPECT_EQ(a.StartSpeed, DefaultStartSpeed(t));
    bool sawDriven = false, sawBrake = false;
    for (const RidePoint& p : a.Points) {
        const SegmentRule& rule = rules.at(static_cast<std::size_t>(p.Segment));
        EXPECT_EQ(p.Kind, rule.Kind);
        if (rule.Role == SegmentRole::Driven) {
            sawDriven = true;
            EXPECT_DOUBLE_EQ(p.Speed, rule.Speed) << p.Distance;
        } else if (rule.Role == SegmentRole::Brake) {
            sawBrake = true;
            EXPECT_LE(p.Speed, rule.Speed) << p.Distance;
        }
    }
    EXPECT_TRUE(sawDriven);
    EXPECT_TRUE(sawBrake);
    EXPECT_NEAR(a.Summary.Length, a.Points.back().Distance, 0);
    EXPECT_GT(a.Summary.MaxSpeed, 5);
}

// The track's analysis takes the frames one by one as the walk gives them; it must give the very
// figures that the analysis of the whole frame list gives, on a circuit (the neighbours wrap
// round) and on an open track (the ends take their curvature from inside).
TEST(RideTrack, StreamedAnalysisEqualsTheAnalysisOfTheFrameList) {
    TrackRecord open;
    open.Nodes = ArcNodes({0, 10, 0}, 12, {1, 0, 0}, {0, 1, 0}, -2.5, 0.5, 3, 0.3f);
    Finish(open);
    for (const TrackRecord& t : {testing::MakeSampleTrack(), open}) {
        SCOPED_TRACE(t.CompleteCircuit ? "circuit" : "open");
        RideSettings settings;
        settings.StartSpeed = 4;
        const RideAnalysis streamed = AnalyzeTrack(t, settings);
        const std::vector<geometry::Frame> frames =
            geometry::SampleTrackFrames(t, {.Step = settings.Step});
        const RideAnalysis listed =
            AnalyzeFrames(frames, TrackSegmentRules(t), t.CompleteCircuit, settings);
        ASSERT_EQ(streamed.Points.size(), listed.Points.size());
        ASSERT_GT(streamed.Points.size(), 100u);
        for (std::size_t i = 0; i < streamed.Points.size(); ++i) {
            const RidePoint& a = streamed.Points[i];
            const RidePoint& b = listed.Points[i];
            SCOPED_TRACE(i);
            const double fa[] = {a.Distance, a.X,        a.Y,       a.Z,
                                 a.Speed,    a.Vertical, a.Lateral, a.Longitudinal,
                                 a.RollDeg,  a.PitchDeg, a.Radius};
            const double fb[] = {b.Distance, b.X,        b.Y,       b.Z,
                                 b.Speed,    b.Vertical, b.Lateral, b.Longitudinal,
                                 b.RollDeg,  b.PitchDeg, b.Radius};
            for (std::size_t k = 0; k < std::size(fa); ++k) EXPECT_EQ(fa[k], fb[k]) << k;
            EXPECT_EQ(a.Segment, b.Segment);
            if (HasFailure()) return;
        }
        EXPECT_EQ(streamed.Summary.Airtime, listed.Summary.Airtime);
        EXPECT_EQ(streamed.Summary.MaxVertical, listed.Summary.MaxVertical);
        EXPECT_EQ(streamed.Summary.HotSpots.size(), listed.Summary.HotSpots.size());
    }
}

TEST(RideTrack, ElementValleyAtConstantSpeed) {
    // An element: a straight then a valley's lower half-arc of radius 15 in two pieces.
    element::ElementRecord e;
    const double r = 15;
    const std::vector<TrackNode> arc =
        ArcNodes({0, r, 0}, r, {1, 0, 0}, {0, 1, 0}, -kPi / 2 - kPi / 4, -kPi / 2 + kPi / 4, 2);
    for (const TrackNode& n : arc) {
        element::ElementNode en;
        en.Pos = n.Pos;
        en.CtrlIn = n.CtrlIn;
        en.CtrlOut = n.CtrlOut;
        e.ElemNodes.push_back(en);
    }
    e.ElemNodeCount = static_cast<std::int32_t>(e.ElemNodes.size()) - 1;
    const double v = 12;
    const RideAnalysis a = AnalyzeElement(e, Constant(v));
    const Swing swing = CurvatureSwing(kPi / 4);
    const RidePoint& bottom = At(a, a.Summary.Length / 2);
    ExpectWithinSwing(bottom.Vertical, 1 + v * v * swing.Low / (kG * r),
                      1 + v * v * swing.High / (kG * r), "vertical");
    // An element has no segments that drive: with the estimate from rest it rolls down freely.
    RideSettings s;
    s.Friction = 0;
    s.Drag = 0;
    const RideAnalysis free = AnalyzeElement(e, s);
    EXPECT_EQ(free.StartSpeed, 0);
    const double drop = free.Points.front().Y - At(free, free.Summary.Length / 2).Y;
    EXPECT_NEAR(At(free, free.Summary.Length / 2).Speed, std::sqrt(2 * kG * drop), 1e-6);
}

}  // namespace
}  // namespace railkit::analysis
