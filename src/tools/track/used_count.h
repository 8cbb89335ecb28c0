// How many records of a list a tool may touch: its count, but never more than the vector holds.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace railkit::tools {

// The records 0 .. count - 1 that exist in items (a negative count is 0).
template <class T>
std::size_t UsedCount(std::int32_t count, const std::vector<T>& items) {
    if (count <= 0) return 0;
    return std::min(static_cast<std::size_t>(count), items.size());
}

}  // namespace railkit::tools
