// The track tool pages: each page's main action through its controls and its effect on the
// record; the label rules of the bars; the Remove Data box rules; the shuttle rule; the overview.
#include <functional>

#include "geometry/track_curve.h"
#include "tests/app/scripted_services.h"

namespace railkit::app::testing {
namespace {

using track::TrackRecord;

struct ActionCase {
    const char* Name;
    const char* Label;                            // the tool label that shows the page
    std::function<void(Session& session)> Setup;  // sets the page's controls before the press
    const char* Button;                           // the button pressed
    std::function<void(const TrackRecord& before, const TrackRecord& after)> Check;
};

void SetBar(Session& session, const char* name, int value) {
    session.Change(FindControl(name), value);
}

void Untick(Session& session, const char* name) { session.Change(FindControl(name), 0); }

void Tick(Session& session, const char* name) { session.Change(FindControl(name), 1); }

class TrackActionTest : public SessionTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(TrackActionTest, ChangesTheRecordRefreshesAndMarksTheDocument) {
    TrackRecord open = railkit::testing::MakeSampleTrack();
    open.CompleteCircuit = false;  // the shuttle maker needs an open track
    Start({WriteTrack("Ride.nltrack", open)});
    const ActionCase& c = GetParam();
    Press(c.Label);
    if (c.Setup) c.Setup(*session);
    const TrackRecord before = Doc().Track;
    Press(c.Button);
    const TrackRecord& after = Doc().Track;
    c.Check(before, after);
    EXPECT_TRUE(Doc().DocumentChanged);
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: Ride.nltrack*");
    // The curve was sampled again from the changed record.
    EXPECT_EQ(Doc().TrackCurve.CurvePointLast, geometry::SampleTrackCurve(after).CurvePointLast);
    EXPECT_TRUE(view.Take().Previews);
}

const Vector3& Pos(const TrackRecord& t, int i) { return t.Nodes[static_cast<std::size_t>(i)].Pos; }

INSTANTIATE_TEST_SUITE_P(
    Pages, TrackActionTest,
    ::testing::Values(
        ActionCase{"MoveNorth", "lblTrackTools_2", nullptr, "btnTMove_0",
                   [](const TrackRecord& b, const TrackRecord& a) {
                       EXPECT_FLOAT_EQ(Pos(a, 0).Z, Pos(b, 0).Z - 5.0f);
                       EXPECT_FLOAT_EQ(a.FreeNodes[0].Z, b.FreeNodes[0].Z - 5.0f);
                       EXPECT_EQ(Pos(a, 0).X, Pos(b, 0).X);
                   }},
        ActionCase{"MoveUpWithoutSupports", "lblTrackTools_2",
                   [](Session& s) {
                       SetBar(s, "hsTMove", 250);
                       Untick(s, "chkTMove");
                   },
                   "btnTMove_4",
                   [](const TrackRecord& b, const TrackRecord& a) {
                       EXPECT_FLOAT_EQ(Pos(a, 1).Y, Pos(b, 1).Y + 2.5f);
                       EXPECT_EQ(a.FreeNodes[0].Y, b.FreeNodes[0].Y);
                       EXPECT_EQ(a.FundNodes[0].Pos.Y, b.FundNodes[0].Pos.Y);
                   }},
        ActionCase{"ScaleHalf", "lblTrackTools_3", [](Session& s) { SetBar(s, "hsTScale", 5000); },
                   "btnTScale",
                   [](const TrackRecord& b, const TrackRecord& a) {
                       EXPECT_FLOAT_EQ(Pos(a, 2).X, Pos(b, 2).X * 0.5f);
                       EXPECT_FLOAT_EQ(a.FundNodes[0].Pos.Z, b.FundNodes[0].Pos.Z * 0.5f);
                   }},
        ActionCase{"ScaleDefaultChangesNothing", "lblTrackTools_3", nullptr, "btnTScale",
                   [](const TrackRecord& b, const TrackRecord& a) {
                       EXPECT_EQ(Pos(a, 3).X, Pos(b, 3).X);
                       EXPECT_EQ(Pos(a, 3).Z, Pos(b, 3).Z);
                   }},
        ActionCase{"RotateQuarter", "lblTrackTools_4",
                   [](Session& s) { SetBar(s, "hsTRotate", 450); }, "btnTRotate",
                   [](const TrackRecord& b, const TrackRecord& a) {
                       // +90 degrees turns east towards north: (x, z) becomes (z, -x).
                       EXPECT_NEAR(Pos(a, 0).X, Pos(b, 0).Z, 1e-3);
                       EXPECT_NEAR(Pos(a, 0).Z, -Pos(b, 0).X, 1e-3);
                       EXPECT_EQ(Pos(a, 0).Y, Pos(b, 0).Y);
                   }},
        ActionCase{"MirrorNorthSouth", "lblTrackTools_5", nullptr, "btnTMirror_0",
                   [](const TrackRecord& b, const TrackRecord& a) {
                       EXPECT_EQ(Pos(a, 1).Z, -Pos(b, 1).Z);
                       EXPECT_EQ(Pos(a, 1).X, Pos(b, 1).X);
                       EXPECT_EQ(a.FreeNodes[0].Z, -b.FreeNodes[0].Z);
                   }},
        ActionCase{"MirrorEastWestWithoutSupports", "lblTrackTools_5",
                   [](Session& s) { Untick(s, "chkTMirror"); }, "btnTMirror_1",
                   [](const TrackRecord& b, const TrackRecord& a) {
                       EXPECT_EQ(Pos(a, 1).X, -Pos(b, 1).X);
                       EXPECT_EQ(a.FreeNodes[0].X, b.FreeNodes[0].X);
                   }},
        ActionCase{"TunnelAll", "lblTrackTools_6", nullptr, "btnTTunnel_1",
                   [](const TrackRecord&, const TrackRecord& a) {
                       for (int i = 0; i < a.SegmentCount; ++i) EXPECT_TRUE(a.Segments[i].Tunnel);
                   }},
        ActionCase{"TunnelToggle", "lblTrackTools_6", nullptr, "btnTTunnel_0",
                   [](const TrackRecord& b, const TrackRecord& a) {
                       for (int i = 0; i < a.SegmentCount; ++i)
                           EXPECT_NE(a.Segments[i].Tunnel, b.Segments[i].Tunnel);
                   }},
        ActionCase{"UnTunnelAll", "lblTrackTools_6", nullptr, "btnTTunnel_2",
                   [](const TrackRecord&, const TrackRecord& a) {
                       for (int i = 0; i < a.SegmentCount; ++i) EXPECT_FALSE(a.Segments[i].Tunnel);
                   }},
        ActionCase{"Shuttle", "lblTrackTools_7", nullptr, "btnTShuttle",
                   [](const TrackRecord& b, const TrackRecord& a) {
                       EXPECT_EQ(a.NodeCount, 2 * b.NodeCount);
                       EXPECT_TRUE(a.CompleteCircuit);
                       EXPECT_EQ(Pos(a, b.NodeCount), Pos(b, b.NodeCount - 1));
                   }},
        ActionCase{"Backwards", "lblTrackTools_8", nullptr, "btnTBackwards",
                   [](const TrackRecord& b, const TrackRecord& a) {
                       EXPECT_EQ(Pos(a, 0), Pos(b, b.NodeCount - 1));
                       EXPECT_EQ(a.TrainCount, 1);
                       EXPECT_EQ(a.PrefabNodes[0].SupportCount, 0);
                   }},
        ActionCase{"Smoother", "lblTrackTools_9", nullptr, "btnTSmoother",
                   [](const TrackRecord& b, const TrackRecord& a) {
                       EXPECT_EQ(a.NodeCount, b.NodeCount);
                       for (int i = 0; i < a.NodeCount; ++i) EXPECT_FALSE(a.Nodes[i].Flag3);
                   }},
        ActionCase{"RemoveNothingStillMarks", "lblTrackTools_1", nullptr, "btnRemove_2",
                   [](const TrackRecord& b, const TrackRecord& a) {
                       EXPECT_EQ(a.NodeCount, b.NodeCount);
                       EXPECT_EQ(a.ObjectCount, b.ObjectCount);
                   }},
        ActionCase{"RemoveTrackOnly", "lblTrackTools_1", [](Session& s) { Tick(s, "chkRemove_0"); },
                   "btnRemove_2",
                   [](const TrackRecord& b, const TrackRecord& a) {
                       EXPECT_EQ(a.NodeCount, 0);
                       EXPECT_EQ(a.SegmentCount, b.SegmentCount);
                       EXPECT_EQ(a.FreeNodeCount, b.FreeNodeCount);
                       EXPECT_EQ(a.HasTerrain, b.HasTerrain);
                   }}),
    [](const auto& info) { return std::string(info.param.Name); });

using TrackPageTest = SessionTest;

TEST_F(TrackPageTest, BarLabelsFollowTheirValues) {
    Start({SampleTrack()});
    EXPECT_EQ(Text("lblTMove"), "5.00 meters.");
    EXPECT_EQ(Text("lblTScale"), "100.00%");
    EXPECT_EQ(Text("lblTRotate"), "0 degrees.");
    EXPECT_EQ(Value("hsTScale"), 10000);
    Change("hsTScale", 1);
    EXPECT_EQ(Text("lblTScale"), "0.01%");
    Change("hsTScale", 20000);
    EXPECT_EQ(Text("lblTScale"), "200.00%");
    Change("hsTScale", 25000);  // beyond the bar's end
    EXPECT_EQ(Value("hsTScale"), 20000);
    Change("hsTRotate", 0);
    EXPECT_EQ(Text("lblTRotate"), "-360 degrees.");
    Change("hsTMove", 501);
    EXPECT_EQ(Text("lblTMove"), "5.01 meters.");
}

TEST_F(TrackPageTest, BarLabelsUseTheUsersSeparators) {
    Environment environment;
    environment.Registry = &registry;
    environment.Paths = &paths;
    environment.OwnFolder = install;
    environment.Separators = {".", ","};
    session = std::make_unique<Session>(services, environment);
    session->StartUp({});
    EXPECT_EQ(Text("lblTMove"), "5,00 meters.");
    EXPECT_EQ(Text("lblTScale"), "100,00%");
}

TEST_F(TrackPageTest, RemoveBoxRules) {
    Start({SampleTrack()});
    Press("lblTrackTools_1");
    EXPECT_EQ(Text("chkRemove_0"), "Track");
    EXPECT_EQ(Text("chkRemove_12"), "Wooden Catwalks");
    EXPECT_TRUE(Enabled("chkRemove_1"));
    Toggle("chkRemove_0");  // a click ticks it
    EXPECT_EQ(Value("chkRemove_0"), 1);
    EXPECT_FALSE(Enabled("chkRemove_1"));
    EXPECT_FALSE(Enabled("chkRemove_2"));
    Press("btnRemove_1");  // UnSelect All
    for (int i = 0; i < 13; ++i) {
        const std::string box = "chkRemove_" + std::to_string(i);
        EXPECT_EQ(Value(box), 0) << i;
        EXPECT_TRUE(Enabled(box)) << i;
    }
    Press("btnRemove_0");  // Select All: the sub-options are ticked yet disabled
    EXPECT_EQ(Value("chkRemove_1"), 1);
    EXPECT_FALSE(Enabled("chkRemove_1"));
    EXPECT_FALSE(Doc().DocumentChanged);  // neither button touches the document
    Press("btnRemove_2");
    const TrackRecord& t = Doc().Track;
    EXPECT_EQ(t.NodeCount, 0);
    EXPECT_EQ(t.FreeNodeCount, 0);
    EXPECT_EQ(t.FundNodeCount, 0);
    EXPECT_EQ(t.BeamCount, 0);
    EXPECT_EQ(t.CatwalkCount, 0);
    EXPECT_EQ(t.TreeCount, 0);
    EXPECT_EQ(t.ObjectCount, 0);
    EXPECT_FALSE(t.HasTerrain);
    EXPECT_EQ(t.AuthorComment, "");
    EXPECT_EQ(t.PreferredEnv, "");
    EXPECT_EQ(Value("chkRemove_1"), 1);  // the boxes keep their ticks
}

TEST_F(TrackPageTest, GreyBoxCountsAsTicked) {
    Start({SampleTrack()});
    Change("chkRemove_9", 2);  // 3D Objects, grey
    Press("btnRemove_2");
    EXPECT_EQ(Doc().Track.ObjectCount, 0);
    EXPECT_GT(Doc().Track.NodeCount, 0);
}

TEST_F(TrackPageTest, ShuttleButtonOnlyForOpenTracks) {
    TrackRecord open = railkit::testing::MakeSampleTrack();
    open.CompleteCircuit = false;
    const std::string openPath = WriteTrack("Open.nltrack", open);
    Start({SampleTrack()});  // the sample is a circuit
    Press("lblTrackTools_7");
    EXPECT_FALSE(Enabled("btnTShuttle"));
    Press("btnTShuttle");  // a disabled button does nothing
    EXPECT_FALSE(Doc().DocumentChanged);
    services.QueueFile(openPath);
    Choose("mnuOpen");
    EXPECT_TRUE(Enabled("btnTShuttle"));
    Press("lblTrackTools_7");
    Press("btnTShuttle");
    EXPECT_FALSE(Enabled("btnTShuttle"));  // used once per open track
    EXPECT_EQ(Doc().Track.NodeCount, 2 * open.NodeCount);
}

TEST_F(TrackPageTest, OverviewHoldsTheReportRebuiltAfterEveryChange) {
    Start({SampleTrack()});
    const std::string before = Text("txtOverview");
    EXPECT_EQ(before.rfind("File Name...: Sample\n", 0), 0u) << before;
    EXPECT_EQ(before.find('\r'), std::string::npos);
    EXPECT_EQ(before.find("Track Length........: 0.00 meters."), std::string::npos);
    Press("lblTrackTools_1");
    Toggle("chkRemove_0");
    Press("btnRemove_2");
    EXPECT_NE(Text("txtOverview").find("Track Length........: 0.00 meters."), std::string::npos)
        << Text("txtOverview");
}

}  // namespace
}  // namespace railkit::app::testing
