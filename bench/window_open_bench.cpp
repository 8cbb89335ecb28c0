// Time from opening the large generated track to a drawn window, offscreen: read, sample, draw
// both previews, build the overview and the other pages, then paint the whole window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

#include "app/layout.h"
#include "common/file_io.h"
#include "geometry/track_curve.h"
#include "install/path_mapper.h"
#include "install/registry/memory_registry.h"
#include "preview/raster_surface.h"
#include "preview/track_preview.h"
#include "qt/large_view_window.h"
#include "qt/main_window.h"
#include "qt/ride_analysis_window.h"
#include "qt/ui_fonts.h"
#include "tests/support/track_builder.h"
#include "tools/overview/overview.h"
#include "track/track_io.h"

namespace {

// Answers every question with its cancelling answer; the benchmark opens by path only.
class SilentDialogs : public railkit::app::Services {
  public:
    bool RunFileDialog(railkit::app::FileDialogRequest&) override { return false; }
    railkit::app::MessageAnswer ShowMessage(const railkit::app::MessageRequest&) override {
        return railkit::app::MessageAnswer::No;
    }
    void OpenUrl(const std::string&) override {}
    void ProcessPendingEvents() override {}
};

// The large generated track written to a temporary file, and a window with silent dialogs and a
// registry of its own.
struct LargeTrackWindow {
    QTemporaryDir Folder;
    std::string Path = QDir(Folder.path()).filePath("Large.nltrack").toStdString();
    railkit::track::TrackRecord Track = railkit::testing::MakeLargeTrack();
    SilentDialogs Dialogs;
    railkit::install::MemoryRegistry Registry;
    railkit::install::IdentityPathMapper Paths;
    railkit::app::Environment Environment{
        &Registry, &Paths, Folder.path().toStdString() + "/", {}, {}};
    railkit::qt::MainWindow Window{Dialogs, Environment};

    // Writes the track; false (and the benchmark skipped) when that fails.
    bool Write(benchmark::State& state) {
        if (railkit::track::WriteTrackFile(Path, Track)) return true;
        state.SkipWithError("could not write the large track");
        return false;
    }
};

void BM_OpenLargeTrackToDrawnWindow(benchmark::State& state) {
    LargeTrackWindow f;
    if (!f.Write(state)) return;
    f.Window.StartUp({});
    f.Window.show();
    QApplication::processEvents();

    for (auto _ : state) {
        if (!f.Window.Session().OpenDocument(f.Path)) {
            state.SkipWithError("open failed");
            return;
        }
        f.Window.Session().ShowTab(
            railkit::app::PageId::Move);  // the Move page shows both previews
        const QPixmap drawn = f.Window.grab();
        benchmark::DoNotOptimize(drawn.cacheKey());
    }
    state.counters["nodes"] = f.Track.NodeCount;
}
BENCHMARK(BM_OpenLargeTrackToDrawnWindow)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The window's start-up with a track named on the command line, to a drawn window: an 8-node
// track (track:0) against an 8,192-node one with 4,096 objects (track:1). The difference is the
// part of the start-up that grows with the track; tools/startup/win32_startup.cpp measures the
// same for the Win32 window (scripts/bench-startup runs both).
void BM_StartUpWithTrack(benchmark::State& state) {
    QTemporaryDir folder;
    const std::string path = QDir(folder.path()).filePath("Track.nltrack").toStdString();
    railkit::track::TrackRecord track =
        state.range(0) ? railkit::testing::MakeLargeTrack({8192, 32768, 4096, 0})
                       : railkit::testing::MakeLargeTrack({8, 32, 4, 0});
    if (!railkit::track::WriteTrackFile(path, track)) {
        state.SkipWithError("could not write the track");
        return;
    }
    SilentDialogs dialogs;
    railkit::install::MemoryRegistry registry;
    railkit::install::IdentityPathMapper paths;
    railkit::app::Environment environment{
        &registry, &paths, folder.path().toStdString() + "/", {}, {}};
    for (auto _ : state) {
        auto window = std::make_unique<railkit::qt::MainWindow>(dialogs, environment);
        window->StartUp({QString::fromStdString(path)});
        window->show();
        QApplication::processEvents();
        const QPixmap drawn = window->grab();
        benchmark::DoNotOptimize(drawn.cacheKey());
        state.PauseTiming();
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpWithTrack)
    ->ArgName("track")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The window's part alone: the refresh of every track page (which runs the core's sampling,
// drawing and report), and painting the whole window.
void BM_WindowSteps(benchmark::State& state) {
    LargeTrackWindow f;
    if (!f.Write(state)) return;
    f.Window.StartUp({QString::fromStdString(f.Path)});
    f.Window.Session().ShowTab(railkit::app::PageId::Move);
    f.Window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        if (state.range(0) == 0) {
            f.Window.Session().RefreshTrackPages();
        } else {
            const QPixmap drawn = f.Window.grab();
            benchmark::DoNotOptimize(drawn.cacheKey());
        }
    }
}
BENCHMARK(BM_WindowSteps)
    ->ArgName("paint")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A tool as the user sees it with the Ride Analysis window open (windows:1), the large view
// coloured by speed (windows:2), both (windows:3), neither (windows:0) or the Ride Analysis window
// opened and closed again (windows:5): undo or redo of a scale
// of the large track, then every window drawn again (the events processed, so the windows paint).
// The analysis itself runs on the models' own thread: it is waited for outside the timing, and the
// counter arrival_ms gives the mean time the windows then take to show it (the events processed
// once more).
void BM_RedrawAfterTool(benchmark::State& state) {
    LargeTrackWindow f;
    if (!f.Write(state)) return;
    f.Window.StartUp({QString::fromStdString(f.Path)});
    f.Window.show();
    railkit::app::Session& session = f.Window.Session();
    session.Press(railkit::app::FindControl("lblTrackTools_3"));
    session.Change(railkit::app::FindControl("hsTScale"), 11000);
    session.Press(railkit::app::FindControl("btnTScale"));
    if (state.range(0) & 1) session.RequestRideAnalysis();
    if (state.range(0) & 2) session.ChooseTrackColours(1);
    QApplication::processEvents();
    // windows:5: the Ride Analysis window opened once and closed again (hidden, kept).
    if ((state.range(0) & 4) && f.Window.RideAnalysis() != nullptr)
        f.Window.RideAnalysis()->close();
    auto settle = [&f] {
        if (f.Window.RideAnalysis() != nullptr) f.Window.RideAnalysis()->Model().WaitForAnalysis();
        if (f.Window.LargeView() != nullptr) f.Window.LargeView()->Colours().WaitForAnalysis();
    };
    settle();
    QApplication::processEvents();
    bool undo = true;
    double arrival = 0;
    for (auto _ : state) {
        if (undo ? !session.Undo() : !session.Redo()) {
            state.SkipWithError("nothing to undo or redo");
            return;
        }
        undo = !undo;
        QApplication::processEvents();
        state.PauseTiming();
        settle();
        const auto start = std::chrono::steady_clock::now();
        QApplication::processEvents();
        arrival +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        state.ResumeTiming();
    }
    state.counters["nodes"] = f.Track.NodeCount;
    state.counters["arrival_ms"] = arrival / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RedrawAfterTool)
    ->ArgName("windows")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(5)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same open split into its steps, to show where the time goes: the core's reader, curve
// sampling, preview drawing and overview report, then everything the window adds.
enum Stage { kRead, kSample, kDraw, kOverview };

void BM_OpenStage(benchmark::State& state) {
    LargeTrackWindow f;
    if (!f.Write(state)) return;
    railkit::track::TrackRecord& track = f.Track;
    const std::string& path = f.Path;
    const railkit::geometry::TrackCurve curve = railkit::geometry::SampleTrackCurve(track);
    for (auto _ : state) {
        switch (state.range(0)) {
            case kRead:
                benchmark::DoNotOptimize(railkit::track::ReadTrackFile(path, track));
                break;
            case kSample:
                benchmark::DoNotOptimize(railkit::geometry::SampleTrackCurve(track));
                break;
            case kDraw: {
                railkit::preview::RasterSurface plan, side;
                railkit::preview::DrawTrackPreview(track, curve, plan, side);
                benchmark::DoNotOptimize(plan.Data());
                break;
            }
            case kOverview:
                benchmark::DoNotOptimize(railkit::tools::BuildOverview(
                    track, path, railkit::common::FileSize(path), curve));
                break;
        }
    }
}
BENCHMARK(BM_OpenStage)
    ->ArgName("stage")
    ->Arg(kRead)
    ->Arg(kSample)
    ->Arg(kDraw)
    ->Arg(kOverview)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    railkit::qt::InstallFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
