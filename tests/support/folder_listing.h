// What a test folder holds: the names in it, and whether a save left a temporary file behind.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace railkit::testing {

// The names of the entries of dir, sorted.
inline std::vector<std::string> NamesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// True when dir or a folder below it holds a save's temporary file (".rk" followed by hex).
inline bool HasTemporary(const std::filesystem::path& dir) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.path().filename().string().rfind(".rk", 0) == 0) return true;
    }
    return false;
}

}  // namespace railkit::testing
