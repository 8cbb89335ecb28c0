// Temporary folders that belong to one run of the tests alone, even while other runs of the same
// tests (another build's, another checkout's) use the same temporary folder at the same time.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace railkit::testing {

// Creates a new, empty folder below the system's temporary folder, named prefix followed by a
// random suffix, and returns its path. The folder is made here and did not exist before: a name
// that another run holds is never taken over, so nothing else removes or overwrites what this run
// writes there. Throws when no such folder can be made.
inline std::filesystem::path MakeOwnFolder(const std::string& prefix) {
    // The clock is mixed in as well, for a random device that starts every process alike.
    static std::mt19937_64 random(
        (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^
        static_cast<std::uint64_t>(
            std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[20];
        std::snprintf(suffix, sizeof suffix, "-%012llx",
                      static_cast<unsigned long long>(random() & 0xffffffffffffULL));
        const std::filesystem::path path = base / (prefix + suffix);
        std::error_code ec;
        // create_directory is false for a folder that exists already: that name is someone's.
        if (std::filesystem::create_directory(path, ec)) return path;
    }
    throw std::runtime_error("cannot make a temporary folder for " + prefix);
}

}  // namespace railkit::testing
