// Helpers of the installation tests: files and fake Wine prefixes made in a temporary folder.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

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

// Hand-written lines that Wine reads in its own way, appended at the end of a user.reg: blanks
// before a value, a string whose closing quote is escaped away, duplicate values and keys, hex
// data continued onto a key's header (which Wine then takes in), a header without "]", and hex
// data continued past the end of the file.
inline const std::string kHostileHive =
    "\n[Software\\\\RkHostile\\\\Broken] 1700000000\n#time=1d9f0a0b0c0d0e0\n"
    "@=\"Ride\\\n"
    "\"Next\"=\"kept\"\n"
    "  \"Indented\"=\"yes\"\n"
    "\"Raw\"=\"caf\xC3\xA9\"\n"
    "\"Str1\"=str(1):\"one\"\n"
    "\"Dw\"=dword:zz\n"
    "\"Dw2\"=dword:100000001\n"
    "\"Trail\"=\"a\" junk\n"
    "\"Sp\" = \"spaced\"\n"
    "\"Dup\"=\"first\"\n"
    "\"Dup\"=\"second\"\n"
    "\"Bad\"=\"ok\"\n"
    "\"Bad\"=\"broken\n"
    "\"NoEq\" \"x\"\n"
    "junk line\n"
    "\"Hex\"=hex:01,02,\\\n"
    "[Software\\\\RkHostile\\\\Swallowed] 1700000000\n"
    "\"InSwallowed\"=\"x\"\n"
    "\"Hexc\"=hex(2):41,00,\\\n"
    "  42,00,00,00\n"
    "\n[Software\\\\RkHostile\\\\Twice] 1700000000\n"
    "\"One\"=\"1\"\n"
    "\n[Broken\n"
    "\"Orphan\"=\"lost\"\n"
    "\n[Software\\\\RkHostile\\\\Twice] 1700000000\n"
    "\"Two\"=\"2\"\n"
    "\"One\"=\"override\"\n"
    "\"Last\"=hex:01,\\\n";

// What Wine 8 reads from kHostileHive: each value as "reg export" writes it (UTF-8 here), or
// nothing where Wine holds no such value.
struct HostileValue {
    const char* Key;   // below HKEY_CURRENT_USER
    const char* Name;  // "" for the default value
    std::optional<std::string> Exported;
};
inline const std::vector<HostileValue>& HostileValues() {
    static const std::vector<HostileValue> values = {
        {"Software\\RkHostile\\Broken", "", "@=hex(0):"},
        {"Software\\RkHostile\\Broken", "Next", "\"Next\"=\"kept\""},
        {"Software\\RkHostile\\Broken", "Indented", "\"Indented\"=\"yes\""},
        {"Software\\RkHostile\\Broken", "Raw", "\"Raw\"=\"caf\xC3\xA9\""},
        {"Software\\RkHostile\\Broken", "Str1", "\"Str1\"=hex(0):"},
        {"Software\\RkHostile\\Broken", "Dw", "\"Dw\"=dword:00000000"},
        {"Software\\RkHostile\\Broken", "Dw2", "\"Dw2\"=dword:00000001"},
        {"Software\\RkHostile\\Broken", "Trail", "\"Trail\"=\"a\""},
        {"Software\\RkHostile\\Broken", "Sp", "\"Sp\"=\"spaced\""},
        {"Software\\RkHostile\\Broken", "Dup", "\"Dup\"=\"second\""},
        {"Software\\RkHostile\\Broken", "Bad", "\"Bad\"=hex(0):"},
        {"Software\\RkHostile\\Broken", "NoEq", std::nullopt},
        {"Software\\RkHostile\\Broken", "Hex", "\"Hex\"=hex(0):"},
        {"Software\\RkHostile\\Broken", "InSwallowed", "\"InSwallowed\"=\"x\""},
        {"Software\\RkHostile\\Broken", "Hexc", "\"Hexc\"=hex(2):41,00,42,00,00,00"},
        {"Software\\RkHostile\\Swallowed", "InSwallowed", std::nullopt},
        {"Software\\RkHostile\\Twice", "One", "\"One\"=\"override\""},
        {"Software\\RkHostile\\Twice", "Two", "\"Two\"=\"2\""},
        {"Software\\RkHostile\\Twice", "Orphan", std::nullopt},
        {"Software\\RkHostile\\Twice", "Last", "\"Last\"=hex(0):"},
    };
    return values;
}

// Lines to make random hostile hives of: headers of keys below prefix (in the hive's escaped
// form, ending in "\\\\" when not empty) and all the kinds of value and other lines that Wine reads
// in its own way.
inline std::vector<std::string> HostilePool(const std::string& prefix) {
    return {
        "[" + prefix + "K1] 1",
        "[" + prefix + "K2]",
        "[" + prefix + "K1\\\\Sub]",
        "  [" + prefix + "K3] 12",
        "[Broken",
        "[" + prefix + "k1]",
        "[" + prefix + "K1\\\\\\\\Sub] 5\r",
        "\"a\"=\"x\"",
        "\"b\"=hex:01,\\",
        "  02",
        "@=\"Ride\\",
        "\"a\"=dword:5",
        "\"c\"=str(2):\"e\"",
        "junk",
        "",
        ";c",
        "#time=1",
        "\"b\"=\"y\"",
        "\"A\"=\"z\"",
        "\"c\"=hex(2):41,00,\\",
        "\"a\"=\"q\"\r",
        " @ = \"d\"",
        "\"new\"=hex:\\",
        "\t\"c\"=\"t\"",
    };
}
// The keys and value names the random hives use.
inline const std::vector<std::string> kHostileKeys = {"K1", "K2", "K3", "K1\\Sub", "K4"};
inline const std::vector<std::string> kHostileNames = {"", "a", "b", "c", "new"};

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

namespace railkit::install::testing {

// The changes the hostile-hive tests make, and what Wine reads for them afterwards.
inline constexpr const char* kFixedKey = "Software\\RkHostile\\Broken";  // its default value
inline constexpr const char* kFixedText = "Ride fixed";
inline constexpr const char* kAddedKey = "Software\\RkHostile\\Twice";  // gains "New" = "n"
inline constexpr const char* kNewKey = "Zzz Railkit";                   // a new key, default "z"

// A value as "reg export" writes it (UTF-8 here): @ or the quoted name, then "text", dword:...
// or hex(t):bytes.
inline std::string ExportLine(const std::string& name, std::uint32_t type,
                              const std::string& data) {
    std::string out = name.empty() ? "@=" : "\"" + name + "\"=";
    char buffer[16];
    if (type == 1 && data.size() >= 2 && data.size() % 2 == 0 && data[data.size() - 2] == 0 &&
        data.back() == 0) {
        std::u16string text;
        for (std::size_t i = 0; i + 2 < data.size(); i += 2)
            text.push_back(static_cast<char16_t>(static_cast<unsigned char>(data[i]) |
                                                 (static_cast<unsigned char>(data[i + 1]) << 8)));
        std::string utf8;
        for (char16_t c : text) {
            if (c < 0x80) {
                if (c == '\\' || c == '"') utf8 += '\\';
                utf8 += static_cast<char>(c);
            } else if (c < 0x800) {
                utf8 += static_cast<char>(0xC0 | (c >> 6));
                utf8 += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                utf8 += static_cast<char>(0xE0 | (c >> 12));
                utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                utf8 += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        return out + "\"" + utf8 + "\"";
    }
    if (type == 4 && data.size() == 4) {
        std::uint32_t n = 0;
        for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(data[i]);
        std::snprintf(buffer, sizeof buffer, "dword:%08x", static_cast<unsigned>(n));
        return out + buffer;
    }
    if (type == 3) {
        out += "hex:";
    } else {
        std::snprintf(buffer, sizeof buffer, "hex(%x):", static_cast<unsigned>(type));
        out += buffer;
    }
    for (std::size_t i = 0; i < data.size(); ++i) {
        std::snprintf(buffer, sizeof buffer, i ? ",%02x" : "%02x",
                      static_cast<unsigned char>(data[i]));
        out += buffer;
    }
    return out;
}

}  // namespace railkit::install::testing
