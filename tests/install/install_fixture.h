// Helpers of the installation tests: files and fake Wine prefixes made in a temporary folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/chunk_builder.h"

namespace railkit::install::testing {

using railkit::testing::TempDir;

// Writes text as the whole file, making its folders.
inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The whole file, or "<missing>" when it does not exist.
inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The first lines of fresh Wine hives.
inline const std::string kUserHiveHead =
    "WINE REGISTRY Version 2\n;; All keys relative to "
    "\\\\User\\\\S-1-5-21-0-0-0-1000\n\n#arch=win64\n";
inline const std::string kSystemHiveHead =
    "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n";

#ifndef _WIN32
// A Wine prefix as wineboot leaves it, reduced to what the program reads: the two hives (with
// extraUser and extraSystem appended) and the drive links c: -> ../drive_c and z: -> /.
inline void MakeFakePrefix(const std::filesystem::path& prefix, const std::string& extraUser = "",
                           const std::string& extraSystem = "") {
    WriteText(prefix / "user.reg", kUserHiveHead + extraUser);
    WriteText(prefix / "system.reg",
              kSystemHiveHead +
                  "\n[Software\\\\Classes\\\\.txt] 1700000000\n#time=1d9\n@=\"txtfile\"\n" +
                  extraSystem);
    std::filesystem::create_directories(prefix / "dosdevices");
    std::filesystem::create_directories(prefix / "drive_c");
    std::filesystem::create_symlink("../drive_c", prefix / "dosdevices" / "c:");
    std::filesystem::create_symlink("/", prefix / "dosdevices" / "z:");
}
#endif

}  // namespace railkit::install::testing
