#include "tools/smoother/node_smoother.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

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

// An independent, plain computation of the smoother, kept as close to the written rules as
// possible: differences, cross and dot products of coordinates in 32-bit floats, the cosines and
// the split ratio in double. halfSteps, fullProjection and place select which passes run, so
// that the effect of each pass can be seen on its own.
struct RefNode {
    float P[3], In[3], Out[3];
};

std::vector<RefNode> ToRef(const track::TrackRecord& t) {
    std::vector<RefNode> r(t.Nodes.size());
    for (std::size_t i = 0; i < r.size(); ++i) {
        const auto& n = t.Nodes[i];
        r[i] = {{n.Pos.X, n.Pos.Y, n.Pos.Z},
                {n.CtrlIn.X, n.CtrlIn.Y, n.CtrlIn.Z},
                {n.CtrlOut.X, n.CtrlOut.Y, n.CtrlOut.Z}};
    }
    return r;
}

bool AllAbove(const float (&u)[3], const float (&v)[3], const float (&d)[3], bool plan) {
    double uu = 0, vv = 0, dd = 0, vu = 0, ud = 0, vd = 0;
    for (int c = 0; c < 3; ++c) {
        if (plan && c == 1) continue;
        uu += double(u[c]) * u[c];
        vv += double(v[c]) * v[c];
        dd += double(d[c]) * d[c];
        vu += double(v[c]) * u[c];
        ud += double(u[c]) * d[c];
        vd += double(v[c]) * d[c];
    }
    const double lu = std::sqrt(uu), lv = std::sqrt(vv), ld = std::sqrt(dd);
    if (lv * lu == 0 || ld * lu == 0 || lv * ld == 0) return false;
    return vu / (lv * lu) > 0.998 && ud / (ld * lu) > 0.998 && vd / (lv * ld) > 0.998;
}

bool InBox(const float (&q)[3]) {
    return q[0] > -220 && q[0] < 220 && q[1] > 0 && q[1] < 150 && q[2] > -220 && q[2] < 220;
}

std::vector<RefNode> ReferenceSmooth(std::vector<RefNode> nodes, int halfSteps, bool fullProjection,
                                     bool place) {
    const std::size_t count = nodes.size();
    auto prev = [count](std::size_t i) { return i == 0 ? count - 1 : i - 1; };
    auto next = [count](std::size_t i) { return i + 1 == count ? 0 : i + 1; };
    std::vector<bool> space(count, false), planView(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t j = next(i);
        float u[3], v[3], d[3];
        for (int c = 0; c < 3; ++c) {
            u[c] = nodes[i].P[c] - nodes[i].Out[c];
            v[c] = nodes[j].In[c] - nodes[j].P[c];
            d[c] = nodes[i].P[c] - nodes[j].P[c];
        }
        if (AllAbove(u, v, d, false)) space[i] = space[j] = planView[i] = planView[j] = true;
        if (AllAbove(u, v, d, true)) planView[i] = planView[j] = true;
    }
    // One pass of candidates for the nodes i with i % stride == 0, then the write-back.
    auto relax = [&](bool half, std::size_t stride) {
        std::vector<RefNode> cand = nodes;
        for (std::size_t i = 0; i < count; i += stride) {
            if (space[i] || planView[i]) continue;
            const RefNode& p = nodes[prev(i)];
            const RefNode& n = nodes[next(i)];
            float a[3], b[3];
            for (int c = 0; c < 3; ++c) {
                a[c] = p.Out[c] - nodes[i].P[c];
                b[c] = n.In[c] - nodes[i].P[c];
            }
            const float normal[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                                     a[0] * b[1] - a[1] * b[0]};
            const float s = normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2];
            if (s == 0) continue;
            for (float(RefNode::*arm)[3] : {&RefNode::In, &RefNode::Out}) {
                const float* q = nodes[i].*arm;
                float along = 0;
                for (int c = 0; c < 3; ++c) along += normal[c] * (q[c] - nodes[i].P[c]);
                for (int c = 0; c < 3; ++c) {
                    const float projected = q[c] - normal[c] * (along / s);
                    (cand[i].*arm)[c] = half ? (q[c] + projected) / 2 : projected;
                }
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (InBox(cand[i].In) && InBox(cand[i].Out)) {
                for (int c = 0; c < 3; ++c) {
                    nodes[i].In[c] = cand[i].In[c];
                    nodes[i].Out[c] = cand[i].Out[c];
                }
            }
        }
    };
    for (int pass = 0; pass < halfSteps; ++pass) relax(true, 1);
    if (fullProjection) relax(false, 2);
    if (!place) return nodes;
    const std::vector<RefNode> fixed = nodes;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t p = prev(i), n = next(i);
        const bool free = !space[i] && !planView[i];
        if (!free && !(planView[i] && planView[p] && planView[n] && !space[i])) continue;
        double w[3], e[3], f[3];
        for (int c = 0; c < 3; ++c) {
            w[c] = float(fixed[i].Out[c] - fixed[i].In[c]);
            e[c] = float(fixed[i].In[c] - fixed[p].Out[c]);
            f[c] = float(fixed[i].Out[c] - fixed[n].In[c]);
        }
        const float le = float(std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]));
        const float lf = float(std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]));
        const double lw = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
        if (lf == 0) continue;
        const double cosA = (e[0] * w[0] + e[1] * w[1] + e[2] * w[2]) / (le * lw);
        const double cosB = -(f[0] * w[0] + f[1] * w[1] + f[2] * w[2]) / (lf * lw);
        const double sinA = std::sqrt(1 - cosA * cosA), sinB = std::sqrt(1 - cosB * cosB);
        double sigma = 1;
        if (sinB != 0) sigma = std::sqrt(double(float(sinA / sinB)) * float(double(le) / lf));
        const float k = float(1 - 1 / (sigma + 1));
        if (!(k > 0.05f && k < 0.95f)) continue;
        for (int c = 0; c < 3; ++c) nodes[i].P[c] = float(fixed[i].In[c] + k * w[c]);
    }
    return nodes;
}

// The largest coordinate difference between two runs, over positions and control points.
double Largest(const std::vector<RefNode>& a, const std::vector<RefNode>& b) {
    double largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (int c = 0; c < 3; ++c) {
            largest = std::max({largest, std::fabs(double(a[i].P[c]) - b[i].P[c]),
                                std::fabs(double(a[i].In[c]) - b[i].In[c]),
                                std::fabs(double(a[i].Out[c]) - b[i].Out[c])});
        }
    }
    return largest;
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

// A node at pos whose control points stand handle metres either side along direction, the
// in-side one shifted by lift and the out-side one by minus lift (tilting the tangent).
track::TrackNode Tilted(Vector3 pos, Vector3 direction, float handle, Vector3 lift) {
    const double len =
        std::sqrt(double(direction.X) * direction.X + double(direction.Y) * direction.Y +
                  double(direction.Z) * direction.Z);
    auto at = [&](double sign, double liftSign) {
        return Vector3{
            static_cast<float>(pos.X + sign * handle * direction.X / len + liftSign * lift.X),
            static_cast<float>(pos.Y + sign * handle * direction.Y / len + liftSign * lift.Y),
            static_cast<float>(pos.Z + sign * handle * direction.Z / len + liftSign * lift.Z)};
    };
    track::TrackNode n;
    n.Pos = pos;
    n.CtrlIn = at(-1, 1);
    n.CtrlOut = at(1, -1);
    n.Flag3 = true;
    return n;
}

track::TrackRecord FromNodes(std::vector<track::TrackNode> nodes) {
    track::TrackRecord t;
    t.Nodes = std::move(nodes);
    t.Segments.resize(t.Nodes.size());
    testing::SetCounts(t);
    return t;
}

struct SmootherShape {
    const char* Name;
    track::TrackRecord Track;
};

std::vector<SmootherShape> SmootherShapes() {
    std::vector<SmootherShape> shapes;
    {  // up and down and left and right in turn
        std::vector<track::TrackNode> nodes;
        for (int i = 0; i < 6; ++i) {
            const float side = i % 2 == 0 ? 1.0f : -1.0f;
            nodes.push_back(Tilted({10.0f * i - 25.0f, 20.0f + 4.0f * side, 6.0f * side},
                                   {1.0f, -0.3f * side, 0.5f * side}, 3.0f,
                                   {0.0f, 0.8f * side, 0.4f}));
        }
        shapes.push_back({"zig-zag", FromNodes(nodes)});
    }
    {  // an S-curve in the top view that climbs and twists
        std::vector<track::TrackNode> nodes;
        for (int i = 0; i < 7; ++i) {
            const double a = 0.9 * (i - 3);
            nodes.push_back(
                Tilted({static_cast<float>(8.0 * i - 24.0), static_cast<float>(15.0 + 1.5 * i),
                        static_cast<float>(12.0 * std::sin(a))},
                       {1.0f, 0.2f, static_cast<float>(1.2 * std::cos(a))}, 2.5f,
                       {0.0f, i % 2 == 0 ? 1.5f : -1.0f, 0.3f}));
        }
        shapes.push_back({"S-curve", FromNodes(nodes)});
    }
    {  // a closed loop, tilted, with control points rolled out of its plane
        std::vector<track::TrackNode> nodes;
        for (int i = 0; i < 8; ++i) {
            const double a = 2.0 * 3.14159265358979 * i / 8.0;
            const float x = static_cast<float>(20.0 * std::cos(a));
            const float z = static_cast<float>(20.0 * std::sin(a));
            nodes.push_back(
                Tilted({x, static_cast<float>(30.0 + 0.3 * x), z},
                       {static_cast<float>(-std::sin(a)), static_cast<float>(-0.3 * std::sin(a)),
                        static_cast<float>(std::cos(a))},
                       5.0f, {0.0f, i % 2 == 0 ? 1.2f : -0.7f, 0.0f}));
        }
        shapes.push_back({"closed loop", FromNodes(nodes)});
    }
    {  // a curving track with one pitched kink
        std::vector<track::TrackNode> nodes;
        for (int i = 0; i < 6; ++i) {
            const float x = 12.0f * i - 30.0f;
            const float pitch = i == 2 ? 1.5f : 0.0f;
            nodes.push_back(Tilted({x, 25.0f + (i == 2 ? 5.0f : 0.0f), 0.15f * x * x / 12.0f},
                                   {1.0f, pitch, 0.05f * x}, 4.0f,
                                   {0.0f, i % 2 == 0 ? 1.5f : -1.2f, i == 2 ? 1.0f : 0.3f}));
        }
        shapes.push_back({"pitched kink", FromNodes(nodes)});
    }
    return shapes;
}

// On these shapes every one of the twenty half steps, the full projection of the even nodes and
// the placing of the nodes each move some coordinate by far more than the tolerance, so a pass
// that is missing, doubled or run in the wrong order shows in the comparison with the reference.
TEST(SmoothNodes, EveryPassMatchesTheReference) {
    constexpr double kTolerance = 1e-5;
    constexpr double kVisible = 10 * kTolerance;
    for (const SmootherShape& shape : SmootherShapes()) {
        SCOPED_TRACE(shape.Name);
        const std::vector<RefNode> start = ToRef(shape.Track);
        for (int k = 0; k < 20; ++k) {
            EXPECT_GT(Largest(ReferenceSmooth(start, k, false, false),
                              ReferenceSmooth(start, k + 1, false, false)),
                      kVisible)
                << "half step " << k + 1;
        }
        const std::vector<RefNode> relaxed = ReferenceSmooth(start, 20, false, false);
        const std::vector<RefNode> projected = ReferenceSmooth(start, 20, true, false);
        const std::vector<RefNode> expected = ReferenceSmooth(start, 20, true, true);
        EXPECT_GT(Largest(relaxed, projected), kVisible) << "full projection";
        EXPECT_GT(Largest(projected, expected), kVisible) << "placing";

        track::TrackRecord t = shape.Track;
        SmoothNodes(t);
        const std::vector<RefNode> got = ToRef(t);
        for (std::size_t i = 0; i < got.size(); ++i) {
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(got[i].P[c], expected[i].P[c], kTolerance) << "Pos " << i << "/" << c;
                EXPECT_NEAR(got[i].In[c], expected[i].In[c], kTolerance)
                    << "CtrlIn " << i << "/" << c;
                EXPECT_NEAR(got[i].Out[c], expected[i].Out[c], kTolerance)
                    << "CtrlOut " << i << "/" << c;
            }
            EXPECT_FALSE(t.Nodes[i].Flag3) << i;
        }
    }
}

}  // namespace
}  // namespace railkit::tools
