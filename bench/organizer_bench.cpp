// The environment organizer on one large environment: 40,000 texture entries (1.7 MB of text),
// each naming its own loose texture of "Environments\".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "install/organizer/environment_organizer.h"

namespace {

namespace fs = std::filesystem;
namespace install = railkit::install;

constexpr int kEntries = 40000;

std::string TextureName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "t%05d.bmp", i);
    return name;
}

// "s.texture.path = Environments/t00000.bmp" and so on, one entry a line, CR LF ends, naming
// textures 0 .. textures - 1 in turn; with a folder, "s.texture.path = Environments/Tex/...".
std::string EnvironmentText(const std::string& folder, int textures) {
    std::string out;
    for (int i = 0; i < kEntries; ++i)
        out += "s.texture.path = Environments/" + folder + TextureName(i % textures) + "\r\n";
    return out;
}

const std::string& LargeEnvironmentText() {
    static const std::string text = EnvironmentText("", kEntries);
    return text;
}

// An installation folder holding Environments\Large.env and every texture it names, made once
// for the program's run and removed at its end. The textures lie loose in "Environments" (so a
// run also moves them aside), or in its sub-folder "Tex" (so a run only copies them).
class LargeInstallation {
  public:
    LargeInstallation(bool loose, int count) {
        root_ = fs::temp_directory_path() /
                ("railkit-organizer-bench-" + std::to_string(std::random_device{}()));
        const fs::path environments = root_ / "Environments";
        const fs::path textures = loose ? environments : environments / "Tex";
        fs::create_directories(textures);
        std::ofstream(environments / "Large.env", std::ios::binary)
            << EnvironmentText(loose ? "" : "Tex/", count);
        for (int i = 0; i < count; ++i)
            std::ofstream(textures / TextureName(i), std::ios::binary) << "texture";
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

const LargeInstallation& LooseInstallation() {
    static const LargeInstallation installation(true, kEntries);
    return installation;
}

// Textures in "Environments\Tex", as many as asked (400 or 40,000); made once each.
const LargeInstallation& SubFolderInstallation(int textures) {
    if (textures == kEntries) {
        static const LargeInstallation all(false, kEntries);
        return all;
    }
    static const LargeInstallation few(false, 400);
    return few;
}

// One dry run of the whole organizer on root.
std::size_t DryRun(const std::string& root) {
    install::EnvironmentState state;
    install::DryRunFiles files;
    const install::OrganizeReport report =
        install::OrganizeEnvironments(state, root, files, nullptr);
    benchmark::DoNotOptimize(report.Failures.size());
    return files.Actions().size();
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

// Planning one environment: scan, parse, resolve and check the 40,000 texture paths, plan the
// copies and the rewrite, as a dry run on textures kept in "Environments\Tex" (nothing loose to
// move aside). The argument is the number of different textures the entries name: 400 (each
// named by 100 entries, copied once) or 40,000 (one file per entry).
void BM_PlanLargeEnvironment(benchmark::State& s) {
    const std::string root = SubFolderInstallation(static_cast<int>(s.range(0))).Root();
    std::size_t actions = 0;
    for (auto _ : s) actions = DryRun(root);
    s.counters["actions"] = static_cast<double>(actions);
}
BENCHMARK(BM_PlanLargeEnvironment)->Arg(400)->Arg(kEntries)->Unit(benchmark::kMillisecond);

// The whole run as a dry run on loose textures: the plan above, then moving the 40,000 loose
// textures aside. Reads the real folder and changes nothing.
void BM_DryRunLargeEnvironment(benchmark::State& s) {
    const std::string root = LooseInstallation().Root();
    std::size_t actions = 0;
    for (auto _ : s) actions = DryRun(root);
    s.counters["actions"] = static_cast<double>(actions);
}
BENCHMARK(BM_DryRunLargeEnvironment)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
