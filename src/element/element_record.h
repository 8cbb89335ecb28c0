// The element document: a short chain of Bezier curve pieces starting at the origin.
#pragma once

#include <cstdint>
#include <vector>

#include "common/vector3.h"

namespace railkit::element {

struct ElementNode {
    Vector3 Pos;      // metres, in the element's own frame (origin at its start)
    Vector3 CtrlOut;  // control point where the track leaves this node
    Vector3 CtrlIn;   // control point where the track arrives at this node
    float Roll = 0.0f;
    bool Flag1 = false;
    bool Flag2 = false;
};

// ElemNodes holds nodes 0 .. ElemNodeCount (all slots used): node 0 is the start, each further
// node ends one curve piece.
struct ElementRecord {
    std::int32_t ElemLength = 0;  // the chunk's Length as read; written back unchanged
    std::int32_t ElemNodeCount = 0;
    std::vector<ElementNode> ElemNodes;
};

// Empties ElemNodes and sets ElemLength and ElemNodeCount to 0.
void ClearElement(ElementRecord& element);

}  // namespace railkit::element
