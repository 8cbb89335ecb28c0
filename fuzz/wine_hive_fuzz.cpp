// Feeds arbitrary text to the Wine hive reader as the body of a user hive, then sets one value.
// Whatever the text, the result reads back the value just set, every other value of a fixed set
// of keys and names reads as before, and every line that does not belong to the changed value or
// to the changed key's header is still there, byte for byte and in the same order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "install/registry/wine_hive.h"

namespace {

using railkit::install::HiveValue;
using railkit::install::WineHive;

// Keys and value names that fuzz/wine_hive_fuzz.dict also holds.
const char* const kKeys[] = {"Software\\NoLimits Coasters", "Software\\Railkit",
                             "Software\\Railkit\\Sub", "Zzz", "Software"};
const char* const kNames[] = {"", "InstPath", "V", "a\"b", "x\\y"};

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool Same(const std::optional<HiveValue>& a, const std::optional<HiveValue>& b) {
    return a.has_value() == b.has_value() && (!a || (a->Type == b->Type && a->Data == b->Data));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view key = kKeys[data[0] % std::size(kKeys)];
    const std::string_view name = kNames[(data[0] / std::size(kKeys)) % std::size(kNames)];
    const std::string text =
        "WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1\n\n" +
        std::string(reinterpret_cast<const char*>(data + 1), size - 1);
    WineHive hive;
    if (!hive.Parse(text, nullptr)) std::abort();  // the head is always a hive's head
    std::optional<HiveValue> before[std::size(kKeys)][std::size(kNames)];
    for (std::size_t k = 0; k < std::size(kKeys); ++k) {
        for (std::size_t n = 0; n < std::size(kNames); ++n)
            before[k][n] = hive.FindValue(kKeys[k], kNames[n]);
    }
    const HiveValue set{1, std::string("s\0e\0t\0\0\0", 8)};
    hive.SetValue(std::string(key), std::string(name), set, 1800000000);
    const std::string after = hive.Text();

    WineHive again;
    if (!again.Parse(after, nullptr)) std::abort();
    for (std::size_t k = 0; k < std::size(kKeys); ++k) {
        for (std::size_t n = 0; n < std::size(kNames); ++n) {
            const auto value = again.FindValue(kKeys[k], kNames[n]);
            const bool changed = key == kKeys[k] && name == kNames[n];
            if (!Same(value, changed ? std::optional<HiveValue>(set) : before[k][n])) std::abort();
        }
    }

    // Every line that is neither a key's header (the changed key's is stamped, and Wine may read
    // a header of other bytes as that key), nor a "#time=" line, nor a value line (or one of its
    // continuation lines) is kept, in order.
    const std::vector<std::string_view> old = Lines(text);
    const std::vector<std::string_view> now = Lines(after);
    std::size_t at = 0;
    bool continued = false;
    for (const std::string_view line : old) {
        const bool continuation = continued;
        // Hex data goes on to the next line after a "\" wherever it stands in the data, so any
        // value line (or continuation line) that holds one may take in the next line.
        std::size_t lead = 0;
        while (lead < line.size() && railkit::install::IsHiveBlank(line[lead])) ++lead;
        const bool valueLine =
            lead < line.size() && (line[lead] == '"' || line[lead] == '@' || continuation);
        continued = valueLine && line.find('\\') != std::string_view::npos;
        if (continuation || line.rfind("#time=", 0) == 0) continue;
        std::size_t first = 0;
        while (first < line.size() && railkit::install::IsHiveBlank(line[first])) ++first;
        if (first < line.size() &&
            (line[first] == '[' || line[first] == '"' || line[first] == '@')) {
            continue;
        }
        while (at < now.size() && now[at] != line) ++at;
        if (at == now.size()) std::abort();
        ++at;
    }
    return 0;
}
