#include "geometry/frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace railkit::geometry {
namespace {

using track::TrackNode;
using track::TrackRecord;

constexpr double kPi = std::numbers::pi;

double Dot(const Vec3d& a, const Vec3d& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
Vec3d Cross(const Vec3d& a, const Vec3d& b) {
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
double Norm(const Vec3d& a) { return std::sqrt(Dot(a, a)); }
Vec3d Unit(const Vec3d& a) {
    const double n = Norm(a);
    return {a.X / n, a.Y / n, a.Z / n};
}

#define EXPECT_VEC_NEAR(a, b, tol)      \
    do {                                \
        EXPECT_NEAR((a).X, (b).X, tol); \
        EXPECT_NEAR((a).Y, (b).Y, tol); \
        EXPECT_NEAR((a).Z, (b).Z, tol); \
    } while (false)

// Front, left and up are unit vectors, mutually perpendicular, and left = up x front.
void ExpectOrthonormal(const Frame& f, double tol) {
    EXPECT_NEAR(Norm(f.Front), 1.0, tol);
    EXPECT_NEAR(Norm(f.Left), 1.0, tol);
    EXPECT_NEAR(Norm(f.Up), 1.0, tol);
    EXPECT_NEAR(Dot(f.Front, f.Left), 0.0, tol);
    EXPECT_NEAR(Dot(f.Front, f.Up), 0.0, tol);
    EXPECT_NEAR(Dot(f.Left, f.Up), 0.0, tol);
    EXPECT_VEC_NEAR(Cross(f.Up, f.Front), f.Left, tol);
}

bool AllFinite(const Frame& f) {
    for (double v : {f.Distance, f.Position.X, f.Position.Y, f.Position.Z, f.Front.X, f.Front.Y,
                     f.Front.Z, f.Left.X, f.Left.Y, f.Left.Z, f.Up.X, f.Up.Y, f.Up.Z, f.Roll}) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

Vector3 F(double x, double y, double z) {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

TrackNode Node(Vector3 pos, Vector3 in, Vector3 out, float roll = 0) {
    TrackNode n;
    n.Pos = pos;
    n.CtrlIn = in;
    n.CtrlOut = out;
    n.Roll = roll;
    return n;
}

// A straight track of `pieces` segments from the origin along direction d (not normalised),
// each piece `d` long, control points at the thirds so that the parameter runs with the length.
TrackRecord Straight(Vec3d d, int pieces = 1) {
    TrackRecord t;
    for (int i = 0; i <= pieces; ++i) {
        const Vec3d p{d.X * i, d.Y * i, d.Z * i};
        t.Nodes.push_back(Node(F(p.X, p.Y, p.Z), F(p.X - d.X / 3, p.Y - d.Y / 3, p.Z - d.Z / 3),
                               F(p.X + d.X / 3, p.Y + d.Y / 3, p.Z + d.Z / 3)));
    }
    t.NodeCount = pieces + 1;
    return t;
}

// A closed circle of radius r about the origin in the level plane, four Bezier quarters.
TrackRecord Circle(double r, double height = 0) {
    const double k = 4.0 / 3.0 * std::tan(kPi / 8) * r;
    TrackRecord t;
    for (int i = 0; i < 4; ++i) {
        const double a = i * kPi / 2;
        const Vec3d p{r * std::cos(a), height, r * std::sin(a)};
        const Vec3d tangent{-std::sin(a), 0, std::cos(a)};
        t.Nodes.push_back(Node(F(p.X, p.Y, p.Z), F(p.X - k * tangent.X, p.Y, p.Z - k * tangent.Z),
                               F(p.X + k * tangent.X, p.Y, p.Z + k * tangent.Z)));
    }
    t.NodeCount = 4;
    t.CompleteCircuit = true;
    return t;
}

struct HeadingCase {
    std::string Name;
    Vec3d Direction;
};

class StraightTrackFrames : public ::testing::TestWithParam<HeadingCase> {};

// On a straight unbanked track the front is the heading, left is horizontal and perpendicular
// to it (to the rider's left), up is out of the seat; points stand every step with both nodes.
TEST_P(StraightTrackFrames, FollowTheHeading) {
    const Vec3d d = GetParam().Direction;
    const std::vector<Frame> frames = SampleTrackFrames(Straight(d, 2), {.Step = 0.5});
    const double length = 2 * Norm(d);
    ASSERT_FALSE(frames.empty());
    const Vec3d front = Unit(d);
    const Vec3d left = Unit({front.Z, 0, -front.X});  // Y x front
    const Vec3d up = Cross(front, left);
    int nodes = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        SCOPED_TRACE(i);
        ExpectOrthonormal(f, 1e-9);
        EXPECT_VEC_NEAR(f.Front, front, 1e-6);
        EXPECT_VEC_NEAR(f.Left, left, 1e-6);
        EXPECT_VEC_NEAR(f.Up, up, 1e-6);
        EXPECT_NEAR(f.Left.Y, 0.0, 1e-9);
        EXPECT_GT(f.Up.Y, 0.0);
        EXPECT_NEAR(f.Roll, 0.0, 1e-9);
        // The position lies on the line at its distance.
        EXPECT_VEC_NEAR(f.Position,
                        (Vec3d{front.X * f.Distance, front.Y * f.Distance, front.Z * f.Distance}),
                        1e-4);
        if (i > 0) {
            EXPECT_GT(f.Distance, frames[i - 1].Distance);
            EXPECT_LE(f.Distance - frames[i - 1].Distance, 0.5 + 1e-9);
        }
        if (f.AtNode) {
            EXPECT_NEAR(f.Distance, nodes * Norm(d), 1e-6);
            EXPECT_EQ(f.Segment, std::min(nodes, 1));
            ++nodes;
        } else {
            EXPECT_NEAR(std::remainder(f.Distance, 0.5), 0.0, 1e-9);
            EXPECT_EQ(f.Segment, f.Distance < Norm(d) ? 0 : 1);
        }
    }
    EXPECT_EQ(nodes, 3);
    EXPECT_TRUE(frames.front().AtNode);
    EXPECT_TRUE(frames.back().AtNode);
    EXPECT_NEAR(frames.back().Distance, length, 1e-6);
    EXPECT_NEAR(TrackSpineLength(Straight(d, 2)), length, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Headings, StraightTrackFrames,
                         ::testing::Values(HeadingCase{"East", {10, 0, 0}},
                                           HeadingCase{"North", {0, 0, -7.3}},
                                           HeadingCase{"SouthWest", {-4, 0, 5}},
                                           HeadingCase{"ClimbingEast", {6, 3.5, 0}},
                                           HeadingCase{"FallingNorthEast", {3, -2, -3}}),
                         [](const auto& info) { return info.param.Name; });

// The rider's left of a track heading east is north (-Z): the axes are the simulator's.
TEST(TrackFrames, LeftOfEastIsNorth) {
    const std::vector<Frame> frames = SampleTrackFrames(Straight({10, 0, 0}));
    ASSERT_FALSE(frames.empty());
    EXPECT_VEC_NEAR(frames[0].Left, (Vec3d{0, 0, -1}), 1e-12);
    EXPECT_VEC_NEAR(frames[0].Up, (Vec3d{0, 1, 0}), 1e-12);
}

struct RollCase {
    std::string Name;
    double Roll;
    bool Relative;  // the second node's roll is relative (0: keep the banking)
};

class ConstantRoll : public ::testing::TestWithParam<RollCase> {};

// With the same banking at both ends the whole segment is banked by exactly that angle: up is
// turned about the front by it, towards the rider's left for a positive roll.
TEST_P(ConstantRoll, TurnsUpByTheRoll) {
    const RollCase& c = GetParam();
    TrackRecord t = Straight({12, 0, 0});
    t.Nodes[0].Roll = static_cast<float>(c.Roll);
    t.Nodes[1].Roll = c.Relative ? 0.0f : static_cast<float>(c.Roll);
    t.Nodes[1].Flag2 = c.Relative;
    const double roll = static_cast<float>(c.Roll);
    const Vec3d levelUp{0, 1, 0}, levelLeft{0, 0, -1};
    const Vec3d expected{std::sin(roll) * levelLeft.X + std::cos(roll) * levelUp.X,
                         std::sin(roll) * levelLeft.Y + std::cos(roll) * levelUp.Y,
                         std::sin(roll) * levelLeft.Z + std::cos(roll) * levelUp.Z};
    const std::vector<Frame> frames = SampleTrackFrames(t);
    ASSERT_GT(frames.size(), 20u);
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.Distance);
        ExpectOrthonormal(f, 1e-9);
        EXPECT_VEC_NEAR(f.Up, expected, 1e-6);
        EXPECT_NEAR(std::acos(std::clamp(Dot(f.Up, levelUp), -1.0, 1.0)), std::abs(roll), 1e-6);
        EXPECT_NEAR(f.Roll, roll, 1e-6);
        EXPECT_VEC_NEAR(f.Front, (Vec3d{1, 0, 0}), 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Rolls, ConstantRoll,
                         ::testing::Values(RollCase{"SmallLeft", 0.3, false},
                                           RollCase{"Right", -0.7, false},
                                           RollCase{"OnItsSide", kPi / 2, false},
                                           RollCase{"NearlyUpsideDown", 3.0, false},
                                           RollCase{"RelativeZero", 0.9, true}),
                         [](const auto& info) { return info.param.Name; });

// The frame's roll, read where the parameter is t on a straight track whose parameter runs with
// the length.
double RollAt(const std::vector<Frame>& frames, double distance) {
    for (const Frame& f : frames) {
        if (std::abs(f.Distance - distance) < 1e-9) return f.Roll;
    }
    ADD_FAILURE() << "no frame at " << distance;
    return 0;
}

// Between two nodes that are not continuous the roll rate starts and ends at zero: the change
// follows 3 t^2 - 2 t^3 of the segment's roll change.
TEST(RollBetweenNodes, EasesInAndOutWithoutContinuousRoll) {
    TrackRecord t = Straight({8, 0, 0});
    t.Nodes[1].Roll = 0.8f;
    const std::vector<Frame> frames = SampleTrackFrames(t, {.Step = 1.0});
    const double change = 0.8f;
    for (double d : {1.0, 2.0, 4.0, 6.0, 7.0}) {
        const double u = d / 8;
        EXPECT_NEAR(RollAt(frames, d), change * (3 * u * u - 2 * u * u * u), 1e-6) << d;
    }
}

// At a continuous-roll node the rate is the length-weighted mean of its two segments' rates, the
// same on both sides; without the flag the rate there is zero.
TEST(RollBetweenNodes, ContinuousRollKeepsTheRateThroughTheNode) {
    for (bool continuous : {true, false}) {
        SCOPED_TRACE(continuous);
        TrackRecord t = Straight({10, 0, 0}, 2);
        t.Nodes[1].Roll = 0.5f;
        t.Nodes[2].Roll = 1.0f;
        t.Nodes[1].Flag1 = continuous;
        const std::vector<Frame> frames = SampleTrackFrames(t, {.Step = 0.001});
        const double before = (RollAt(frames, 10.0) - RollAt(frames, 9.999)) / 0.001;
        const double after = (RollAt(frames, 10.001) - RollAt(frames, 10.0)) / 0.001;
        // Both segments change by 0.5 over 10 m: the mean rate is 0.05 per metre.
        const double expected = continuous ? 0.05 : 0.0;
        EXPECT_NEAR(before, expected, 2e-4);
        EXPECT_NEAR(after, expected, 2e-4);
        EXPECT_NEAR(RollAt(frames, 10.0), 0.5f, 1e-7);
    }
}

// An absolute roll change takes the shorter way round; a relative one is taken as it stands.
TEST(RollBetweenNodes, AbsoluteRollTakesTheShorterWay) {
    TrackRecord t = Straight({8, 0, 0});
    t.Nodes[0].Roll = 3.0f;
    t.Nodes[1].Roll = -3.0f;
    const std::vector<Frame> frames = SampleTrackFrames(t, {.Step = 1.0});
    // From 3 to -3 through pi: halfway the track is upside down.
    EXPECT_NEAR(std::abs(RollAt(frames, 4.0)), kPi, 1e-6);

    t.Nodes[0].Roll = 0.0f;
    t.Nodes[1].Roll = static_cast<float>(2 * kPi);
    t.Nodes[1].Flag2 = true;  // one whole turn
    const std::vector<Frame> roll = SampleTrackFrames(t, {.Step = 1.0});
    EXPECT_NEAR(std::abs(RollAt(roll, 4.0)), kPi, 1e-6);
    EXPECT_NEAR(RollAt(roll, 2.0), 2 * kPi * (3.0 / 16 - 2.0 / 64), 1e-5);
}

struct CircleCase {
    std::string Name;
    double Radius;
    float Roll;
};

class CircleFrames : public ::testing::TestWithParam<CircleCase> {};

// On a circle the front is the tangent of the curve, the three vectors are orthonormal, banking
// at a node is the node's roll, and the circuit's last frame is its first.
TEST_P(CircleFrames, TangentOrthonormalAndClosed) {
    const CircleCase& c = GetParam();
    TrackRecord t = Circle(c.Radius, 2.0);
    for (TrackNode& n : t.Nodes) n.Roll = c.Roll;
    const std::vector<Frame> frames = SampleTrackFrames(t, {.Step = 0.05});
    ASSERT_GT(frames.size(), 10u);
    for (std::size_t i = 1; i + 1 < frames.size(); ++i) {
        const Frame& f = frames[i];
        SCOPED_TRACE(i);
        ExpectOrthonormal(f, 1e-6);
        const Vec3d p = frames[i - 1].Position, q = frames[i + 1].Position;
        const Vec3d chord = Unit({q.X - p.X, q.Y - p.Y, q.Z - p.Z});
        EXPECT_GT(Dot(chord, f.Front), 1.0 - 1e-4);
        EXPECT_NEAR(f.Roll, c.Roll, 1e-6);
    }
    for (const Frame& f : frames) {
        if (f.AtNode) {
            EXPECT_NEAR(f.Roll, c.Roll, 1e-7);
        }
    }
    const Frame& first = frames.front();
    const Frame& last = frames.back();
    EXPECT_TRUE(last.AtNode);
    EXPECT_EQ(last.Segment, 3);
    EXPECT_NEAR(last.Distance, 2 * kPi * c.Radius, 1e-3 * c.Radius);
    EXPECT_VEC_NEAR(last.Position, first.Position, 1e-12);
    EXPECT_VEC_NEAR(last.Front, first.Front, 1e-12);
    EXPECT_VEC_NEAR(last.Left, first.Left, 1e-12);
    EXPECT_VEC_NEAR(last.Up, first.Up, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Circles, CircleFrames,
                         ::testing::Values(CircleCase{"Level", 20.0, 0.0f},
                                           CircleCase{"Banked", 15.0, 0.6f},
                                           CircleCase{"SmallInverted", 3.0, -2.5f}),
                         [](const auto& info) { return info.param.Name; });

// A closed circuit with different banking at every node, relative and continuous roll among
// them, still ends on its first frame, and no step of the roll jumps.
TEST(TrackFrames, CircuitWithMixedRollClosesOnItsFirstFrame) {
    TrackRecord t = Circle(25.0);
    t.Nodes[0].Roll = 0.4f;
    t.Nodes[1].Roll = -0.2f;
    t.Nodes[1].Flag1 = true;
    t.Nodes[2].Roll = 0.3f;
    t.Nodes[2].Flag2 = true;
    t.Nodes[3].Roll = 1.1f;
    t.Nodes[0].Flag1 = true;
    const std::vector<Frame> frames = SampleTrackFrames(t, {.Step = 0.25});
    ASSERT_GT(frames.size(), 100u);
    EXPECT_VEC_NEAR(frames.back().Up, frames.front().Up, 1e-12);
    EXPECT_VEC_NEAR(frames.back().Left, frames.front().Left, 1e-12);
    for (std::size_t i = 1; i < frames.size(); ++i) {
        EXPECT_GT(Dot(frames[i].Up, frames[i - 1].Up), std::cos(0.05)) << i;
    }
}

// A climbing helix of radius r, `quarters` quarter turns, rising `rise` metres per quarter: the
// track is pitched and turning at once, so the level frame twists by itself along it.
TrackRecord Helix(double r, double rise, int quarters) {
    const double da = kPi / 2;
    const double k = 4.0 / 3.0 * std::tan(da / 4);
    const double c = rise / da;  // height per radian
    TrackRecord t;
    for (int i = 0; i <= quarters; ++i) {
        const double a = i * da;
        const Vec3d p{r * std::cos(a), c * a, r * std::sin(a)};
        const Vec3d d{-r * std::sin(a), c, r * std::cos(a)};  // derivative by the angle
        t.Nodes.push_back(Node(F(p.X, p.Y, p.Z), F(p.X - k * d.X, p.Y - k * d.Y, p.Z - k * d.Z),
                               F(p.X + k * d.X, p.Y + k * d.Y, p.Z + k * d.Z)));
    }
    t.NodeCount = quarters + 1;
    return t;
}

struct PitchedTurnCase {
    std::string Name;
    double Rise;  // metres per quarter turn of radius 12 m
    float Roll;   // at every node
    bool Continuous, Relative;
};

class PitchedTurn : public ::testing::TestWithParam<PitchedTurnCase> {};

// On a pitched turn the banking stays smooth through the nodes where the nodes' rolls are the
// same: the up vector turns by no more between two frames 0.1 m apart at a node than elsewhere,
// and every node's frame has its node's banking.
TEST_P(PitchedTurn, UpIsContinuousThroughTheNodes) {
    const PitchedTurnCase& c = GetParam();
    TrackRecord t = Helix(12.0, c.Rise, 6);
    for (std::size_t i = 0; i < t.Nodes.size(); ++i) {
        t.Nodes[i].Roll = c.Relative && i > 0 ? 0.0f : c.Roll;
        t.Nodes[i].Flag1 = c.Continuous;
        t.Nodes[i].Flag2 = c.Relative;
    }
    const std::vector<Frame> frames = SampleTrackFrames(t, {.Step = 0.1});
    ASSERT_GT(frames.size(), 100u);
    int nodes = 0;
    for (std::size_t i = 1; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        const double gap = frames[i].Distance - frames[i - 1].Distance;
        const double angle = std::acos(std::clamp(Dot(frames[i].Up, frames[i - 1].Up), -1.0, 1.0));
        // The front turns by about gap / 12 rad; the up vector by no more than that much again.
        EXPECT_LT(angle, 2.0 * gap / 12.0 + 1e-6) << frames[i].Distance;
        if (frames[i].AtNode) ++nodes;
    }
    EXPECT_EQ(nodes, 6);
    if (!c.Relative) {
        for (const Frame& f : frames) {
            if (f.AtNode) {
                EXPECT_NEAR(f.Roll, c.Roll, 1e-6) << f.Distance;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Turns, PitchedTurn,
                         ::testing::Values(PitchedTurnCase{"Climbing", 6.0, 0.0f, false, false},
                                           PitchedTurnCase{"Diving", -8.0, 0.0f, false, false},
                                           PitchedTurnCase{"Banked", 5.0, -0.5f, false, false},
                                           PitchedTurnCase{"Continuous", 5.0, 0.4f, true, false},
                                           PitchedTurnCase{"Relative", 6.0, 0.3f, false, true}),
                         [](const auto& info) { return info.param.Name; });

struct HandleCase {
    std::string Name;
    bool OutOfFirst, IntoSecond, OutOfSecond, IntoThird;
};

class ZeroLengthHandles : public ::testing::TestWithParam<HandleCase> {};

// A handle of zero length makes the curve's derivative vanish at its node: the front is then
// taken towards the next control point that is elsewhere, and nothing is not a number.
TEST_P(ZeroLengthHandles, GiveNoNaN) {
    const HandleCase& c = GetParam();
    TrackRecord t;
    t.Nodes = {Node(F(0, 0, 0), F(-1, 0, 0), F(3, 0, 0)), Node(F(9, 0, 0), F(6, 0, 2), F(11, 0, 3)),
               Node(F(9, 0, 9), F(10, 0, 6), F(8, 0, 12))};
    t.NodeCount = 3;
    t.Nodes[2].Roll = 0.5f;
    if (c.OutOfFirst) t.Nodes[0].CtrlOut = t.Nodes[0].Pos;
    if (c.IntoSecond) t.Nodes[1].CtrlIn = t.Nodes[1].Pos;
    if (c.OutOfSecond) t.Nodes[1].CtrlOut = t.Nodes[1].Pos;
    if (c.IntoThird) t.Nodes[2].CtrlIn = t.Nodes[2].Pos;
    const std::vector<Frame> frames = SampleTrackFrames(t, {.Step = 0.1});
    ASSERT_GT(frames.size(), 100u);
    for (const Frame& f : frames) {
        ASSERT_TRUE(AllFinite(f)) << f.Distance;
        ExpectOrthonormal(f, 1e-9);
    }
    // The first node's front points to its handle, or to the next node's handle without one.
    const Vec3d towards =
        c.OutOfFirst ? (c.IntoSecond ? Vec3d{1, 0, 0} : Unit({6, 0, 2})) : Vec3d{1, 0, 0};
    EXPECT_VEC_NEAR(frames.front().Front, towards, 1e-12);
    // The last node's front comes from its incoming handle, or the one before it.
    const Vec3d arriving =
        c.IntoThird ? (c.OutOfSecond ? Vec3d{0, 0, 1} : Unit({-2, 0, 6})) : Unit({-1, 0, 3});
    EXPECT_VEC_NEAR(frames.back().Front, arriving, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Handles, ZeroLengthHandles,
                         ::testing::Values(HandleCase{"StartOut", true, false, false, false},
                                           HandleCase{"EndIn", false, false, false, true},
                                           HandleCase{"BothAtTheMiddleNode", false, true, true,
                                                      false},
                                           HandleCase{"Every", true, true, true, true}),
                         [](const auto& info) { return info.param.Name; });

// A segment whose four control points coincide has no direction at all: it keeps the front it
// had, and the walk goes on without a NaN.
TEST(TrackFrames, SegmentOfOnePointKeepsTheFront) {
    TrackRecord t = Straight({6, 0, 0}, 2);
    t.Nodes.insert(t.Nodes.begin() + 1, t.Nodes[1]);
    t.Nodes[1].CtrlOut = t.Nodes[1].Pos;
    t.Nodes[2].CtrlIn = t.Nodes[2].Pos;
    t.NodeCount = 4;
    const std::vector<Frame> frames = SampleTrackFrames(t);
    for (const Frame& f : frames) {
        ASSERT_TRUE(AllFinite(f));
        ExpectOrthonormal(f, 1e-9);
    }
    EXPECT_NEAR(frames.back().Distance, 12.0, 1e-6);
}

// Fewer than two nodes: one node gives itself, none give nothing; the step falls back to the
// default when it is not a positive number.
TEST(TrackFrames, DegenerateInputs) {
    TrackRecord none;
    EXPECT_TRUE(SampleTrackFrames(none).empty());
    TrackRecord one = Straight({5, 0, 0});
    one.NodeCount = 1;
    const std::vector<Frame> single = SampleTrackFrames(one);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_TRUE(single[0].AtNode);
    EXPECT_TRUE(AllFinite(single[0]));
    // A count beyond the nodes held reads only what is there.
    TrackRecord over = Straight({5, 0, 0});
    over.NodeCount = 7;
    EXPECT_NEAR(SampleTrackFrames(over).back().Distance, 5.0, 1e-6);

    const std::size_t usual = SampleTrackFrames(Straight({5, 0, 0})).size();
    for (double step : {0.0, -1.0, std::nan("")}) {
        EXPECT_EQ(SampleTrackFrames(Straight({5, 0, 0}), {.Step = step}).size(), usual) << step;
    }
}

// The walk stops when the visitor says so.
TEST(TrackFrames, VisitorCanStop) {
    int seen = 0;
    EXPECT_FALSE(
        VisitTrackFrames(Straight({20, 0, 0}), {}, [&](const Frame&) { return ++seen < 3; }));
    EXPECT_EQ(seen, 3);
}

// An element walks its curves as a track does, open, with the curve's index as the segment.
TEST(ElementFrames, WalkTheCurves) {
    element::ElementRecord e;
    e.ElemNodeCount = 2;
    e.ElemNodes.resize(3);
    for (int i = 0; i < 3; ++i) {
        element::ElementNode& n = e.ElemNodes[static_cast<std::size_t>(i)];
        n.Pos = F(0, 0, -4.0 * i);
        n.CtrlIn = F(0, 0, -4.0 * i + 4.0 / 3);
        n.CtrlOut = F(0, 0, -4.0 * i - 4.0 / 3);
    }
    e.ElemNodes[2].Roll = 0.25f;
    e.ElemNodes[2].Flag2 = true;  // relative to node 1's banking of 0
    const std::vector<Frame> frames = SampleElementFrames(e, {.Step = 1.0});
    ASSERT_EQ(frames.size(), 9u);
    EXPECT_NEAR(ElementSpineLength(e), 8.0, 1e-6);
    for (const Frame& f : frames) {
        ExpectOrthonormal(f, 1e-9);
        EXPECT_VEC_NEAR(f.Front, (Vec3d{0, 0, -1}), 1e-6);
        EXPECT_EQ(f.Segment, f.Distance < 4.0 ? 0 : 1);
        EXPECT_EQ(f.AtNode, f.Distance == 0.0 || std::abs(f.Distance - 4.0) < 1e-6 ||
                                std::abs(f.Distance - 8.0) < 1e-6);
    }
    // Heading north, the rider's left is west.
    EXPECT_VEC_NEAR(frames.front().Left, (Vec3d{-1, 0, 0}), 1e-9);
    EXPECT_NEAR(frames.back().Roll, 0.25f, 1e-7);
    EXPECT_NEAR(frames[4].Roll, 0.0, 1e-9);

    e.ElemNodeCount = 0;
    EXPECT_TRUE(SampleElementFrames(e).empty());
}

// A cubic Bezier segment evaluated here from its definition, with its length measured by
// Simpson's rule on many pieces: a reference for where the points must stand.
struct ReferenceCubic {
    Vec3d P[4];

    Vec3d At(double t) const {
        const double u = 1 - t;
        const double w[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
        Vec3d r;
        for (int i = 0; i < 4; ++i) {
            r.X += w[i] * P[i].X;
            r.Y += w[i] * P[i].Y;
            r.Z += w[i] * P[i].Z;
        }
        return r;
    }
    Vec3d Derivative(double t) const {
        const double u = 1 - t;
        const double w[3] = {3 * u * u, 6 * u * t, 3 * t * t};
        Vec3d r;
        for (int i = 0; i < 3; ++i) {
            r.X += w[i] * (P[i + 1].X - P[i].X);
            r.Y += w[i] * (P[i + 1].Y - P[i].Y);
            r.Z += w[i] * (P[i + 1].Z - P[i].Z);
        }
        return r;
    }
    double LengthTo(double t, int pieces = 4000) const {
        const double h = t / pieces;
        double sum = Norm(Derivative(0)) + Norm(Derivative(t));
        for (int i = 1; i < pieces; ++i) sum += (i % 2 ? 4 : 2) * Norm(Derivative(i * h));
        return sum * h / 3;
    }
    // The parameter at arc length s, by bisection on LengthTo.
    double ParameterAt(double s) const {
        double lo = 0, hi = 1;
        for (int i = 0; i < 60; ++i) {
            const double mid = 0.5 * (lo + hi);
            (LengthTo(mid) < s ? lo : hi) = mid;
        }
        return 0.5 * (lo + hi);
    }
};

// One segment from its four control points (float, as the file holds them).
TrackRecord OneSegment(const Vector3 (&p)[4]) {
    TrackRecord t;
    t.Nodes = {Node(p[0], p[0], p[1]), Node(p[3], p[2], p[3])};
    t.NodeCount = 2;
    return t;
}

struct SegmentCase {
    std::string Name;
    Vector3 P[4];
};

class SegmentArcLength : public ::testing::TestWithParam<SegmentCase> {};

// Every point stands on the curve at its distance from the first node, the distance measured
// along the curve itself; that holds where the parameter runs unevenly with the length too.
TEST_P(SegmentArcLength, PointsStandAtTheirDistanceAlongTheCurve) {
    const SegmentCase& c = GetParam();
    ReferenceCubic ref;
    for (int i = 0; i < 4; ++i) ref.P[i] = {c.P[i].X, c.P[i].Y, c.P[i].Z};
    const TrackRecord t = OneSegment(c.P);
    const double length = ref.LengthTo(1.0);
    EXPECT_NEAR(TrackSpineLength(t), length, 1e-9);
    const std::vector<Frame> frames = SampleTrackFrames(t, {.Step = 0.37});
    ASSERT_GT(frames.size(), 10u);
    EXPECT_NEAR(frames.back().Distance, length, 1e-9);
    for (std::size_t i = 1; i + 1 < frames.size(); ++i) {
        const Frame& f = frames[i];
        SCOPED_TRACE(f.Distance);
        const double u = ref.ParameterAt(f.Distance);
        EXPECT_VEC_NEAR(f.Position, ref.At(u), 1e-8);
        EXPECT_VEC_NEAR(f.Front, Unit(ref.Derivative(u)), 1e-8);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Segments, SegmentArcLength,
    ::testing::Values(
        // A straight whose handles sit at 5 % and 60 % of it: fast, then slow, then fast.
        SegmentCase{"UnevenStraight", {F(0, 0, 0), F(0.5, 0.2, 0.3), F(6, 2.4, 3.6), F(10, 4, 6)}},
        SegmentCase{"TwistedCurve", {F(0, 0, 0), F(4, 3, 1), F(7, -2, 5), F(10, 1, 2)}},
        SegmentCase{"ShortHandleInto", {F(0, 0, 0), F(6, 0, 0), F(9.9, 0.1, 7.9), F(10, 0, 8)}},
        // Long, even and gently bent and climbing: the table's steps are at their longest.
        SegmentCase{"LongGentleCurve", {F(0, 0, 0), F(14, 0.5, 1), F(28, 2.5, 4), F(42, 3, 7)}}),
    [](const auto& info) { return info.param.Name; });

// The frame is carried along a curve that is neither plane nor level without twisting about
// it: with relative roll 0 at the end node, the end node's banking is the twist the level frame
// gains along the curve, here against a frame carried in the test by many small smallest
// rotations.
TEST(TrackFrames, CarriedFrameDoesNotTwistOnASpaceCurve) {
    const Vector3 p[4] = {F(0, 0, 0), F(4, 3, 1), F(7, -2, 5), F(10, 1, 2)};
    ReferenceCubic ref;
    for (int i = 0; i < 4; ++i) ref.P[i] = {p[i].X, p[i].Y, p[i].Z};
    auto levelLeft = [](const Vec3d& f) { return Unit({f.Z, 0, -f.X}); };
    Vec3d front = Unit(ref.Derivative(0));
    Vec3d left = levelLeft(front);
    const int steps = 200000;
    for (int i = 1; i <= steps; ++i) {
        const Vec3d next = Unit(ref.Derivative(static_cast<double>(i) / steps));
        // The smallest rotation that turns front into next, applied to left (Rodrigues).
        const Vec3d axis = Cross(front, next);
        const double c = Dot(front, next);
        const Vec3d w = Cross(axis, left);
        const double k = Dot(axis, left) / (1 + c);
        left = Unit({c * left.X + w.X + k * axis.X, c * left.Y + w.Y + k * axis.Y,
                     c * left.Z + w.Z + k * axis.Z});
        front = next;
    }
    // Banking of the carried frame against the level frame (up towards the left is positive).
    const Vec3d level = levelLeft(front);
    const double twist = std::atan2(Dot(Cross(left, level), front), Dot(left, level));
    ASSERT_GT(std::abs(twist), 0.05);  // the curve does twist the level frame

    TrackRecord t = OneSegment(p);
    t.Nodes[1].Flag2 = true;  // relative roll 0: the banking the carried frame has at the end
    const std::vector<Frame> frames = SampleTrackFrames(t, {.Step = 0.1});
    ASSERT_FALSE(frames.empty());
    EXPECT_NEAR(frames.back().Roll, twist, 1e-7);
}

}  // namespace
}  // namespace railkit::geometry