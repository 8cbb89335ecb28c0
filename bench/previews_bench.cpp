// The small previews of the large generated track (5,000 nodes) as a resize draws them again:
// at the design size, at 144 dpi, and at the size of a window maximised on 1080p and 4K
// screens, with the fixed scale and with Fit Previews.
#include <benchmark/benchmark.h>

#include <array>

#include "app/document.h"
#include "app/layout.h"
#include "app/small_previews.h"
#include "geometry/track_curve.h"
#include "tests/support/track_builder.h"

namespace {

using namespace railkit;

const app::Document& LargeTrackDocument() {
    static const app::Document doc = [] {
        app::Document d;
        d.DocumentKind = app::kTrackDocument;
        d.Track = testing::MakeLargeTrack();
        d.TrackCurve = geometry::SampleTrackCurve(d.Track);
        return d;
    }();
    return doc;
}

// The drawing area of each preview when the client area is width x height at scale.
app::PreviewPixels PixelsAt(int width, int height, double scale) {
    const app::PreviewGrowth growth = app::GrowthOfPreviews({width, height});
    return {static_cast<int>((220 + growth.Width) * scale),
            static_cast<int>((220 + growth.Height) * scale), scale};
}

// Arguments: client width, client height, scale in percent, fit (0 or 1).
void BM_DrawSmallPreviews(benchmark::State& state) {
    const app::Document& doc = LargeTrackDocument();
    const app::PreviewPixels pixels =
        PixelsAt(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                 static_cast<double>(state.range(2)) / 100.0);
    const bool fit = state.range(3) != 0;
    std::array<preview::RasterSurface, 2> previews;
    for (auto _ : state) {
        app::DrawSmallPreviews(doc, {pixels, pixels}, fit, previews);
        benchmark::DoNotOptimize(previews[0].Data());
    }
    state.counters["pixels"] = static_cast<double>(pixels.Width) * pixels.Height * 2;
}
BENCHMARK(BM_DrawSmallPreviews)
    ->Args({app::kClientWidth, app::kClientHeight, 100, 0})
    ->Args({app::kClientWidth, app::kClientHeight, 150, 0})
    ->Args({1920, 1017, 100, 0})
    ->Args({1920, 1017, 100, 1})
    ->Args({1920, 1017, 200, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
