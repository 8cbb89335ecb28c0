// Sampling, overview report and preview of the large generated track (5,000 nodes).
#include <benchmark/benchmark.h>

#include <vector>

#include "geometry/element_curve.h"
#include "geometry/frames.h"
#include "geometry/track_curve.h"
#include "preview/element_preview.h"
#include "preview/raster_surface.h"
#include "preview/track_preview.h"
#include "tests/support/track_builder.h"
#include "tools/overview/overview.h"
#include "tools/overview/track_length.h"

namespace {

using namespace railkit;

const track::TrackRecord& LargeTrack() {
    static const track::TrackRecord track = testing::MakeLargeTrack();
    return track;
}

void BM_SampleTrackCurve(benchmark::State& state) {
    const track::TrackRecord& t = LargeTrack();
    std::size_t points = 0;
    for (auto _ : state) {
        const geometry::TrackCurve c = geometry::SampleTrackCurve(t);
        points = c.CurvePoints.size();
        benchmark::DoNotOptimize(c.CurvePoints.data());
    }
    state.counters["points"] = static_cast<double>(points);
    state.counters["nodes/s"] = benchmark::Counter(
        static_cast<double>(t.NodeCount) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SampleTrackCurve)->Unit(benchmark::kMillisecond);

// The frames of the large track at the ride analysis's 0.1 m step, and its spine length alone.
void BM_SampleTrackFrames(benchmark::State& state) {
    const track::TrackRecord& t = LargeTrack();
    std::size_t points = 0;
    for (auto _ : state) {
        const std::vector<geometry::Frame> frames = geometry::SampleTrackFrames(t, {.Step = 0.1});
        points = frames.size();
        benchmark::DoNotOptimize(frames.data());
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_SampleTrackFrames)->Unit(benchmark::kMillisecond);

// The same walk without keeping the frames.
void BM_VisitTrackFrames(benchmark::State& state) {
    const track::TrackRecord& t = LargeTrack();
    for (auto _ : state) {
        double sum = 0;
        geometry::VisitTrackFrames(t, {.Step = 0.1}, [&](const geometry::Frame& f) {
            sum += f.Up.Y;
            return true;
        });
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_VisitTrackFrames)->Unit(benchmark::kMillisecond);

void BM_TrackSpineLength(benchmark::State& state) {
    const track::TrackRecord& t = LargeTrack();
    for (auto _ : state) benchmark::DoNotOptimize(geometry::TrackSpineLength(t));
}
BENCHMARK(BM_TrackSpineLength)->Unit(benchmark::kMillisecond);

void BM_TrackLength(benchmark::State& state) {
    const track::TrackRecord& t = LargeTrack();
    for (auto _ : state) benchmark::DoNotOptimize(tools::TrackLength(t));
}
BENCHMARK(BM_TrackLength)->Unit(benchmark::kMillisecond);

// The whole report, with its track length and the 1025 x 1025 terrain.
void BM_BuildOverview(benchmark::State& state) {
    const track::TrackRecord& t = LargeTrack();
    const geometry::TrackCurve curve = geometry::SampleTrackCurve(t);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string report =
            tools::BuildOverview(t, "C:\\Tracks\\Large.nltrack", 123456789, curve);
        bytes = report.size();
        benchmark::DoNotOptimize(report.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_BuildOverview)->Unit(benchmark::kMillisecond);

void BM_DrawTrackPreview(benchmark::State& state) {
    const track::TrackRecord& t = LargeTrack();
    const geometry::TrackCurve curve = geometry::SampleTrackCurve(t);
    preview::RasterSurface plan, side;
    for (auto _ : state) {
        preview::DrawTrackPreview(t, curve, plan, side);
        benchmark::DoNotOptimize(plan.Data());
    }
}
BENCHMARK(BM_DrawTrackPreview)->Unit(benchmark::kMillisecond);

// Refresh of the track pages as the window does it: sample, draw, report.
void BM_RefreshTrack(benchmark::State& state) {
    const track::TrackRecord& t = LargeTrack();
    preview::RasterSurface plan, side;
    for (auto _ : state) {
        const geometry::TrackCurve curve = geometry::SampleTrackCurve(t);
        preview::DrawTrackPreview(t, curve, plan, side);
        const std::string report = tools::BuildOverview(t, "Large.nltrack", 1, curve);
        benchmark::DoNotOptimize(report.data());
    }
}
BENCHMARK(BM_RefreshTrack)->Unit(benchmark::kMillisecond);

void BM_ElementPreview(benchmark::State& state) {
    const element::ElementRecord e = testing::MakeSampleElement();
    preview::RasterSurface plan, side;
    for (auto _ : state) {
        const geometry::ElementCurve curve = geometry::SampleElementCurve(e);
        preview::DrawElementPreview(e, curve, plan, side);
        benchmark::DoNotOptimize(plan.Data());
    }
}
BENCHMARK(BM_ElementPreview)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
