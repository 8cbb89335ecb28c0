// Every field of an element record with its name, in the record's order, from the byte layout:
// what the command line's dump writes.
#pragma once

#include <cstdint>

#include "element/element_layout.h"
#include "element/element_record.h"
#include "format/chunk_visitors.h"

namespace railkit::element {

// Hands every field of element to out (a dump writer, see format::NamingVisitor) as one object:
// ElemLength, ElemNodeCount and every node the record holds. A node's fields come from the two
// curve records it takes part in: the one that ends at it and the one that starts from it.
template <class Out>
void NameElementFields(const ElementRecord& element, Out& out) {
    // The naming visitor only reads what the layout hands it.
    auto& e = const_cast<ElementRecord&>(element);
    format::NamingVisitor<Out> io(out);
    io.Begin();
    io.Long(e.ElemLength, "ElemLength");
    io.Long(e.ElemNodeCount, "ElemNodeCount");
    const auto count = static_cast<std::int32_t>(e.ElemNodes.size());
    io.List(count, e.ElemNodes, "ElemNodes", detail::kCurveRecordBytes, "node count",
            [&](ElementNode& node) {
                ElementNode neighbour;
                detail::CurveRecord(io, neighbour, node);
                detail::CurveRecord(io, node, neighbour);
            });
    io.End();
}

}  // namespace railkit::element
