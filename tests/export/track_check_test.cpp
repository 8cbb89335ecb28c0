/*
 * Runs the track checker on small records built in memory, most of them spoiled in one way, and
 * compares the findings with the exact set of kinds expected, so a check that fires without cause
 * fails a case just as a silent one does. Clean and Straight supply the bases, and the cases
 * change a fresh copy of one of them. The tests after the table look at what it does not cover:
 * the wording and number of findings, the sample files, and elements.
 */
#include "export/track_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>

#include "element/element_io.h"
#include "tests/export/export_fixtures.h"
#include "track/track_io.h"

namespace railkit::exports {
namespace {

using namespace fixtures;

// The circuit with one support entry per node: it gives no finding at all.
track::TrackRecord Clean() {
    // The list and its count are stored apart and have to be set together; CheckTrack goes by the
    // count, as the cases that lower the count alone show.
    track::TrackRecord t = BankedCircuit();
    t.PrefabNodes.resize(6);
    t.PrefabNodeCount = 6;
    return t;
}

// A straight open track of four nodes 10 m apart, one support entry and segment per node.
track::TrackRecord Straight() {
    track::TrackRecord t;
    for (int i = 0; i < 4; ++i) {
        // The handles lie 3 m before and after the node on the same line: node 1 at 10 has them at
        // 7 and 13. With no bend, roll or zero handle here, whatever a case reports comes from its
        // own change.
        track::TrackNode n;
        n.Pos = F(10 * i, 0, 0);
        n.CtrlIn = F(10 * i - 3, 0, 0);
        n.CtrlOut = F(10 * i + 3, 0, 0);
        t.Nodes.push_back(n);
    }
    t.NodeCount = 4;
    // Four segments for three spans: the checker expects as many segments as nodes, even on an
    // open track.
    t.Segments.resize(4);
    t.SegmentCount = 4;
    t.PrefabNodes.resize(4);
    t.PrefabNodeCount = 4;
    return t;
}

// A node's outgoing handle turned about the vertical by degrees.
void TurnOut(track::TrackNode& n, double degrees) {
    // The turn is in the X-Z plane, so the handle keeps its length and height. dx and dz are taken
    // before CtrlOut is overwritten. On node 2 of Straight, with dx = 3 and dz = 0, one degree
    // puts the handle at X 22.9995 and Z 0.0524.
    const double a = degrees * std::numbers::pi / 180;
    const double dx = n.CtrlOut.X - n.Pos.X, dz = n.CtrlOut.Z - n.Pos.Z;
    n.CtrlOut = F(n.Pos.X + dx * std::cos(a) - dz * std::sin(a), n.CtrlOut.Y,
                  n.Pos.Z + dx * std::sin(a) + dz * std::cos(a));
}

track::SceneObject Named(const std::string& name) {
    track::SceneObject o;
    o.FileName = name;
    return o;
}

// Make is a function, so the track is built when the case runs, not when the table is registered.
// The defaults suit a warning that belongs to no node or segment, which a finding marks with -1.
// Severity and place go unused when Kinds is empty.
struct CheckCase {
    std::string Name;
    std::function<track::TrackRecord()> Make;
    std::set<FindingKind> Kinds;         // exactly these kinds are found
    Severity Level = Severity::Warning;  // of the first finding of the first kind
    int Node = -1, Segment = -1;         // where that finding is
    double MinRadius = 2.0;
};

class TrackCheck : public ::testing::TestWithParam<CheckCase> {};

// Each check on a small track built to trigger it, and nothing else; the severity decides the
// exit code.
TEST_P(TrackCheck, FindsExactlyWhatTheTrackHolds) {
    const CheckCase& c = GetParam();
    const std::vector<Finding> findings = CheckTrack(c.Make(), {.MinRadius = c.MinRadius});
    // A set, so several findings of one kind count once here; their number is checked in the tests
    // further down.
    std::set<FindingKind> kinds;
    std::string all;
    for (const Finding& f : findings) {
        kinds.insert(f.Kind);
        all += std::string(FindingKindName(f.Kind)) + ": " + f.Text + "\n";
        EXPECT_FALSE(f.Text.empty());
        EXPECT_EQ(f.Text.back(), '.') << f.Text;
    }
    EXPECT_EQ(kinds, c.Kinds) << all;
    // With no kind expected there is no finding to look at, and reading the first entry of an
    // empty set would be undefined.
    if (c.Kinds.empty()) return;
    // The set sorts by enum value, whereas the search below takes the first such finding in the
    // order CheckTrack reports them.
    const FindingKind first = *c.Kinds.begin();
    const auto it = std::find_if(findings.begin(), findings.end(),
                                 [&](const Finding& f) { return f.Kind == first; });
    ASSERT_NE(it, findings.end());
    EXPECT_EQ(it->Level, c.Level) << it->Text;
    EXPECT_EQ(it->Node, c.Node) << it->Text;
    EXPECT_EQ(it->Segment, c.Segment) << it->Text;
    // A finding at a node needs a distance along the track, and so does a tight curve, which is
    // placed by its segment with node -1. NotFinite is exempt even at a node, since a length
    // measured through a NaN would itself be NaN.
    if ((it->Node >= 0 && it->Kind != FindingKind::NotFinite) ||
        it->Kind == FindingKind::TightCurve) {
        EXPECT_GE(it->Distance, 0.0);
    }
    EXPECT_EQ(HasError(findings), c.Level == Severity::Error);
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Checks, TrackCheck,
    ::testing::Values(CheckCase{"Clean", Clean, {}}, CheckCase{"StraightIsClean", Straight, {}},
                      CheckCase{"NaNInANode",
                                [] {
                                    auto t = Clean();
                                    t.Nodes[2].CtrlOut.Y = kNaN;
                                    return t;
                                },
                                {FindingKind::NotFinite},
                                Severity::Error,
                                2,
                                -1},
                      CheckCase{"InfinityInATree",
                                [] {
                                    auto t = Clean();
                                    t.Trees.resize(3);
                                    t.TreeCount = 3;
                                    t.Trees[1].Num1 = kInf;
                                    return t;
                                },
                                {FindingKind::NotFinite},
                                Severity::Error},
                      CheckCase{"NaNInABrakeBlock",
                                [] {
                                    auto t = Clean();
                                    // The value sits in segment 4, yet the finding is expected to
                                    // name no segment, so the defaults of -1 stand.
                                    t.Segments[4].Brake.Num6 = kNaN;
                                    return t;
                                },
                                {FindingKind::NotFinite},
                                Severity::Error},
                      CheckCase{"FewerSegmentsThanNodes",
                                [] {
                                    auto t = Straight();
                                    // The count alone is lowered while the list still holds four.
                                    // Too few segments is an error; one too many, in the next
                                    // case, is a warning.
                                    t.SegmentCount = 3;
                                    return t;
                                },
                                {FindingKind::SegmentCount},
                                Severity::Error},
                      CheckCase{"MoreSegmentsThanNodes",
                                [] {
                                    auto t = Straight();
                                    t.Segments.resize(5);
                                    t.SegmentCount = 5;
                                    return t;
                                },
                                {FindingKind::SegmentCount},
                                Severity::Warning},
                      CheckCase{"SupportsForFewerNodes",
                                [] {
                                    auto t = Straight();
                                    t.PrefabNodeCount = 2;
                                    return t;
                                },
                                {FindingKind::PrefabCount}},
                      CheckCase{"SegmentTypeFive",
                                [] {
                                    auto t = Straight();
                                    // A type above the accepted range; the next case takes one
                                    // below zero, so both ends are tried.
                                    t.Segments[2].SegType = 5;
                                    return t;
                                },
                                {FindingKind::SegmentType},
                                Severity::Error,
                                -1,
                                2},
                      CheckCase{"NegativeSegmentType",
                                [] {
                                    auto t = Straight();
                                    t.Segments[0].SegType = -1;
                                    return t;
                                },
                                {FindingKind::SegmentType},
                                Severity::Error,
                                -1,
                                0},
                      CheckCase{"ZeroLengthOutgoingHandle",
                                [] {
                                    auto t = Straight();
                                    // A handle on its own node has no direction. An outgoing one
                                    // is reported with the segment that starts at the node, here
                                    // 1; the incoming one of the next case, at node 3, with
                                    // segment 2, which ends there.
                                    t.Nodes[1].CtrlOut = t.Nodes[1].Pos;
                                    return t;
                                },
                                {FindingKind::ZeroHandle},
                                Severity::Warning,
                                1,
                                1},
                      CheckCase{"ZeroLengthIncomingHandle",
                                [] {
                                    auto t = Straight();
                                    t.Nodes[3].CtrlIn = t.Nodes[3].Pos;
                                    return t;
                                },
                                {FindingKind::ZeroHandle},
                                Severity::Warning,
                                3,
                                2},
                      CheckCase{"KinkOfOneDegree",
                                [] {
                                    auto t = Straight();
                                    // The incoming handle stays put, so the two directions differ
                                    // by the full degree. The finding names node 2 and the segment
                                    // leaving it.
                                    TurnOut(t.Nodes[2], 1.0);
                                    return t;
                                },
                                {FindingKind::Kink},
                                Severity::Warning,
                                2,
                                2},
                      CheckCase{"BendBelowTheKinkLimit",
                                [] {
                                    auto t = Straight();
                                    // Moves the handle sideways by 3 m times the sine of 0.005
                                    // degrees, about 0.26 mm, which must still pass as smooth.
                                    TurnOut(t.Nodes[2], 0.005);
                                    return t;
                                },
                                {}},
                      CheckCase{"NodesHalfACentimetreApart",
                                [] {
                                    auto t = Straight();
                                    // Nodes 2 and 3 move back together by 9.995 m, so node 2 lands
                                    // at 10.005, 5 mm after node 1, and the last span keeps its 10
                                    // m.
                                    for (std::size_t i = 2; i < 4; ++i) {
                                        t.Nodes[i].Pos.X -= 9.995f;
                                        t.Nodes[i].CtrlIn.X -= 9.995f;
                                        t.Nodes[i].CtrlOut.X -= 9.995f;
                                    }
                                    // The old handles would now stand at 13 and 7.005, beyond the
                                    // opposite nodes. At 10.002 and 10.003 they lie between the
                                    // nodes and in order, which keeps the curve running forward,
                                    // so closeness is the one thing reported.
                                    t.Nodes[1].CtrlOut.X = 10.002f;
                                    t.Nodes[2].CtrlIn.X = 10.003f;
                                    return t;
                                },
                                {FindingKind::CloseNodes},
                                Severity::Warning,
                                1,
                                1},
                      CheckCase{"RelativeRollOfMoreThanHalfATurn",
                                [] {
                                    auto t = Straight();
                                    // Half a turn is pi, about 3.14, so 3.5 is just past it. The
                                    // finding names node 2 and segment 1, which leads into it.
                                    t.Nodes[2].Roll = 3.5f;
                                    t.Nodes[2].Flag2 = true;
                                    return t;
                                },
                                {FindingKind::RollJump},
                                Severity::Warning,
                                2,
                                1},
                      CheckCase{"AbsoluteRollsFarApart",
                                [] {
                                    auto t = Straight();
                                    // Neither roll passes pi by itself, but the step between them
                                    // is 4. From node 1 to node 2 the roll then drops by 2, which
                                    // is allowed, so segment 0 is the one reported.
                                    t.Nodes[0].Roll = -2.0f;
                                    t.Nodes[1].Roll = 2.0f;
                                    return t;
                                },
                                {FindingKind::RollJump},
                                Severity::Warning,
                                1,
                                0},
                      CheckCase{"ObjectNamesThatCannotBeFiles",
                                [] {
                                    auto t = Straight();
                                    // A pipe character, a reserved Windows device name and an
                                    // empty name are the bad ones. Their findings share one kind
                                    // and point to no node or segment.
                                    t.Objects = {Named("trees\\Oak.3ds"), Named("bad|name.3ds"),
                                                 Named("CON.3ds"), Named("")};
                                    t.ObjectCount = 4;
                                    return t;
                                },
                                {FindingKind::ObjectName}},
                      CheckCase{"TightCircle",
                                [] {
                                    auto t = Clean();
                                    for (auto& n : t.Nodes) {
                                        // Scaling the three points of a node by one factor keeps
                                        // their directions, so no kink appears, while radii shrink
                                        // to 1/25: a bend of 40 m becomes 1.6 m, under the case's
                                        // default limit of 2.
                                        for (Vector3* v : {&n.Pos, &n.CtrlIn, &n.CtrlOut}) {
                                            v->X *= 0.04f;
                                            v->Z *= 0.04f;
                                            v->Y *= 0.04f;
                                        }
                                    }
                                    return t;
                                },
                                {FindingKind::TightCurve},
                                Severity::Warning,
                                -1,
                                0},
                      CheckCase{"TightCircleAllowedByASmallerRadius",
                                [] {
                                    // The same shrunken circuit gives nothing with a limit of
                                    // 0.05, which shows that the limit comes from the options and
                                    // that the small size sets off no other check.
                                    auto t = Clean();
                                    for (auto& n : t.Nodes) {
                                        for (Vector3* v : {&n.Pos, &n.CtrlIn, &n.CtrlOut}) {
                                            v->X *= 0.04f;
                                            v->Z *= 0.04f;
                                            v->Y *= 0.04f;
                                        }
                                    }
                                    return t;
                                },
                                {},
                                Severity::Warning,
                                -1,
                                -1,
                                0.05}),
    [](const auto& info) { return info.param.Name; });

// Object names: three of the four cannot be stored; the path into a subfolder can.
TEST(TrackCheckDetails, EachBadObjectNameIsNamed) {
    auto t = Straight();
    t.Objects = {Named("trees\\Oak.3ds"), Named("bad|name.3ds"), Named("CON.3ds"), Named("")};
    t.ObjectCount = 4;
    std::vector<std::string> texts;
    // Findings follow the order of the objects, and their text numbers objects from 1, so index 1
    // is Object 2.
    for (const Finding& f : CheckTrack(t)) texts.push_back(f.Text);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_NE(texts[0].find("Object 2"), std::string::npos);
    EXPECT_NE(texts[1].find("Object 3"), std::string::npos);
    EXPECT_NE(texts[2].find("Object 4"), std::string::npos);
}

// The curvature finding gives the radius where the curve is tightest.
TEST(TrackCheckDetails, TightCurveNamesItsRadius) {
    track::TrackRecord t;
    // k is the handle length with which a cubic follows a quarter circle: 4/3 times the tangent of
    // 22.5 degrees is 0.5523, and times 1.5 that gives 0.828.
    const double r = 1.5, k = 4.0 / 3.0 * std::tan(std::numbers::pi / 8) * r;
    for (int i = 0; i < 4; ++i) {
        const double a = i * std::numbers::pi / 2;
        track::TrackNode n;
        // At i = 0 the node is at X 1.5 and Z 0, with handles at Z -0.828 and 0.828. They stand
        // square to the radius, so the joints are smooth and curvature is what remains to report.
        n.Pos = F(r * std::cos(a), 0, r * std::sin(a));
        n.CtrlIn = F(r * std::cos(a) + k * std::sin(a), 0, r * std::sin(a) - k * std::cos(a));
        n.CtrlOut = F(r * std::cos(a) - k * std::sin(a), 0, r * std::sin(a) + k * std::cos(a));
        t.Nodes.push_back(n);
    }
    t.NodeCount = 4;
    t.CompleteCircuit = true;
    t.Segments.resize(4);
    t.SegmentCount = 4;
    t.PrefabNodes.resize(4);
    t.PrefabNodeCount = 4;
    const std::vector<Finding> findings = CheckTrack(t);
    ASSERT_EQ(findings.size(), 4u);
    for (const Finding& f : findings) {
        EXPECT_EQ(f.Kind, FindingKind::TightCurve);
        // A cubic only approximates the circle: its radius is about 1.53 at the nodes and falls to
        // about 1.49 between them, so the tightest value begins with 1.4 rather than 1.5.
        EXPECT_NE(f.Text.find("radius 1.4"), std::string::npos) << f.Text;
    }
}

// The samples that come with the program give no error.
TEST(TrackCheckDetails, SamplesGiveNoError) {
    track::TrackRecord track;
    // A file that cannot be read ends the test, since an unfilled record would be checked
    // otherwise. Warnings in the samples are allowed.
    ASSERT_TRUE(track::ReadTrackFile(RAILKIT_SAMPLES_DIR "/Sample Coaster.nltrack", track));
    EXPECT_FALSE(HasError(CheckTrack(track)));
    element::ElementRecord element;
    ASSERT_TRUE(element::ReadElementFile(RAILKIT_SAMPLES_DIR "/Sample Element.nlelem", element));
    EXPECT_FALSE(HasError(CheckElement(element)));
}

// An element is checked on its curves: a kink and a NaN are found there too.
TEST(TrackCheckDetails, ElementsAreCheckedToo) {
    element::ElementRecord e = TurningElement();
    EXPECT_TRUE(CheckElement(e).empty());
    // Turns the outgoing handle of node 1 away from the line of its incoming one. Exactly one
    // finding is expected, so the other checks must stay silent.
    e.ElemNodes[1].CtrlOut = F(14, 2.5, 12);
    const std::vector<Finding> kink = CheckElement(e);
    ASSERT_EQ(kink.size(), 1u);
    EXPECT_EQ(kink[0].Kind, FindingKind::Kink);
    EXPECT_EQ(kink[0].Node, 1);
    // The kink is still in place, so the error has to be noticed beside it.
    e.ElemNodes[2].Roll = kNaN;
    EXPECT_TRUE(HasError(CheckElement(e)));
}

}  // namespace
}  // namespace railkit::exports
