// railkit-core-stages FOLDER [RUNS]: times each step of opening a track that does not depend on
// the toolkit, with a large track (8,192 nodes and segments, 4,096 objects) and a small one (8
// nodes), and prints the median of each step and how much it grows with the track. Built for
// Linux and for Windows, so that the same steps can be compared natively and under Wine
// (scripts/bench-startup runs both beside the windows' figures). Writes both tracks into FOLDER.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/services.h"
#include "app/session.h"
#include "common/file_io.h"
#include "geometry/track_curve.h"
#include "install/path_mapper.h"
#include "install/registry/memory_registry.h"
#include "preview/raster_surface.h"
#include "preview/track_preview.h"
#include "tests/support/track_builder.h"
#include "tools/overview/overview.h"
#include "track/track_io.h"

namespace {

using namespace railkit;

// Answers every question with its cancelling answer: the session opens by path only.
class SilentServices : public app::Services {
  public:
    bool RunFileDialog(app::FileDialogRequest&) override { return false; }
    app::MessageAnswer ShowMessage(const app::MessageRequest&) override {
        return app::MessageAnswer::No;
    }
    void OpenUrl(const std::string&) override {}
    void ProcessPendingEvents() override {}
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty()      ? 0
           : v.size() % 2 ? v[v.size() / 2]
                          : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The median seconds of runs calls of step.
double Time(int runs, const std::function<void()>& step) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        step();
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return Median(times);
}

// The steps of opening path, each timed alone: the file's bytes, their decoding, the two
// together (the read), sampling, both previews, the overview report, and the whole open of the
// toolkit-free session (which runs all of them and builds every page's state).
std::vector<double> Stages(const std::string& path, const std::string& folder, int runs) {
    track::TrackRecord t;
    track::ReadTrackFile(path, t);
    const geometry::TrackCurve curve = geometry::SampleTrackCurve(t);
    SilentServices services;
    install::MemoryRegistry registry;
    install::IdentityPathMapper paths;
    const app::Environment environment{&registry, &paths, folder, {}, {}};
    common::FileBytes held;
    if (!held.Load(path, nullptr, "NLIM")) std::abort();
    std::vector<double> seconds;
    seconds.push_back(Time(runs, [&] {
        common::FileBytes bytes;
        if (!bytes.Load(path, nullptr, "NLIM")) std::abort();
    }));
    seconds.push_back(Time(runs, [&] {
        track::TrackRecord decoded;
        if (!track::DecodeTrack(held.Span(), decoded)) std::abort();
    }));
    seconds.push_back(Time(runs, [&] {
        track::TrackRecord read;
        if (!track::ReadTrackFile(path, read)) std::abort();
    }));
    seconds.push_back(Time(runs, [&] {
        if (geometry::SampleTrackCurve(t).CurvePoints.empty()) std::abort();
    }));
    seconds.push_back(Time(runs, [&] {
        preview::RasterSurface plan, side;
        preview::DrawTrackPreview(t, curve, plan, side);
    }));
    seconds.push_back(Time(runs, [&] {
        if (tools::BuildOverview(t, path, common::FileSize(path), curve).empty()) std::abort();
    }));
    seconds.push_back(Time(runs, [&] {
        app::Session session(services, environment);
        if (!session.OpenDocument(path)) std::abort();
    }));
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: railkit-core-stages FOLDER [RUNS]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::string own = (folder / "").string();
    const std::string large = (folder / "large.nltrack").string();
    const std::string small = (folder / "small.nltrack").string();
    track::TrackRecord largeTrack = testing::MakeLargeTrack({8192, 32768, 4096, 0});
    track::TrackRecord smallTrack = testing::MakeLargeTrack({8, 32, 4, 0});
    if (!track::WriteTrackFile(large, largeTrack) || !track::WriteTrackFile(small, smallTrack)) {
        std::fprintf(stderr, "railkit-core-stages: cannot write the tracks\n");
        return 1;
    }
    const char* names[] = {"file bytes", "decode",   "read",        "sample",
                           "previews",   "overview", "session open"};
    const std::vector<double> l = Stages(large, own, runs), s = Stages(small, own, runs);
    std::printf("core steps, median of %d (ms): 8-node, 8,192-node, growth\n", runs);
    for (std::size_t i = 0; i < l.size(); ++i) {
        std::printf("  %-13s %8.3f %8.3f %8.3f\n", names[i], s[i] * 1e3, l[i] * 1e3,
                    (l[i] - s[i]) * 1e3);
    }
    return 0;
}
