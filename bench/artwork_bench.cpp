// The cost of the program's pictures as the windows show them: drawn on a colour (as both
// windows drew them before), drawn transparent and laid over the panel (as they do now), and
// the large program icon the icon files and the Qt window icon hold.
#include <benchmark/benchmark.h>

#include "preview/artwork.h"

namespace {

using railkit::preview::Picture;

constexpr railkit::preview::Rgb kPanel{245, 245, 245};

// The logo at 144 dpi (435 x 135) and a file icon at 96 dpi (20 x 20, shrunk from 32).
struct Shown {
    Picture Art;
    int Width;
    int Height;
};
constexpr Shown kShown[] = {{Picture::Logo, 435, 135}, {Picture::TrackFileIcon, 20, 20}};

void BM_PictureOnColour(benchmark::State& state) {
    const Shown& shown = kShown[state.range(0)];
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            railkit::preview::RenderPicture(shown.Art, 0, shown.Width, shown.Height, kPanel));
    }
}
BENCHMARK(BM_PictureOnColour)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PictureTransparentOverPanel(benchmark::State& state) {
    const Shown& shown = kShown[state.range(0)];
    for (auto _ : state) {
        benchmark::DoNotOptimize(railkit::preview::Blend(
            railkit::preview::RenderTransparent(shown.Art, 0, shown.Width, shown.Height), kPanel));
    }
}
BENCHMARK(BM_PictureTransparentOverPanel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ProgramIcon256(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(railkit::preview::RenderIcon(Picture::ProgramIcon, 0, 256, 256));
    }
}
BENCHMARK(BM_ProgramIcon256)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
