#include "tools/track/renamer_3ds.h"

#include "common/used_count.h"

namespace railkit::tools {
namespace {

// Windows-1252 lower case: A-Z, the accented capitals and the four capitals of 0x8A-0x9F.
std::string LowerAnsi(const std::string& text) {
    std::string lower = text;
    for (char& ch : lower) {
        const auto c = static_cast<unsigned char>(ch);
        unsigned char l = c;
        if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
            l = static_cast<unsigned char>(c + 0x20);
        } else if (c == 0x8A || c == 0x8C || c == 0x8E) {
            l = static_cast<unsigned char>(c + 0x10);
        } else if (c == 0x9F) {
            l = 0xFF;
        }
        ch = static_cast<char>(l);
    }
    return lower;
}

}  // namespace

bool RenameObject(track::TrackRecord& track, std::int32_t index, const std::string& newName,
                  bool allOfSameName) {
    const std::size_t count = common::UsedCount(track.ObjectCount, track.Objects);
    if (index < 0 || static_cast<std::size_t>(index) >= count) return false;
    if (!allOfSameName) {
        track.Objects[static_cast<std::size_t>(index)].FileName = newName;
        return true;
    }
    const std::string old = LowerAnsi(track.Objects[static_cast<std::size_t>(index)].FileName);
    for (std::size_t i = 0; i < count; ++i) {
        if (LowerAnsi(track.Objects[i].FileName) == old) track.Objects[i].FileName = newName;
    }
    return true;
}

}  // namespace railkit::tools
