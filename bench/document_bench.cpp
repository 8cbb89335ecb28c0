// Load and save of large tracks, beside a plain read and write of the same bytes.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "common/file_io.h"
#include "tests/support/track_builder.h"
#include "track/track_io.h"

namespace {

using railkit::track::TrackRecord;

// One large track per shape, written once to a temporary file.
struct Fixture {
    TrackRecord Track;
    std::vector<std::uint8_t> Bytes;
    std::string Path;
    std::string SavePath;

    explicit Fixture(const railkit::testing::LargeTrackSize& size, const char* name)
        : Track(railkit::testing::MakeLargeTrack(size)) {
        Bytes = railkit::track::EncodeTrack(Track);
        const auto dir = std::filesystem::temp_directory_path();
        Path = (dir / (std::string("railkit-bench-") + name + ".nltrack")).string();
        SavePath = (dir / (std::string("railkit-bench-") + name + "-out.nltrack")).string();
        railkit::common::WriteFileAtomic(Path, Bytes);
    }
};

Fixture& WithTerrain() {
    static Fixture f({5000, 20000, 1000, 1025}, "terrain");
    return f;
}

// Record-heavy: many small records, no terrain.
Fixture& RecordHeavy() {
    static Fixture f({20000, 80000, 10000, 0}, "records");
    return f;
}

Fixture& Pick(int which) { return which == 0 ? WithTerrain() : RecordHeavy(); }

void Label(benchmark::State& state, const Fixture& f) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.Bytes.size()));
    state.SetLabel((state.range(0) == 0 ? "terrain " : "records ") +
                   std::to_string(f.Bytes.size() / 1024) + " KiB");
}

void BM_PlainRead(benchmark::State& state) {
    Fixture& f = Pick(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A fresh vector each time, as a load has.
        std::vector<std::uint8_t> bytes;
        railkit::common::ReadWholeFile(f.Path, bytes, nullptr);
        benchmark::DoNotOptimize(bytes.data());
    }
    Label(state, f);
}

void BM_LoadTrack(benchmark::State& state) {
    Fixture& f = Pick(static_cast<int>(state.range(0)));
    TrackRecord track;
    for (auto _ : state) {
        if (!railkit::track::ReadTrackFile(f.Path, track)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(track.NodeCount);
    }
    Label(state, f);
}

void BM_DecodeTrack(benchmark::State& state) {
    Fixture& f = Pick(static_cast<int>(state.range(0)));
    TrackRecord track;
    for (auto _ : state) {
        railkit::track::DecodeTrack(f.Bytes, track);
        benchmark::DoNotOptimize(track.NodeCount);
    }
    Label(state, f);
}

void BM_PlainWrite(benchmark::State& state) {
    Fixture& f = Pick(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(railkit::common::WriteFileAtomic(f.SavePath, f.Bytes).Ok);
    }
    Label(state, f);
}

void BM_SaveTrack(benchmark::State& state) {
    Fixture& f = Pick(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(railkit::track::WriteTrackFile(f.SavePath, f.Track).Ok);
    }
    Label(state, f);
}

void BM_EncodeTrack(benchmark::State& state) {
    Fixture& f = Pick(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto bytes = railkit::track::EncodeTrack(f.Track);
        benchmark::DoNotOptimize(bytes.data());
    }
    Label(state, f);
}

}  // namespace

BENCHMARK(BM_PlainRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTrack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeTrack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveTrack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeTrack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
