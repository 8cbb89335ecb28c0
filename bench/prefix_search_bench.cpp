// The search for the simulator over a home folder with 50 Wine prefixes spread over the
// launchers' folders, each user.reg about 200 KB as a used prefix has; one in five names the
// installation, one in five holds the simulator in Program Files, the rest hold neither. Goal:
// well under 100 ms for the whole search.
#include <benchmark/benchmark.h>

#ifndef _WIN32
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "install/prefix_search.h"

namespace {

namespace fs = std::filesystem;
namespace install = railkit::install;

constexpr int kPrefixes = 50;

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A user.reg of about 200 KB: many keys of other programs, then, when wanted, the simulator's.
std::string UserHive(const std::string& instPath) {
    std::string text = "WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21\n\n";
    for (int i = 0; i < 2000; ++i) {
        text += "[Software\\\\Vendor" + std::to_string(i % 40) + "\\\\Program\\\\Settings" +
                std::to_string(i) + "] 1700000000\n#time=1d9f0a0b0c0d0e0\n\"Value\"=\"" +
                std::string(40, 'x') + "\"\n\"Size\"=dword:00000400\n\n";
    }
    if (!instPath.empty()) {
        text += "[Software\\\\NoLimits Coasters] 1700000000\n\"InstPath\"=\"" + instPath + "\"\n";
    }
    return text;
}

class FiftyPrefixes {
  public:
    FiftyPrefixes() {
        home_ = fs::temp_directory_path() /
                ("railkit-prefix-bench-" + std::to_string(std::random_device{}()));
        const char* places[] = {".local/share/bottles/bottles", "Games", ".PlayOnLinux/wineprefix",
                                ".cxoffice", ".steam/steam/steamapps/compatdata"};
        for (int i = 0; i < kPrefixes; ++i) {
            fs::path prefix = home_ / places[i % 5] / ("p" + std::to_string(i));
            if (i % 5 == 4) prefix /= "pfx";
            const bool value = i % 5 == 0;
            Write(prefix / "user.reg", UserHive(value ? "C:\\\\Games\\\\NoLimits" : ""));
            Write(prefix / "system.reg", "WINE REGISTRY Version 2\n");
            fs::create_directories(prefix / "drive_c/windows/system32");
            fs::create_directories(prefix / "drive_c/Program Files/Common Files");
            fs::create_directories(prefix / "drive_c/users/me/Documents");
            fs::create_directories(prefix / "dosdevices");
            fs::create_symlink("../drive_c", prefix / "dosdevices/c:");
            if (value) fs::create_directories(prefix / "drive_c/Games/NoLimits");
            if (i % 5 == 1)
                Write(prefix / "drive_c/Program Files/NoLimits/NoLimitsSimulator.exe", "MZ");
        }
    }
    ~FiftyPrefixes() {
        std::error_code ec;
        fs::remove_all(home_, ec);
    }
    std::string Home() const { return home_.string(); }

  private:
    fs::path home_;
};

void BM_SearchFiftyPrefixes(benchmark::State& state) {
    static const FiftyPrefixes home;
    const install::SearchPlaces places{home.Home(), ""};
    std::size_t found = 0;
    install::SearchReport report;
    for (auto _ : state) {
        report = {};
        const auto installations = install::SearchWinePrefixes(places, {}, &report);
        found = installations.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
    state.counters["reads"] = static_cast<double>(report.Reads);
    state.counters["prefixes"] = static_cast<double>(report.PrefixesLooked);
}
BENCHMARK(BM_SearchFiftyPrefixes)->Unit(benchmark::kMillisecond);

}  // namespace
#endif  // _WIN32

BENCHMARK_MAIN();
