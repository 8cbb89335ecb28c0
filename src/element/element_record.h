// The element document: a short chain of Bezier curve pieces starting at the origin.
#pragma once

#include <array>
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
    // The 8 bytes after the flags in the curve record that ends at this node, kept as read and
    // written back (a public writer stores equal-distance control points in the first). Node 0
    // ends no curve: its bytes are never written. Zeros for a new node.
    std::array<std::uint8_t, 8> RecordExtra{};
};

// ElemNodes holds nodes 0 .. ElemNodeCount (all slots used): node 0 is the start, each further
// node ends one curve piece.
struct ElementRecord {
    std::int32_t ElemLength = 0;  // the chunk's Length as read; written back unchanged
    // The 64 bytes after ElemLength, kept as read and written back; zeros for a new element.
    std::array<std::uint8_t, 64> HeaderReserved{};
    std::int32_t ElemNodeCount = 0;
    std::vector<ElementNode> ElemNodes;
    // Whatever follows the last curve record, kept as read and written back. Empty (a new
    // element, or a file that ends with its last curve) writes the 68 zero bytes that close a
    // file of this program.
    std::vector<std::uint8_t> TrailingBytes;
};

// Empties ElemNodes and TrailingBytes and sets every other field to 0.
void ClearElement(ElementRecord& element);

}  // namespace railkit::element
