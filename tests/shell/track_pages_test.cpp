// The track tool pages: each page's main action through its controls, and its effect on the
// record; the label rules of the scroll bars; the Remove Data box rules; the shuttle rule.
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <functional>

#include "tests/shell/scripted_dialogs.h"
#include "tests/support/track_builder.h"

namespace railkit::shell::testing {
namespace {

using track::TrackRecord;

// One tool page action from start to finish: show the page, set its controls, press the button,
// compare the records. The checks that hold for each action stand in the test body, so Check
// covers only what is special to this one.
struct ActionCase {
    const char* Name;
    const char* Label;                           // the tool label that shows the page
    // May be null when the page's starting values are what the case needs. It gets the window as
    // an argument, because the table stands outside the fixture and cannot use its Find.
    std::function<void(QWidget* window)> Setup;  // sets the page's controls before the click
    const char* Button;                          // the button pressed
    std::function<void(const TrackRecord& before, const TrackRecord& after)> Check;
};

// The name must exist, as the result of the search is used unchecked. Setting the value also fires
// the bar's change signal, which keeps the page's label in step.
void SetBar(QWidget* window, const char* name, int value) {
    window->findChild<QScrollBar*>(name)->setValue(value);
}

// A click toggles, so this clears a ticked box and ticks a cleared one; the Remove Data cases use
// it for the latter. The page with the box is brought up before the call.
void Untick(QWidget* window, const char* name) {
    QCheckBox* box = window->findChild<QCheckBox*>(name);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
}

class TrackActionTest : public WindowTest, public ::testing::WithParamInterface<ActionCase> {};

// The order matters: the page is shown before its controls are set, and the record is copied after
// that but before the button is pressed.
TEST_P(TrackActionTest, ChangesTheRecordRefreshesAndMarksTheDocument) {
    TrackRecord open = railkit::testing::MakeSampleTrack();
    open.CompleteCircuit = false;  // the shuttle maker needs an open track
    Start({QString::fromStdString(WriteTrack("Ride.nltrack", open))});
    const ActionCase& c = GetParam();
    Click(c.Label);
    // An empty function must not be called, hence the test.
    if (c.Setup) c.Setup(window.get());
    // A full copy, since the button changes the document's record in place. The later reference
    // then sees the changed state.
    const TrackRecord before = window->Doc().Track;
    Click(c.Button);
    const TrackRecord& after = window->Doc().Track;
    c.Check(before, after);
    // Expected even from the cases that alter no data: pressing the button is enough to mark the
    // document.
    EXPECT_TRUE(window->Doc().DocumentChanged);
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: Ride.nltrack*");
    // The curve was sampled again from the changed record.
    EXPECT_EQ(window->Doc().TrackCurve.CurvePointLast,
              geometry::SampleTrackCurve(after).CurvePointLast);
}

// Returns a reference into the record and does no range check, so the record must outlive it and i
// must be a valid node index.
const Vector3& Pos(const TrackRecord& t, int i) { return t.Nodes[static_cast<std::size_t>(i)].Pos; }

INSTANTIATE_TEST_SUITE_P(
    Pages, TrackActionTest,
    ::testing::Values(
        ActionCase{"MoveNorth", "lblTrackTools_2", nullptr, "btnTMove_0",
                   [](const TrackRecord& b, const TrackRecord& a) {
                       // The bar starts at 500 hundredths, which is 5 meters, and north is the
                       // direction of falling Z. A node at Z 20 ends at 15.
                       EXPECT_FLOAT_EQ(Pos(a, 0).Z, Pos(b, 0).Z - 5.0f);
                       // The supports box is ticked at the start, so the free nodes move by the
                       // same distance.
                       EXPECT_FLOAT_EQ(a.FreeNodes[0].Z, b.FreeNodes[0].Z - 5.0f);
                       EXPECT_EQ(Pos(a, 0).X, Pos(b, 0).X);
                   }},
        ActionCase{"MoveUpWithoutSupports", "lblTrackTools_2",
                   [](QWidget* w) {
                       // 250 hundredths are 2.5 meters.
                       SetBar(w, "hsTMove", 250);
                       Untick(w, "chkTMove");
                   },
                   "btnTMove_4",
                   [](const TrackRecord& b, const TrackRecord& a) {
                       EXPECT_FLOAT_EQ(Pos(a, 1).Y, Pos(b, 1).Y + 2.5f);
                       // With the supports box cleared these values are never touched, so exact
                       // equality is right here, unlike for the moved node.
                       EXPECT_EQ(a.FreeNodes[0].Y, b.FreeNodes[0].Y);
                       EXPECT_EQ(a.FundNodes[0].Pos.Y, b.FundNodes[0].Pos.Y);
                   }},
        ActionCase{"ScaleHalf", "lblTrackTools_3", [](QWidget* w) { SetBar(w, "hsTScale", 5000); },
                   "btnTScale",
                   [](const TrackRecord& b, const TrackRecord& a) {
                       // The bar counts hundredths of a percent: 5000 is 50.00%, a factor of 0.5.
                       // Coordinates are scaled about the origin, so X 8 becomes 4.
                       EXPECT_FLOAT_EQ(Pos(a, 2).X, Pos(b, 2).X * 0.5f);
                       EXPECT_FLOAT_EQ(a.FundNodes[0].Pos.Z, b.FundNodes[0].Pos.Z * 0.5f);
                   }},
        ActionCase{"ScaleDefaultChangesNothing", "lblTrackTools_3", nullptr, "btnTScale",
                   [](const TrackRecord& b, const TrackRecord& a) {
                       // The starting value of 100.00% must give back exactly the same
                       // coordinates, without rounding drift.
                       EXPECT_EQ(Pos(a, 3).X, Pos(b, 3).X);
                       EXPECT_EQ(Pos(a, 3).Z, Pos(b, 3).Z);
                   }},
        ActionCase{"RotateQuarter", "lblTrackTools_4",
                   [](QWidget* w) { SetBar(w, "hsTRotate", 450); }, "btnTRotate",
                   [](const TrackRecord& b, const TrackRecord& a) {
                       // +90 degrees turns east towards north: (x, z) becomes (z, -x).
                       EXPECT_NEAR(Pos(a, 0).X, Pos(b, 0).Z, 1e-3);
                       // The bar's value is the angle plus 360, so 450 stands for +90 degrees. A
                       // node at (10, 3) ends at (3, -10), within the rounding tolerance.
                       EXPECT_NEAR(Pos(a, 0).Z, -Pos(b, 0).X, 1e-3);
                       EXPECT_EQ(Pos(a, 0).Y, Pos(b, 0).Y);
                   }},
        ActionCase{"MirrorNorthSouth", "lblTrackTools_5", nullptr, "btnTMirror_0",
                   [](const TrackRecord& b, const TrackRecord& a) {
                       // Mirroring only flips a sign, which is exact in floating point, so no
                       // tolerance is needed.
                       EXPECT_EQ(Pos(a, 1).Z, -Pos(b, 1).Z);
                       EXPECT_EQ(Pos(a, 1).X, Pos(b, 1).X);
                       EXPECT_EQ(a.FreeNodes[0].Z, -b.FreeNodes[0].Z);
                   }},
        ActionCase{"MirrorEastWestWithoutSupports", "lblTrackTools_5",
                   [](QWidget* w) { Untick(w, "chkTMirror"); }, "btnTMirror_1",
                   [](const TrackRecord& b, const TrackRecord& a) {
                       // Button 1 mirrors across the other axis: X changes its sign here, where
                       // button 0 changed Z.
                       EXPECT_EQ(Pos(a, 1).X, -Pos(b, 1).X);
                       EXPECT_EQ(a.FreeNodes[0].X, b.FreeNodes[0].X);
                   }},
        ActionCase{"TunnelAll", "lblTrackTools_6", nullptr, "btnTTunnel_1",
                   [](const TrackRecord&, const TrackRecord& a) {
                       for (int i = 0; i < a.SegmentCount; ++i) EXPECT_TRUE(a.Segments[i].Tunnel);
                   }},
        ActionCase{"TunnelToggle", "lblTrackTools_6", nullptr, "btnTTunnel_0",
                   [](const TrackRecord& b, const TrackRecord& a) {
                       // Comparing with the old value makes the check independent of which
                       // segments of the sample had a tunnel.
                       for (int i = 0; i < a.SegmentCount; ++i)
                           EXPECT_NE(a.Segments[i].Tunnel, b.Segments[i].Tunnel);
                   }},
        ActionCase{"UnTunnelAll", "lblTrackTools_6", nullptr, "btnTTunnel_2",
                   [](const TrackRecord&, const TrackRecord& a) {
                       for (int i = 0; i < a.SegmentCount; ++i) EXPECT_FALSE(a.Segments[i].Tunnel);
                   }},
        ActionCase{"Shuttle", "lblTrackTools_7", nullptr, "btnTShuttle",
                   [](const TrackRecord& b, const TrackRecord& a) {
                       // The way back is added as a second set of nodes, which turns the open
                       // track into a closed one.
                       EXPECT_EQ(a.NodeCount, 2 * b.NodeCount);
                       EXPECT_TRUE(a.CompleteCircuit);
                       // The way back begins where the way out ended. With 5 nodes, new node 5
                       // lies on old node 4.
                       EXPECT_EQ(Pos(a, b.NodeCount), Pos(b, b.NodeCount - 1));
                   }},
        ActionCase{"Backwards", "lblTrackTools_8", nullptr, "btnTBackwards",
                   [](const TrackRecord& b, const TrackRecord& a) {
                       // The node order is turned round, so the old last node comes first.
                       EXPECT_EQ(Pos(a, 0), Pos(b, b.NodeCount - 1));
                       // Reversing also resets data beyond the nodes: one train is left and the
                       // first prefab node has no supports.
                       EXPECT_EQ(a.TrainCount, 1);
                       EXPECT_EQ(a.PrefabNodes[0].SupportCount, 0);
                   }},
        ActionCase{"Smoother", "lblTrackTools_9", nullptr, "btnTSmoother",
                   [](const TrackRecord& b, const TrackRecord& a) {
                       // Smoothing keeps the number of nodes and leaves Flag3 cleared on each of
                       // them.
                       EXPECT_EQ(a.NodeCount, b.NodeCount);
                       for (int i = 0; i < a.NodeCount; ++i) EXPECT_FALSE(a.Nodes[i].Flag3);
                   }},
        ActionCase{"RemoveNothingStillMarks", "lblTrackTools_1", nullptr, "btnRemove_2",
                   [](const TrackRecord& b, const TrackRecord& a) {
                       // The boxes start cleared, so the Remove button has nothing to delete, yet
                       // the shared test still expects the document to be marked.
                       EXPECT_EQ(a.NodeCount, b.NodeCount);
                       EXPECT_EQ(a.ObjectCount, b.ObjectCount);
                   }},
        ActionCase{"RemoveTrackOnly", "lblTrackTools_1",
                   [](QWidget* w) { Untick(w, "chkRemove_0"); }, "btnRemove_2",
                   [](const TrackRecord& b, const TrackRecord& a) {
                       // The click ticked the Track box. Only the nodes go; segments, free nodes
                       // and terrain have to survive because their own boxes are clear.
                       EXPECT_EQ(a.NodeCount, 0);
                       EXPECT_EQ(a.SegmentCount, b.SegmentCount);
                       EXPECT_EQ(a.FreeNodeCount, b.FreeNodeCount);
                       EXPECT_EQ(a.HasTerrain, b.HasTerrain);
                   }}),
    [](const auto& info) { return std::string(info.param.Name); });

using TrackPageTest = WindowTest;

TEST_F(TrackPageTest, ScrollBarLabelsFollowTheirValues) {
    Start({QString::fromStdString(SampleTrack())});
    // The starting texts are checked before a bar is moved, so they show that the labels are
    // filled in at start-up and not only on a change.
    EXPECT_EQ(Find<QLabel>("lblTMove")->text(), "5.00 meters.");
    EXPECT_EQ(Find<QLabel>("lblTScale")->text(), "100.00%");
    EXPECT_EQ(Find<QLabel>("lblTRotate")->text(), "0 degrees.");
    QScrollBar* scale = Find<QScrollBar>("hsTScale");
    EXPECT_EQ(scale->maximum(), 20000);
    EXPECT_EQ(scale->pageStep(), 100);
    scale->setValue(1);
    // The lowest step shows that both decimals are kept: 1 hundredth of a percent reads "0.01%".
    EXPECT_EQ(Find<QLabel>("lblTScale")->text(), "0.01%");
    scale->setValue(20000);
    EXPECT_EQ(Find<QLabel>("lblTScale")->text(), "200.00%");
    Find<QScrollBar>("hsTRotate")->setValue(0);
    // The left end of the bar is -360 degrees, and the starting text of 0 therefore belongs to the
    // value 360.
    EXPECT_EQ(Find<QLabel>("lblTRotate")->text(), "-360 degrees.");
    // The mouse click below needs the Move page on screen; the values above could be set while
    // their pages were hidden.
    Click("lblTrackTools_2");
    QScrollBar* move = Find<QScrollBar>("hsTMove");
    // A click on the bar's right arrow adds one small change.
    QTest::mouseClick(move, Qt::LeftButton, Qt::NoModifier,
                      QPoint(move->width() - 4, move->height() / 2));
    // One small change is 1, so 500 becomes 501 and the label goes from 5.00 to 5.01 meters.
    EXPECT_EQ(move->value(), 501);
    EXPECT_EQ(Find<QLabel>("lblTMove")->text(), "5.01 meters.");
}

TEST_F(TrackPageTest, RemoveBoxRules) {
    Start({QString::fromStdString(SampleTrack())});
    Click("lblTrackTools_1");
    QCheckBox* track = Find<QCheckBox>("chkRemove_0");
    QCheckBox* tunnels = Find<QCheckBox>("chkRemove_1");
    QCheckBox* colours = Find<QCheckBox>("chkRemove_2");
    EXPECT_EQ(track->text(), "Track");
    EXPECT_EQ(Find<QCheckBox>("chkRemove_12")->text(), "Wooden Catwalks");
    EXPECT_TRUE(tunnels->isEnabled());
    Untick(window.get(), "chkRemove_0");  // a click ticks it
    EXPECT_TRUE(track->isChecked());
    // Removing the track takes its sub-options along, so ticking Track disables them.
    EXPECT_FALSE(tunnels->isEnabled());
    EXPECT_FALSE(colours->isEnabled());
    Click("btnRemove_1");  // UnSelect All
    // The boxes run from 0 to 12. Clearing Track must also enable its sub-options again.
    for (int i = 0; i < 13; ++i) {
        QCheckBox* box = Find<QCheckBox>(("chkRemove_" + std::to_string(i)).c_str());
        EXPECT_FALSE(box->isChecked()) << i;
        EXPECT_TRUE(box->isEnabled()) << i;
    }
    Click("btnRemove_0");  // Select All: the sub-options are ticked yet disabled
    // Ticked and enabled are separate states: Select All sets the ticks, while the ticked Track
    // box still locks the sub-options.
    EXPECT_TRUE(tunnels->isChecked());
    EXPECT_FALSE(tunnels->isEnabled());
    EXPECT_FALSE(window->Doc().DocumentChanged);  // neither button touches the document
    Click("btnRemove_2");
    const TrackRecord& t = window->Doc().Track;
    // With each box ticked, the counts drop to zero and the terrain flag and texts are cleared in
    // one press.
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
    EXPECT_TRUE(tunnels->isChecked());  // the boxes keep their ticks
}

TEST_F(TrackPageTest, ShuttleButtonOnlyForOpenTracks) {
    TrackRecord open = railkit::testing::MakeSampleTrack();
    open.CompleteCircuit = false;
    // Written before the window starts, which works because the temporary folder already exists
    // from SetUp.
    const std::string openPath = WriteTrack("Open.nltrack", open);
    Start({QString::fromStdString(SampleTrack())});  // the sample is a circuit
    Click("lblTrackTools_7");
    QPushButton* button = Find<QPushButton>("btnTShuttle");
    EXPECT_FALSE(button->isEnabled());
    // No answer to a question is queued: the first track is unchanged, so opening another must not
    // ask.
    dialogs.QueueFile(openPath);
    Choose("mnuOpen");
    // The button pointer stays valid, because opening a document changes the state of the control
    // and does not create it anew.
    EXPECT_TRUE(button->isEnabled());
    Click("lblTrackTools_7");
    Click("btnTShuttle");
    // The result is a closed circuit, so the rule that kept the button disabled for the sample
    // applies again.
    EXPECT_FALSE(button->isEnabled());  // used once per open track
    EXPECT_EQ(window->Doc().Track.NodeCount, 2 * open.NodeCount);
}

TEST_F(TrackPageTest, OverviewShowsTheReportInAFixedFont) {
    Start({QString::fromStdString(SampleTrack())});
    Click("lblTrackTools_0");
    auto* text = Find<QPlainTextEdit>("txtOverview");
    EXPECT_TRUE(text->toPlainText().startsWith("File Name...: Sample\n"));
    // QFontInfo describes the font actually in use, which can differ from the one requested.
    EXPECT_TRUE(QFontInfo(text->font()).fixedPitch());
    const QString before = text->toPlainText();
    // Shows that the zero length is absent at first; otherwise finding it at the end would prove
    // nothing.
    EXPECT_FALSE(before.contains("Track Length........: 0.00 meters."));
    Click("lblTrackTools_1");
    Untick(window.get(), "chkRemove_0");
    Click("btnRemove_2");
    // Returning to the page is what shows the report again after the nodes were removed on another
    // page.
    Click("lblTrackTools_0");
    // The report was rebuilt for the track without nodes.
    EXPECT_TRUE(text->toPlainText().contains("Track Length........: 0.00 meters."))
        << text->toPlainText().toStdString();
}

}  // namespace
}  // namespace railkit::shell::testing
