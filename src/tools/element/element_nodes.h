// How many nodes of an element the element tools work on.
#pragma once

#include <algorithm>
#include <cstddef>

#include "common/used_count.h"
#include "element/element_record.h"

namespace railkit::tools {

// Nodes 0 .. ElemNodeCount, but never more than ElemNodes holds.
// A negative count still leaves the start node.
inline std::size_t ElementNodesUsed(const element::ElementRecord& element) {
    return common::UsedCount(std::int64_t{std::max(element.ElemNodeCount, 0)} + 1,
                             element.ElemNodes);
}

}  // namespace railkit::tools
