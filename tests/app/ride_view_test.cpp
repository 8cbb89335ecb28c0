// The Ride Analysis window's model: it follows the document, the mouse moves its cursor along
// distance, a hot spot's row shows the spot, the cursor is marked on the views, exports.
#include "app/ride_view.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <thread>

#include "analysis/pixel_text.h"
#include "analysis/ride_table.h"
#include "app/large_view.h"
#include "geometry/track_curve.h"
#include "preview/raster_surface.h"
#include "tests/support/chunk_builder.h"
#include "tests/support/file_text.h"
#include "tests/support/track_builder.h"

namespace railkit::app {
namespace {

Document SampleTrackDocument() {
    Document doc;
    doc.Track = railkit::testing::MakeSampleTrack();
    doc.DocumentKind = kTrackDocument;
    doc.DocumentPath = "Sample.nltrack";
    return doc;
}

using railkit::testing::ReadText;

TEST(RideView, WithoutADocumentItSaysSo) {
    RideViewModel model;
    model.Refresh(Document{});
    EXPECT_EQ(model.SummaryLines(), std::vector<std::string>{kRideNoDocument});
    EXPECT_TRUE(model.HotSpotRows().empty());
    EXPECT_FALSE(model.HoverAt(300, 100));
    EXPECT_EQ(model.CursorText(), "");
    preview::RasterSurface surface(model.Layout().Width, model.Layout().Height);
    model.Draw(surface);  // an empty graph, no crash
    railkit::testing::TempDir dir;
    EXPECT_FALSE(model.Export(dir.File("ride.csv")));
}

TEST(RideView, FollowsEveryChangeOfTheDocument) {
    Document doc = SampleTrackDocument();
    RideViewModel model;
    model.Refresh(doc);
    model.Finish();
    ASSERT_TRUE(model.HasAnalysis());
    const std::vector<std::string> before = model.SummaryLines();
    const double length = model.Analysis().Summary.Length;
    // A tool stretches the track: the window shows the new ride...
    const track::TrackRecord original = doc.Track;
    for (track::TrackNode& n : doc.Track.Nodes) {
        for (Vector3* p : {&n.Pos, &n.CtrlIn, &n.CtrlOut}) {
            p->X *= 2;
            p->Z *= 2;
        }
    }
    model.Refresh(doc);
    model.Finish();
    EXPECT_GT(model.Analysis().Summary.Length, 1.5 * length);
    EXPECT_NE(model.SummaryLines(), before);
    // ... and undo brings the first one back exactly.
    doc.Track = original;
    model.Refresh(doc);
    model.Finish();
    EXPECT_EQ(model.SummaryLines(), before);
    // Closing the document empties it.
    model.Refresh(Document{});
    EXPECT_FALSE(model.HasAnalysis());
}

TEST(RideView, TheMouseMovesTheCursorAlongDistance) {
    RideViewModel model;
    model.Resize(800, 500);
    model.Refresh(SampleTrackDocument());
    model.Finish();
    const analysis::RideGraphLayout& l = model.Layout();
    const analysis::GraphRect& panel = l.Panels[analysis::kVerticalPanel];
    const double x = panel.Left + panel.Width / 3.0;
    ASSERT_TRUE(model.HoverAt(x, panel.Top + 5));
    ASSERT_TRUE(model.Cursor().has_value());
    EXPECT_NEAR(*model.Cursor(), analysis::GraphDistance(l, x), 1e-9);
    const analysis::RidePoint* p = model.CursorPoint();
    ASSERT_NE(p, nullptr);
    EXPECT_LE(std::abs(p->Distance - *model.Cursor()), 0.1);
    EXPECT_EQ(model.CursorText().rfind(analysis::FormatFixed(p->Distance, 1) + " m: " +
                                           analysis::FormatFixed(p->Speed, 2) + " m/s, vertical ",
                                       0),
              0u)
        << model.CursorText();
    // Outside the panels (the title, the margin) the cursor stays where it was.
    EXPECT_FALSE(model.HoverAt(5, 5));
    EXPECT_NEAR(*model.Cursor(), analysis::GraphDistance(l, x), 1e-9);
    // The graph draws the cursor: a white column through the panels.
    preview::RasterSurface surface(l.Width, l.Height);
    model.Draw(surface);
    const int cx = static_cast<int>(std::lround(analysis::GraphX(l, *model.Cursor())));
    EXPECT_EQ(surface.PixelAt(cx, panel.Top + panel.Height / 2), (preview::Rgb{255, 255, 255}));
    model.Leave();
    EXPECT_FALSE(model.Cursor().has_value());
}

TEST(RideView, AHotSpotRowShowsTheSpotAndItsMarkOnTheViews) {
    RideViewModel model;
    analysis::RideSettings s;
    s.MaxVertical = 1.2;  // so that the sample has hot spots
    Document doc = SampleTrackDocument();
    model.SetSettings(s, doc);
    model.Finish();
    const std::vector<std::string> rows = model.HotSpotRows();
    ASSERT_FALSE(rows.empty());
    const auto& spots = model.Analysis().Summary.HotSpots;
    ASSERT_EQ(rows.size(), spots.size());
    EXPECT_NE(rows[0].find(" g: " + analysis::FormatFixed(spots[0].From, 1) + " to "),
              std::string::npos)
        << rows[0];
    // Each row begins with the spot's kind in words and the threshold it passes.
    const std::map<analysis::HotSpotKind, std::string> starts = {
        {analysis::HotSpotKind::HighVertical, "vertical above 1.20 g: "},
        {analysis::HotSpotKind::LowVertical,
         "vertical below " + analysis::FormatFixed(s.MinVertical, 2) + " g: "},
        {analysis::HotSpotKind::Lateral,
         "lateral beyond " + analysis::FormatFixed(s.MaxLateral, 2) + " g: "},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].rfind(starts.at(spots[i].Kind), 0), 0u) << rows[i];
    }
    ASSERT_TRUE(model.ShowHotSpot(0));
    EXPECT_GE(*model.Cursor(), spots[0].From - 0.1);
    EXPECT_LE(*model.Cursor(), spots[0].To + 0.1);
    EXPECT_FALSE(model.ShowHotSpot(rows.size()));
    // The mark: the point's rail metres through each view's mapping.
    const analysis::RidePoint* p = model.CursorPoint();
    ASSERT_NE(p, nullptr);
    preview::Viewport v;
    v.Scale = 2;
    v.CentreX = 100;
    v.CentreY = 50;
    const auto plan = model.MarkOn(preview::ViewSide::Plan, v);
    const auto side = model.MarkOn(preview::ViewSide::Side, v);
    ASSERT_TRUE(plan && side);
    EXPECT_DOUBLE_EQ(plan->first, 100 + 2 * p->SpineX);
    EXPECT_DOUBLE_EQ(plan->second, 50 + 2 * p->SpineZ);
    EXPECT_DOUBLE_EQ(side->first, 100 + 2 * p->SpineX);
    EXPECT_DOUBLE_EQ(side->second, 50 - 2 * p->SpineY);
}

TEST(RideView, ExportsByTheNamesEnding) {
    RideViewModel model;
    model.Resize(640, 400);
    model.Refresh(SampleTrackDocument());
    railkit::testing::TempDir dir;
    ASSERT_TRUE(model.Export(dir.File("ride.csv")));
    EXPECT_EQ(ReadText(dir.File("ride.csv")).rfind("distance_m,x,y,z,speed_ms,", 0), 0u);
    ASSERT_TRUE(model.Export(dir.File("ride.SVG")));
    EXPECT_NE(ReadText(dir.File("ride.SVG")).find("width=\"640\""), std::string::npos);
    const common::Status wrong = model.Export(dir.File("ride.gif"));
    EXPECT_FALSE(wrong);
    EXPECT_EQ(wrong.Message, "The file name must end in .png, .svg or .csv.");
}

TEST(RideView, TrackColoursPaintOverTheLargeViewWithALegend) {
    const Document doc = SampleTrackDocument();
    const preview::ViewPair views = FitLargeView(doc, 400, 300);
    preview::RasterSurface plain(400, 300);
    DrawLargeView(doc, preview::ViewSide::Plan, views.Plan, plain);
    TrackColours colours;
    for (const auto colouring : {analysis::RideColouring::None, analysis::RideColouring::Speed,
                                 analysis::RideColouring::Vertical}) {
        colours.SetColouring(colouring, doc);
        colours.Finish();
        preview::RasterSurface surface(400, 300);
        DrawLargeView(doc, preview::ViewSide::Plan, views.Plan, surface);
        colours.DrawOver(doc, preview::ViewSide::Plan, views.Plan, surface);
        if (colouring == analysis::RideColouring::None) {
            EXPECT_EQ(surface.Pixels(), plain.Pixels());
            continue;
        }
        EXPECT_NE(surface.Pixels(), plain.Pixels());
        // The legend's bar at the bottom left starts blue and ends red.
        EXPECT_EQ(surface.PixelAt(10, 300 - 40 + 15), analysis::RampColour(0));
        EXPECT_EQ(surface.PixelAt(169, 300 - 40 + 15), analysis::RampColour(1));
    }
}

// Twice as long in plan: a track whose analysis differs from the sample's in every figure.
Document StretchedTrackDocument() {
    Document doc = SampleTrackDocument();
    for (track::TrackNode& n : doc.Track.Nodes) {
        for (Vector3* p : {&n.Pos, &n.CtrlIn, &n.CtrlOut}) {
            p->X *= 2;
            p->Z *= 2;
        }
    }
    doc.TrackCurve = geometry::SampleTrackCurve(doc.Track);
    return doc;
}

// Requests that come faster than the analysis: only the newest one's result is ever handed out,
// once, whichever of the older ones ran meanwhile.
TEST(RideWorker, HandsOutOnlyTheNewestResult) {
    const Document sample = SampleTrackDocument();
    const Document stretched = StretchedTrackDocument();
    analysis::RideSettings rough;
    rough.Friction = 0.2;
    RideWorker worker;
    EXPECT_FALSE(worker.Pending());
    EXPECT_FALSE(worker.Finish());  // nothing asked yet: no wait
    worker.Request(sample, {});
    worker.Request(stretched, {});
    const std::uint64_t last = worker.Request(sample, rough);
    EXPECT_EQ(last, 3u);
    EXPECT_TRUE(worker.Pending());
    const std::optional<analysis::RideAnalysis> result = worker.Finish();
    ASSERT_TRUE(result);
    const analysis::RideAnalysis expected = AnalyzeDocument(sample, rough);
    EXPECT_EQ(result->Settings.Friction, 0.2);
    EXPECT_EQ(result->Summary.Length, expected.Summary.Length);
    EXPECT_EQ(result->Summary.MaxSpeed, expected.Summary.MaxSpeed);
    EXPECT_FALSE(worker.Pending());
    EXPECT_FALSE(worker.Take());
    // A dropped request leaves nothing to take, even when it had already started.
    worker.Request(stretched, {});
    worker.Drop();
    EXPECT_FALSE(worker.Pending());
    worker.Wait();
    EXPECT_FALSE(worker.Take());
    EXPECT_FALSE(worker.Finish());
}

// The window is told on the analysis thread; until it takes the result it keeps drawing the
// analysis it had, and its title says the change is being analysed.
TEST(RideView, ShowsTheLastAnalysisUntilTheNewOneIsTaken) {
    std::promise<std::thread::id> told;
    std::atomic<bool> once{false};
    RideViewModel model([&] {
        if (!once.exchange(true)) told.set_value(std::this_thread::get_id());
    });
    const Document sample = SampleTrackDocument();
    model.Refresh(sample);
    EXPECT_NE(told.get_future().get(), std::this_thread::get_id());
    EXPECT_FALSE(model.HasAnalysis());  // not taken yet
    ASSERT_TRUE(model.Update());
    EXPECT_FALSE(model.Update());
    const double length = model.Analysis().Summary.Length;
    EXPECT_EQ(RideWindowTitle(sample, model.Pending()), "Ride Analysis - Sample.nltrack");

    model.Refresh(StretchedTrackDocument());
    EXPECT_TRUE(model.Pending());
    EXPECT_EQ(RideWindowTitle(sample, model.Pending()),
              std::string("Ride Analysis - Sample.nltrack") + kRideAnalysing);
    model.WaitForAnalysis();
    EXPECT_EQ(model.Analysis().Summary.Length, length);  // still the one shown
    ASSERT_TRUE(model.Update());
    EXPECT_GT(model.Analysis().Summary.Length, 1.5 * length);
    EXPECT_FALSE(model.Pending());
}

// While the analysis of a change runs the colours at hand belong to the track before it: the
// track is left plain until the new ones are taken, and the label says why.
TEST(RideView, TrackColoursAreNotDrawnOverAChangedTrack) {
    const Document before = SampleTrackDocument();
    const Document after = StretchedTrackDocument();
    const preview::ViewPair views = FitLargeView(after, 400, 300);
    auto drawn = [&](const TrackColours& colours) {
        preview::RasterSurface surface(400, 300);
        DrawLargeView(after, preview::ViewSide::Plan, views.Plan, surface);
        colours.DrawOver(after, preview::ViewSide::Plan, views.Plan, surface);
        return surface;
    };
    // The part of the view above the label and the legend.
    auto top = [](const preview::RasterSurface& s) {
        return std::vector<std::uint8_t>(s.Pixels().begin(), s.Pixels().begin() + s.Stride() * 200);
    };
    preview::RasterSurface plain(400, 300);
    DrawLargeView(after, preview::ViewSide::Plan, views.Plan, plain);
    TrackColours colours;
    colours.SetColouring(analysis::RideColouring::Speed, before);
    colours.Finish();
    colours.Refresh(after);
    ASSERT_TRUE(colours.Pending());
    EXPECT_EQ(top(drawn(colours)), top(plain));
    colours.WaitForAnalysis();
    ASSERT_TRUE(colours.Update());
    EXPECT_NE(top(drawn(colours)), top(plain));
}

// Every place that shows the figures says how they were made: the summary's first line and the
// coloured view's label above the legend.
TEST(RideView, TheEstimateIsLabelledWithItsSettings) {
    analysis::RideSettings s;
    s.Friction = 0.05;
    s.Step = 0.25;
    RideViewModel model;
    model.SetSettings(s, SampleTrackDocument());
    model.Finish();
    const std::string said = model.SummaryLines().at(0);
    EXPECT_EQ(said, DescribeRide(model.Analysis()));
    EXPECT_EQ(said.rfind("speed estimate (point mass; mu 0.05", 0), 0u) << said;
    EXPECT_NE(said.find("a point every 0.25 m"), std::string::npos) << said;

    const Document doc = SampleTrackDocument();
    const preview::ViewPair views = FitLargeView(doc, 800, 300);
    TrackColours colours;
    colours.SetColouring(analysis::RideColouring::Speed, s, doc);
    colours.Finish();
    preview::RasterSurface labelled(800, 300);
    colours.DrawOver(doc, preview::ViewSide::Plan, views.Plan, labelled);
    // The label's text in the row above the legend: light dots on its dark box.
    bool lit = false;
    for (int x = 10; x < 10 + analysis::TextWidth(said); ++x) {
        for (int y = 300 - 40 - 14; y < 300 - 40 - 7; ++y) {
            lit |= labelled.PixelAt(x, y) == preview::Rgb{220, 220, 220};
        }
    }
    EXPECT_TRUE(lit);
}

}  // namespace
}  // namespace railkit::app
