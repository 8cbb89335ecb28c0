// How many nodes of an element the element tools work on.
#pragma once

#include <algorithm>
#include <cstddef>

#include "element/element_record.h"

namespace railkit::tools {

// Nodes 0 .. ElemNodeCount, but never more than ElemNodes holds.
inline std::size_t ElementNodesUsed(const element::ElementRecord& element) {
    if (element.ElemNodeCount < 0) return std::min<std::size_t>(1, element.ElemNodes.size());
    return std::min(static_cast<std::size_t>(element.ElemNodeCount) + 1, element.ElemNodes.size());
}

}  // namespace railkit::tools
