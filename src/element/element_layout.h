// The byte layout of an element's curve records, for the reading, the writing and the naming
// visitor (which the dump uses). Internal to the element reader and writer and to
// element_fields.h.
#pragma once

#include <cstdint>

#include "element/element_record.h"

namespace railkit::element::detail {

inline constexpr std::int64_t kCurveRecordBytes = 50;

// One curve record k: CtrlOut of node k - 1, then CtrlIn, Pos, Roll and flags of node k.
template <class IO>
void CurveRecord(IO& io, ElementNode& from, ElementNode& to) {
    io.Vector(from.CtrlOut, "CtrlOut");
    io.Vector(to.CtrlIn, "CtrlIn");
    io.Vector(to.Pos, "Pos");
    io.Single(to.Roll, "Roll");
    io.Flag(to.Flag1, "Flag1");
    io.Flag(to.Flag2, "Flag2");
    io.Bytes(to.RecordExtra);
}

}  // namespace railkit::element::detail
