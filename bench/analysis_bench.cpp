// Ride analysis of the large generated track (5,000 nodes) at 0.1 m steps, and its graph.
#include <benchmark/benchmark.h>

#include "analysis/ride_analysis.h"
#include "analysis/ride_graph.h"
#include "app/ride_view.h"
#include "preview/raster_surface.h"
#include "tests/support/track_builder.h"

namespace {

using namespace railkit;

const track::TrackRecord& LargeTrack() {
    static const track::TrackRecord track = testing::MakeLargeTrack();
    return track;
}

// The whole analysis as the command line and the window run it: frames, speed, forces, summary.
void BM_AnalyzeTrack(benchmark::State& state) {
    const track::TrackRecord& t = LargeTrack();
    std::size_t points = 0;
    for (auto _ : state) {
        const analysis::RideAnalysis a = analysis::AnalyzeTrack(t, {});
        points = a.Points.size();
        benchmark::DoNotOptimize(a.Points.data());
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_AnalyzeTrack)->Unit(benchmark::kMillisecond);

// The model alone on frames sampled beforehand.
void BM_AnalyzeFrames(benchmark::State& state) {
    const track::TrackRecord& t = LargeTrack();
    const std::vector<geometry::Frame> frames = geometry::SampleTrackFrames(t, {.Step = 0.1});
    const std::vector<analysis::SegmentRule> rules = analysis::TrackSegmentRules(t);
    for (auto _ : state) {
        const analysis::RideAnalysis a = analysis::AnalyzeFrames(frames, rules, true, {});
        benchmark::DoNotOptimize(a.Points.data());
    }
}
BENCHMARK(BM_AnalyzeFrames)->Unit(benchmark::kMillisecond);

// Drawing the graph of that analysis into a 960 x 640 picture.
void BM_DrawRideGraph(benchmark::State& state) {
    const analysis::RideAnalysis a = analysis::AnalyzeTrack(LargeTrack(), {});
    preview::RasterSurface surface(analysis::kGraphWidth, analysis::kGraphHeight);
    for (auto _ : state) {
        const analysis::RideGraphLayout layout =
            analysis::LayoutRideGraph(a, analysis::kGraphWidth, analysis::kGraphHeight);
        analysis::DrawRideGraph(a, layout, surface, 1000.0);
        benchmark::DoNotOptimize(surface.Data());
    }
}
BENCHMARK(BM_DrawRideGraph)->Unit(benchmark::kMillisecond);

}  // namespace
// A document that holds this track.
app::Document TrackDocument(const track::TrackRecord& track) {
    app::Document doc;
    doc.Track = track;
    doc.DocumentKind = app::kTrackDocument;
    return doc;
}

// The Ride Analysis window's model at 900 x 560 with the document's analysis shown and the
// cursor over the graph.
void SettleRideWindow(app::RideViewModel& model, const app::Document& doc) {
    model.Resize(900, 560);
    model.Refresh(doc);
    model.Finish();
    model.HoverAt(300, 200);
}

// The Ride Analysis window after a tool changed the document, as both windows redraw it at once:
// the analysis asked for (it runs on the model's thread), the graph at 900 x 560 and both views
// at 440 x 220 with the cursor's mark. The analysis is waited for outside the timing, so that
// each round starts settled.
void RideWindowRedraw(benchmark::State& state, const track::TrackRecord& track) {
    const app::Document doc = TrackDocument(track);
    app::RideViewModel model;
    SettleRideWindow(model, doc);
    preview::RasterSurface graph(900, 560), plan(440, 220), side(440, 220);
    for (auto _ : state) {
        model.Refresh(doc);
        model.Draw(graph);
        model.DrawView(doc, preview::ViewSide::Plan, 440, 220, plan);
        model.DrawView(doc, preview::ViewSide::Side, 440, 220, side);
        benchmark::DoNotOptimize(graph.Data());
        state.PauseTiming();
        model.WaitForAnalysis();
        model.Update();
        state.ResumeTiming();
    }
}

// The same window when the analysis has come: taking it, the texts, the graph and the views.
void RideWindowAnalysisArrives(benchmark::State& state, const track::TrackRecord& track) {
    const app::Document doc = TrackDocument(track);
    app::RideViewModel model;
    SettleRideWindow(model, doc);
    preview::RasterSurface graph(900, 560), plan(440, 220), side(440, 220);
    for (auto _ : state) {
        state.PauseTiming();
        model.Refresh(doc);
        model.WaitForAnalysis();
        state.ResumeTiming();
        if (!model.Update()) {
            state.SkipWithError("no analysis came");
            return;
        }
        benchmark::DoNotOptimize(model.SummaryLines());
        benchmark::DoNotOptimize(model.HotSpotRows());
        model.Draw(graph);
        model.DrawView(doc, preview::ViewSide::Plan, 440, 220, plan);
        model.DrawView(doc, preview::ViewSide::Side, 440, 220, side);
        benchmark::DoNotOptimize(graph.Data());
    }
}

void BM_RideWindowArrivesLarge(benchmark::State& state) {
    RideWindowAnalysisArrives(state, LargeTrack());
}
BENCHMARK(BM_RideWindowArrivesLarge)->Unit(benchmark::kMillisecond);

void BM_RideWindowRedrawSample(benchmark::State& state) {
    static const track::TrackRecord sample = testing::MakeSampleTrack();
    RideWindowRedraw(state, sample);
}
BENCHMARK(BM_RideWindowRedrawSample)->Unit(benchmark::kMillisecond);

void BM_RideWindowRedrawLarge(benchmark::State& state) { RideWindowRedraw(state, LargeTrack()); }
BENCHMARK(BM_RideWindowRedrawLarge)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
