// How many records of a list to use: its count, but never past the records the vector holds.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace railkit::common {

// The records 0 .. count - 1 that exist in items: count, capped at items.size(); a count of 0
// or below gives 0. The count is 64 bits so that a Long from a file plus one cannot overflow.
template <class T>
std::size_t UsedCount(std::int64_t count, const std::vector<T>& items) {
    if (count <= 0) return 0;
    return static_cast<std::size_t>(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(count), items.size()));
}

}  // namespace railkit::common
