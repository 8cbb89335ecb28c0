// railkit-cli dump and dump --json beside convert on one large generated track, and preview to
// PNG and SVG: wall time per run and the peak memory of the program (its maximum resident set),
// as a user sees them.
//
// Goals: dump's peak memory about 2x the file size plus a constant; its time within 5x of
// convert on the same file. The SVG preview within 3x of the PNG preview's time, its memory
// near the other commands'.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/track_builder.h"
#include "track/track_io.h"

namespace {

namespace fs = std::filesystem;

// A generated track written to a temporary folder for the run.
struct LargeFile {
    fs::path Folder;
    std::string Track;
    std::uint64_t Size = 0;

    // scale stretches the track's plan (positions and handles), for a longer track of as many
    // nodes.
    LargeFile(const char* name, const railkit::testing::LargeTrackSize& size, float scale = 1) {
        Folder = fs::temp_directory_path() /
                 ("railkit-dump-bench-" + std::to_string(getpid()) + "-" + name);
        fs::create_directories(Folder);
        Track = (Folder / "large.nltrack").string();
        auto t = railkit::testing::MakeLargeTrack(size);
        for (auto& node : t.Nodes) {
            for (railkit::Vector3* v : {&node.Pos, &node.CtrlIn, &node.CtrlOut}) {
                v->X *= scale;
                v->Z *= scale;
            }
        }
        if (!railkit::track::WriteTrackFile(Track, t)) std::abort();
        Size = fs::file_size(Track);
    }
    ~LargeFile() {
        std::error_code ec;
        fs::remove_all(Folder, ec);
    }
};

// 20,000 nodes and segments, 80,000 beams, 10,000 objects and a 3000 x 3000 terrain: 44 MB.
LargeFile& TerrainFile() {
    static LargeFile file("terrain", {20000, 80000, 10000, 3000});
    return file;
}

// 100,000 nodes and segments, 400,000 beams, 50,000 objects, no terrain: 39 MB of records.
LargeFile& RecordFile() {
    static LargeFile file("records", {100000, 400000, 50000, 0});
    return file;
}

// 8,192 nodes and segments, 32,768 beams, 4,096 objects, no terrain: the previews' track.
LargeFile& PreviewFile() {
    static LargeFile file("preview", {8192, 32768, 4096, 0});
    return file;
}

// The same nodes 30 m apart: a 250 km track with ten times the samples to draw.
LargeFile& LongPreviewFile() {
    static LargeFile file("long-preview", {8192, 32768, 4096, 0}, 20);
    return file;
}

// Runs the CLI with stdout into a file; returns its peak resident set in bytes.
long RunCli(const std::vector<std::string>& args, const std::string& outPath) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        close(out);
        std::vector<char*> argv{const_cast<char*>(RAILKIT_CLI_PATH)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(RAILKIT_CLI_PATH, argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss * 1024L;
}

void Run(benchmark::State& state, LargeFile& file, const std::vector<std::string>& args) {
    const std::string out = (file.Folder / "out.txt").string();
    long peak = 0;
    for (auto _ : state) {
        const long rss = RunCli(args, out);
        if (rss < 0) {
            state.SkipWithError("railkit-cli failed");
            return;
        }
        peak = std::max(peak, rss);
    }
    state.counters["file_MB"] = static_cast<double>(file.Size) / 1e6;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["peak_per_file_size"] =
        static_cast<double>(peak) / static_cast<double>(file.Size);
    state.counters["output_MB"] = static_cast<double>(fs::file_size(out)) / 1e6;
}

void BM_Convert(benchmark::State& state, LargeFile& (*file)()) {
    Run(state, file(), {"convert", file().Track, "-o", (file().Folder / "copy.nltrack").string()});
}
void BM_Dump(benchmark::State& state, LargeFile& (*file)()) {
    Run(state, file(), {"dump", file().Track});
}
void BM_DumpJson(benchmark::State& state, LargeFile& (*file)()) {
    Run(state, file(), {"dump", file().Track, "--json"});
}
void BM_PreviewPng(benchmark::State& state, LargeFile& (*file)()) {
    Run(state, file(), {"preview", file().Track, "-o", (file().Folder / "view.png").string()});
    state.counters["picture_MB"] =
        static_cast<double>(fs::file_size(file().Folder / "view.png")) / 1e6;
}
void BM_PreviewSvg(benchmark::State& state, LargeFile& (*file)()) {
    Run(state, file(), {"preview", file().Track, "-o", (file().Folder / "view.svg").string()});
    state.counters["picture_MB"] =
        static_cast<double>(fs::file_size(file().Folder / "view.svg")) / 1e6;
}

BENCHMARK_CAPTURE(BM_Convert, terrain, TerrainFile)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_Dump, terrain, TerrainFile)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_DumpJson, terrain, TerrainFile)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_Convert, preview, PreviewFile)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_PreviewPng, preview, PreviewFile)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_PreviewSvg, preview, PreviewFile)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_PreviewPng, long_preview, LongPreviewFile)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_PreviewSvg, long_preview, LongPreviewFile)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_Convert, records, RecordFile)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_Dump, records, RecordFile)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_DumpJson, records, RecordFile)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
