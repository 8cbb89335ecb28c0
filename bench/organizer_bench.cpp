// The environment organizer on one large environment: 40,000 texture entries (1.7 MB of text),
// each naming its own loose texture of "Environments\".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "install/environment_organizer.h"

namespace {

namespace fs = std::filesystem;
namespace install = railkit::install;

constexpr int kEntries = 40000;

std::string TextureName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "t%05d.bmp", i);
    return name;
}

// "s.texture.path = Environments/t00000.bmp" and so on, one entry a line, CR LF ends.
const std::string& LargeEnvironmentText() {
    static const std::string text = [] {
        std::string out;
        for (int i = 0; i < kEntries; ++i)
            out += "s.texture.path = Environments/" + TextureName(i) + "\r\n";
        return out;
    }();
    return text;
}

// An installation folder holding Environments\Large.env and every texture it names, made once
// for the program's run and removed at its end.
class LargeInstallation {
  public:
    LargeInstallation() {
        root_ = fs::temp_directory_path() /
                ("railkit-organizer-bench-" + std::to_string(std::random_device{}()));
        const fs::path environments = root_ / "Environments";
        fs::create_directories(environments);
        std::ofstream(environments / "Large.env", std::ios::binary) << LargeEnvironmentText();
        for (int i = 0; i < kEntries; ++i)
            std::ofstream(environments / TextureName(i), std::ios::binary) << "texture";
    }
    ~LargeInstallation() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    std::string Root() const {
        const std::u8string utf8 = root_.u8string();
        return std::string(utf8.begin(), utf8.end()) + "/";
    }

  private:
    fs::path root_;
};

const LargeInstallation& Installation() {
    static const LargeInstallation installation;
    return installation;
}

// Finding and cutting the 40,000 texture paths out of the text.
void BM_ParseTexturePaths(benchmark::State& s) {
    const std::string& text = LargeEnvironmentText();
    install::EnvironmentState state;
    for (auto _ : s) {
        install::ParseTexturePaths(state, text);
        benchmark::DoNotOptimize(state.TextureList.data());
    }
    s.SetBytesProcessed(static_cast<std::int64_t>(s.iterations()) *
                        static_cast<std::int64_t>(text.size()));
    s.counters["entries"] = static_cast<double>(state.TextureCount);
}
BENCHMARK(BM_ParseTexturePaths)->Unit(benchmark::kMillisecond);

// The whole run as a dry run: scan, parse, plan every copy and the rewrite, plan moving the
// 40,000 loose textures aside. Reads the real folder and changes nothing.
void BM_DryRunLargeEnvironment(benchmark::State& s) {
    const std::string root = Installation().Root();
    std::size_t actions = 0;
    for (auto _ : s) {
        install::EnvironmentState state;
        install::DryRunFiles files;
        const install::OrganizeReport report =
            install::OrganizeEnvironments(state, root, files, nullptr);
        benchmark::DoNotOptimize(report.Failures.size());
        actions = files.Actions().size();
    }
    s.counters["actions"] = static_cast<double>(actions);
}
BENCHMARK(BM_DryRunLargeEnvironment)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
