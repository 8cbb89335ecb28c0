// Pieces of the short line a tool page shows after an action ("Tunnels toggled on 204
// segments."): counts with their nouns, the counts a record really holds, and the detail under
// a file's error message. Each page's own line is in its file under pages/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace railkit::app {

// Returns "1 segment", "204 segments": a count with its noun in the singular or plural.
std::string Counted(std::int64_t count, std::string_view singular, std::string_view plural);

// Returns the number of entries a list really holds: its count field, within 0 and the size of
// the list.
std::int64_t UsedCount(std::int32_t count, std::size_t size);

// Returns the detail under a file's error message: the file as the user named it on the first
// line, then the reader's or writer's technical reason (when there is one), which calls the file
// "the file" where it named it, so that the path is given once.
std::string FileDetail(std::string_view path, std::string_view reason);

}  // namespace railkit::app
