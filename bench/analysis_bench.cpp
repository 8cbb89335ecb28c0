// Ride analysis of the large generated track (5,000 nodes) at 0.1 m steps, and its graph.
#include <benchmark/benchmark.h>

#include "analysis/ride_analysis.h"
#include "analysis/ride_graph.h"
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
BENCHMARK_MAIN();
