#include "tools/smoother/node_smoother.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/tools/track/small_track.h"

namespace railkit::tools {
namespace {

constexpr double kQuarterTurn = 1.5707963267948966;

Vector3 Along(const Vector3& from, const Vector3& to, double k) {
    return {static_cast<float>(from.X + k * (to.X - from.X)),
            static_cast<float>(from.Y + k * (to.Y - from.Y)),
            static_cast<float>(from.Z + k * (to.Z - from.Z))};
}

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance) {
    EXPECT_NEAR(a.X, b.X, tolerance);
    EXPECT_NEAR(a.Y, b.Y, tolerance);
    EXPECT_NEAR(a.Z, b.Z, tolerance);
}

// count nodes going round a horizontal circle at height y in quarter turns (so every four nodes
// the track passes the same places again), with symmetric control points; each node sits at
// fraction along its tangent segment from CtrlIn to CtrlOut (0.5 is the middle).
track::TrackRecord QuarterCircleTrack(int count, float radius, float y, double fraction) {
    track::TrackRecord t;
    const double handle = radius * 4.0 / 3.0 * std::tan(kQuarterTurn / 4.0);
    for (int i = 0; i < count; ++i) {
        const double a = kQuarterTurn * i;
        const double x = radius * std::cos(a), z = radius * std::sin(a);
        const double tx = -std::sin(a), tz = std::cos(a);
        track::TrackNode n;
        n.CtrlIn = {static_cast<float>(x - handle * tx), y, static_cast<float>(z - handle * tz)};
        n.CtrlOut = {static_cast<float>(x + handle * tx), y, static_cast<float>(z + handle * tz)};
        n.Pos = Along(n.CtrlIn, n.CtrlOut, fraction);
        n.Flag3 = true;
        n.Roll = 5.0f;
        t.Nodes.push_back(n);
    }
    t.Segments.resize(static_cast<std::size_t>(count));
    t.CompleteCircuit = true;
    testing::SetCounts(t);
    return t;
}

bool AllFinite(const track::TrackRecord& t) {
    for (const auto& n : t.Nodes) {
        for (const Vector3& p : {n.Pos, n.CtrlIn, n.CtrlOut}) {
            if (!std::isfinite(p.X) || !std::isfinite(p.Y) || !std::isfinite(p.Z)) return false;
        }
    }
    return true;
}

TEST(SmoothNodes, EmptyTrackIsLeftAlone) {
    track::TrackRecord t;
    SmoothNodes(t);
    EXPECT_EQ(t.NodeCount, 0);
    EXPECT_TRUE(t.Nodes.empty());
}

// Every control point on the line to the neighbouring node: every node is straight, so nothing
// moves, yet every Flag3 is cleared.
TEST(SmoothNodes, StraightTrackKeepsEveryPoint) {
    track::TrackRecord t;
    for (int i = 0; i < 5; ++i) {
        track::TrackNode n;
        n.Pos = {-40.0f + 20.0f * i, 12.0f + 2.0f * i, 3.0f - 1.5f * i};
        n.CtrlIn = Along(n.Pos, {-60.0f + 20.0f * i, 10.0f + 2.0f * i, 4.5f - 1.5f * i}, 0.3);
        n.CtrlOut = Along(n.Pos, {-20.0f + 20.0f * i, 14.0f + 2.0f * i, 1.5f - 1.5f * i}, 0.3);
        n.Flag3 = true;
        t.Nodes.push_back(n);
    }
    t.Segments.resize(5);
    testing::SetCounts(t);
    const track::TrackRecord before = t;
    SmoothNodes(t);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(t.Nodes[i].Pos, before.Nodes[i].Pos) << i;
        EXPECT_EQ(t.Nodes[i].CtrlIn, before.Nodes[i].CtrlIn) << i;
        EXPECT_EQ(t.Nodes[i].CtrlOut, before.Nodes[i].CtrlOut) << i;
        EXPECT_FALSE(t.Nodes[i].Flag3) << i;
    }
}

// Five nodes along X; node 2's tangent is turned by degrees in the plan and the node stands at
// 0.3 of it. Below about 3.62 degrees its curves still count as straight and it stays; at 4 it
// is smoothed, which puts it in the middle of its tangent.
TEST(SmoothNodes, StraightnessThreshold) {
    struct Case {
        double Degrees;
        bool Straight;
    };
    for (const Case& c : {Case{0.0, true}, Case{3.5, true}, Case{4.0, false}, Case{10.0, false}}) {
        track::TrackRecord t;
        for (int i = 0; i < 5; ++i)
            t.Nodes.push_back(testing::NodeAt({-40.0f + 20.0f * i, 10.0f, 0.0f}));
        const double a = c.Degrees * 3.141592653589793 / 180.0;
        track::TrackNode& bent = t.Nodes[2];
        bent.CtrlIn = {static_cast<float>(-3.0 * std::cos(a)), 10.0f,
                       static_cast<float>(-3.0 * std::sin(a))};
        bent.CtrlOut = {static_cast<float>(3.0 * std::cos(a)), 10.0f,
                        static_cast<float>(3.0 * std::sin(a))};
        bent.Pos = Along(bent.CtrlIn, bent.CtrlOut, 0.3);
        t.Segments.resize(5);
        testing::SetCounts(t);
        const Vector3 before = bent.Pos;
        SmoothNodes(t);
        if (c.Straight) {
            EXPECT_EQ(t.Nodes[2].Pos, before) << c.Degrees;
        } else {
            ExpectNear(t.Nodes[2].Pos, Along(t.Nodes[2].CtrlIn, t.Nodes[2].CtrlOut, 0.5), 1e-4f);
        }
    }
}

// Hills on a line straight in the plan: every node is straight in the top view only. Such a
// node is placed only while both its neighbours are too; turning node 3 by 10 degrees in the
// plan keeps node 2 (standing at 0.3 of its tangent) where it is.
TEST(SmoothNodes, StraightHillNodeNeedsStraightNeighbours) {
    for (bool bendNeighbour : {false, true}) {
        track::TrackRecord t;
        for (int i = 0; i < 5; ++i) {
            t.Nodes.push_back(testing::NodeAt({20.0f * i, i % 2 ? 20.0f : 10.0f, 0.0f}));
            t.Nodes.back().CtrlIn.X -= 2.0f;  // control points 3 m from the node
            t.Nodes.back().CtrlOut.X += 2.0f;
        }
        t.Nodes[2].Pos = Along(t.Nodes[2].CtrlIn, t.Nodes[2].CtrlOut, 0.3);
        if (bendNeighbour) {
            const double a = 10.0 * 3.141592653589793 / 180.0;
            track::TrackNode& n = t.Nodes[3];
            n.CtrlIn = {static_cast<float>(60.0 - 3.0 * std::cos(a)), 20.0f,
                        static_cast<float>(-3.0 * std::sin(a))};
            n.CtrlOut = {static_cast<float>(60.0 + 3.0 * std::cos(a)), 20.0f,
                         static_cast<float>(3.0 * std::sin(a))};
        }
        t.Segments.resize(5);
        testing::SetCounts(t);
        const Vector3 before = t.Nodes[2].Pos;
        SmoothNodes(t);
        if (bendNeighbour) {
            EXPECT_EQ(t.Nodes[2].Pos, before);
        } else {
            ExpectNear(t.Nodes[2].Pos, {40.0f, 10.0f, 0.0f}, 1e-4f);
        }
    }
}

// In a symmetric arc both arms carry the same curvature: k = 0.5 puts every node in the middle
// of its tangent segment, wherever it stood on it. Only positions and Flag3 change.
TEST(SmoothNodes, SymmetricArcPutsNodesInTheMiddle) {
    const track::TrackRecord middle = QuarterCircleTrack(4, 30.0f, 10.0f, 0.5);
    for (double start : {0.5, 0.3, 0.8}) {
        track::TrackRecord t = QuarterCircleTrack(4, 30.0f, 10.0f, start);
        SmoothNodes(t);
        for (std::size_t i = 0; i < 4; ++i) {
            ExpectNear(t.Nodes[i].Pos, middle.Nodes[i].Pos, 1e-5f);
            EXPECT_EQ(t.Nodes[i].CtrlIn, middle.Nodes[i].CtrlIn);
            EXPECT_EQ(t.Nodes[i].CtrlOut, middle.Nodes[i].CtrlOut);
            EXPECT_FALSE(t.Nodes[i].Flag3);
            EXPECT_EQ(t.Nodes[i].Roll, 5.0f);
        }
    }
}

// Node 0's tangent runs from (-2, 10, 0) to (2, 10, 0); the arriving curve's control point
// stands 8 m from that line, the leaving one's 2 m: sigma = sqrt(8 / 2) = 2, so k = 2 / 3.
track::TrackRecord UnevenTriangle(float y) {
    track::TrackRecord t;
    auto node = [y](Vector3 in, Vector3 pos, Vector3 out) {
        track::TrackNode n;
        n.CtrlIn = {in.X, y + in.Y, in.Z};
        n.Pos = {pos.X, y + pos.Y, pos.Z};
        n.CtrlOut = {out.X, y + out.Y, out.Z};
        return n;
    };
    t.Nodes = {node({-2, 0, 0}, {0, 0, 0}, {2, 0, 0}), node({6, 0, 2}, {9, 0, 4}, {12, 0, 6}),
               node({-12, 0, 12}, {-9, 0, 10}, {-6, 0, 8})};
    t.Segments.resize(3);
    testing::SetCounts(t);
    return t;
}

TEST(SmoothNodes, UnevenArmsSplitTheTangentByCurvature) {
    track::TrackRecord t = UnevenTriangle(10.0f);
    SmoothNodes(t);
    ExpectNear(t.Nodes[0].Pos, {-2.0f + 8.0f / 3.0f, 10.0f, 0.0f}, 1e-5f);
    EXPECT_EQ(t.Nodes[0].CtrlIn, (Vector3{-2.0f, 10.0f, 0.0f}));
}

// Control points tilted out of the plane of the neighbours' control points are turned into it,
// unless a candidate leaves the box (here above Y = 150), which is then never applied.
TEST(SmoothNodes, TiltedControlPointsTurnIntoThePlaneInsideTheBox) {
    for (float y : {10.0f, 150.0f}) {
        track::TrackRecord t = UnevenTriangle(y);
        t.Nodes[0].CtrlIn.Y += 0.5f;
        t.Nodes[0].CtrlOut.Y -= 0.5f;
        const track::TrackRecord before = t;
        SmoothNodes(t);
        if (y < 150.0f) {
            EXPECT_NEAR(t.Nodes[0].CtrlIn.Y, y, 0.01f);
            EXPECT_NEAR(t.Nodes[0].CtrlOut.Y, y, 0.01f);
            EXPECT_NE(t.Nodes[0].CtrlIn, before.Nodes[0].CtrlIn);
        } else {
            EXPECT_EQ(t.Nodes[0].CtrlIn, before.Nodes[0].CtrlIn);
            EXPECT_EQ(t.Nodes[0].CtrlOut, before.Nodes[0].CtrlOut);
        }
    }
}

// Far more nodes than the program once allowed: every node is smoothed.
TEST(SmoothNodes, LongTrackIsSmoothedToTheEnd) {
    track::TrackRecord t = QuarterCircleTrack(600, 30.0f, 10.0f, 0.3);
    const track::TrackRecord middle = QuarterCircleTrack(600, 30.0f, 10.0f, 0.5);
    SmoothNodes(t);
    for (std::size_t i : {0u, 250u, 500u, 501u, 599u}) {
        ExpectNear(t.Nodes[i].Pos, middle.Nodes[i].Pos, 1e-5f);
        EXPECT_FALSE(t.Nodes[i].Flag3);
    }
}

// Curves and nodes that cannot be measured are left as they are, never turned into NaN.
TEST(SmoothNodes, DegenerateNodesStayFinite) {
    struct Case {
        const char* Name;
        track::TrackRecord Track;
    };
    std::vector<Case> cases;
    {
        track::TrackRecord t;  // a single node is its own neighbour
        t.Nodes = {testing::NodeAt({1.0f, 10.0f, 2.0f})};
        testing::SetCounts(t);
        cases.push_back({"single node", t});
    }
    {
        track::TrackRecord t = QuarterCircleTrack(4, 30.0f, 10.0f, 0.5);
        t.Nodes[0].CtrlIn = t.Nodes[0].CtrlOut = t.Nodes[0].Pos;  // no tangent
        cases.push_back({"control points on the node", t});
    }
    {
        track::TrackRecord t = QuarterCircleTrack(4, 30.0f, 10.0f, 0.5);
        t.Nodes[1] = t.Nodes[0];  // two nodes at the same place
        cases.push_back({"coinciding nodes", t});
    }
    {
        track::TrackRecord t;  // everything in one point
        t.Nodes.assign(3, track::TrackNode{});
        for (auto& n : t.Nodes) n.Pos = n.CtrlIn = n.CtrlOut = {5.0f, 5.0f, 5.0f};
        testing::SetCounts(t);
        cases.push_back({"all in one point", t});
    }
    for (Case& c : cases) {
        const track::TrackRecord before = c.Track;
        SmoothNodes(c.Track);
        EXPECT_TRUE(AllFinite(c.Track)) << c.Name;
        for (const auto& n : c.Track.Nodes) EXPECT_FALSE(n.Flag3) << c.Name;
    }
    // The node without a tangent keeps its place.
    EXPECT_EQ(cases[1].Track.Nodes[0].Pos, QuarterCircleTrack(4, 30.0f, 10.0f, 0.5).Nodes[0].Pos);
}

TEST(SmoothNodes, RunsFromThePreviousResult) {
    track::TrackRecord t = QuarterCircleTrack(8, 40.0f, 20.0f, 0.35);
    t.Nodes[3].CtrlOut.Y += 2.0f;
    SmoothNodes(t);
    const track::TrackRecord once = t;
    SmoothNodes(t);
    EXPECT_TRUE(AllFinite(t));
    for (std::size_t i = 0; i < 8; ++i) ExpectNear(t.Nodes[i].Pos, once.Nodes[i].Pos, 0.05f);
}

}  // namespace
}  // namespace railkit::tools
