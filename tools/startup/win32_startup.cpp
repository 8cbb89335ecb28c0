// railkit-win32-startup FOLDER [RUNS]: times the Win32 window's start-up with a large track (8,192
// nodes and segments, 4,096 objects) and with a small one (8 nodes), from the command line's
// path to a window that has drawn itself, and prints the median of each and the difference: the
// part of the start-up that grows with the track. Writes both tracks into FOLDER first.
// scripts/bench-startup runs it under Wine on Xvfb beside the Qt window's figures.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/file_io.h"
#include "geometry/track_curve.h"
#include "install/registry/memory_registry.h"
#include "preview/raster_surface.h"
#include "preview/track_preview.h"
#include "tests/support/track_builder.h"
#include "tests/win32/scripted_services.h"
#include "tools/overview/overview.h"
#include "track/track_io.h"
#include "win32/application.h"
#include "win32/capture.h"
#include "win32/dpi.h"
#include "win32/wide_text.h"
#include "win32/win32_services.h"

namespace {

using namespace railkit;

double Seconds() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The options of a window at 96 dpi with scripted dialogs, an empty registry in memory and the
// simulator in ownFolder.
win32::ApplicationOptions OptionsFor(win32::testing::ScriptedServices& services,
                                     install::MemoryRegistry& registry,
                                     const std::string& ownFolder) {
    win32::ApplicationOptions options;
    options.Services = &services;
    options.Dpi = 96;
    options.Registry = &registry;
    options.OwnFolder = ownFolder;
    return options;
}

// Seconds from Start with path to a window that has handled every waiting message (its paints
// among them).
double StartUp(const std::string& path, const std::string& ownFolder) {
    win32::testing::ScriptedServices services;
    install::MemoryRegistry registry;
    win32::Application application(OptionsFor(services, registry, ownFolder));
    const double start = Seconds();
    if (!application.Start({path}, SW_SHOWNOACTIVATE)) return -1;
    const auto dispatch = [&](MSG& m) { application.Dispatch(m); };
    win32::PumpPendingMessages(dispatch);
    UpdateWindow(application.Window().Handle());
    win32::PumpPendingMessages(dispatch);
    GdiFlush();
    const double seconds = Seconds() - start;
    DestroyWindow(application.Window().Handle());
    win32::PumpPendingMessages(dispatch);
    return seconds;
}

// Seconds from opening path in a window already started without a track to a window that has
// handled every waiting message: the part of the start-up that depends on the track, without the
// creation of the window (whose time under Wine varies by more than the whole difference).
double OpenInStartedWindow(const std::string& path, const std::string& ownFolder) {
    win32::testing::ScriptedServices services;
    install::MemoryRegistry registry;
    win32::Application application(OptionsFor(services, registry, ownFolder));
    if (!application.Start({}, SW_SHOWNOACTIVATE)) return -1;
    const auto dispatch = [&](MSG& m) { application.Dispatch(m); };
    win32::PumpPendingMessages(dispatch);
    UpdateWindow(application.Window().Handle());
    win32::PumpPendingMessages(dispatch);
    GdiFlush();
    const double start = Seconds();
    if (!application.Session().OpenDocument(path)) return -1;
    win32::PumpPendingMessages(dispatch);
    UpdateWindow(application.Window().Handle());
    win32::PumpPendingMessages(dispatch);
    GdiFlush();
    const double seconds = Seconds() - start;
    DestroyWindow(application.Window().Handle());
    win32::PumpPendingMessages(dispatch);
    return seconds;
}

// Seconds for the core's part of opening path, as the window's refresh runs it: read, sample,
// both previews and the overview report.
double CoreOpen(const std::string& path) {
    const double start = Seconds();
    track::TrackRecord t;
    if (!track::ReadTrackFile(path, t)) return -1;
    const geometry::TrackCurve curve = geometry::SampleTrackCurve(t);
    preview::RasterSurface plan, side;
    preview::DrawTrackPreview(t, curve, plan, side);
    const std::string report = tools::BuildOverview(t, path, common::FileSize(path), curve);
    const double seconds = Seconds() - start;
    return report.empty() ? -1 : seconds;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty()      ? 0
           : v.size() % 2 ? v[v.size() / 2]
                          : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: railkit-win32-startup FOLDER [RUNS]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const int runs = argc > 2 ? std::max(1, _wtoi(argv[2])) : 7;
    win32::EnableDpiAwareness();
    std::error_code ignored;
    std::filesystem::create_directories(folder / L"NoLimits" / L"Environments", ignored);
    std::ofstream(folder / L"NoLimits" / L"NoLimitsSimulator.exe").put('\0');
    const std::string own = win32::Narrow((folder / L"NoLimits").wstring()) + "\\";
    const std::string large = win32::Narrow((folder / L"large.nltrack").wstring());
    const std::string small = win32::Narrow((folder / L"small.nltrack").wstring());
    track::TrackRecord largeTrack = testing::MakeLargeTrack({8192, 32768, 4096, 0});
    track::TrackRecord smallTrack = testing::MakeLargeTrack({8, 32, 4, 0});
    if (!track::WriteTrackFile(large, largeTrack) || !track::WriteTrackFile(small, smallTrack)) {
        std::fprintf(stderr, "railkit-win32-startup: cannot write the tracks\n");
        return 1;
    }
    StartUp(small, own);  // the first start loads what every start needs
    std::vector<double> largeTimes, smallTimes, largeOpen, smallOpen, largeCore, smallCore;
    for (int i = 0; i < runs; ++i) {
        smallTimes.push_back(StartUp(small, own));
        largeTimes.push_back(StartUp(large, own));
        smallOpen.push_back(OpenInStartedWindow(small, own));
        largeOpen.push_back(OpenInStartedWindow(large, own));
        smallCore.push_back(CoreOpen(small));
        largeCore.push_back(CoreOpen(large));
    }
    const double l = Median(largeTimes), s = Median(smallTimes);
    std::printf(
        "win32 start-up, median of %d: 8-node track %.3f s, 8,192-node track %.3f s, "
        "grows by %.3f s\n",
        runs, s, l, l - s);
    std::printf(
        "opened in a started window: 8-node track %.3f s, 8,192-node track %.3f s, "
        "grows by %.3f s\n",
        Median(smallOpen), Median(largeOpen), Median(largeOpen) - Median(smallOpen));
    std::printf("of which the core (read, sample, previews, overview) grows by %.3f s\n",
                Median(largeCore) - Median(smallCore));
    return 0;
}
