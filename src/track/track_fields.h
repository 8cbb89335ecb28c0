// Every field of a track record with its name, in the record's order, from the byte layout: what
// the command line's dump writes.
#pragma once

#include "format/chunk_visitors.h"
#include "track/track_layout.h"
#include "track/track_record.h"

namespace railkit::track {

// Hands every field of track to out (a dump writer, see format::NamingVisitor) as one object:
// the chunks' fields in the order of the record's members, lists of records, and every
// segment's four parameter blocks whatever its type.
template <class Out>
void NameTrackFields(const TrackRecord& track, Out& out) {
    // The naming visitor only reads what the layout hands it.
    auto& t = const_cast<TrackRecord&>(track);
    format::NamingVisitor<Out> io(out);
    io.Begin();
    detail::NlimChunk(io, t);
    detail::TrckChunk(io, t);
    detail::InfoChunk(io, t);
    detail::BezrChunk(io, t);
    detail::SegmChunk(io, t);
    detail::SuppChunk(io, t);
    detail::FundChunk(io, t);
    detail::RascChunk(io, t);
    detail::FrenChunk(io, t);
    detail::TubeChunk(io, t);
    detail::CatwChunk(io, t);
    detail::ScenChunk(io, t);
    detail::ScobChunk(io, t);
    detail::TeraChunk(io, t);
    detail::EnvcChunk(io, t);
    io.End();
}

}  // namespace railkit::track
