#include "common/ansi_text.h"
#include "common/file_io.h"
#include "track/track_io.h"
#include "track/track_layout.h"

namespace railkit::track {
namespace {

using format::ByteCounter;
using format::ByteWriter;
using format::WritingVisitor;

// Writes the tag, then body (the chunk's own fields and its children), then fills in the
// chunk's Length, which counts every byte after the Length field, children included. A Length
// past 32 bits keeps its low 32 (the writer refuses such a track before saving it).
template <class Sink, class Body>
void Chunk(WritingVisitor<Sink>& io, const char* tag, std::int32_t& length, Body&& body) {
    io.w.WriteTag(tag);
    const std::size_t at = io.w.Pos();
    body();
    length = static_cast<std::int32_t>(static_cast<std::int64_t>(io.w.Pos() - at - 4));
    io.w.PatchLong(at, length);
}

// The whole file, chunk inside chunk as it nests, each Length measured as it is written.
template <class Sink>
void TrackChunks(WritingVisitor<Sink>& io, TrackRecord& t) {
    using namespace detail;
    Chunk(io, "NLIM", t.NlimLength, [&] {
        NlimChunk(io, t);
        Chunk(io, "TRCK", t.TrckLength, [&] {
            TrckChunk(io, t);
            Chunk(io, "INFO", t.InfoLength, [&] { InfoChunk(io, t); });
            Chunk(io, "BEZR", t.BezrLength, [&] { BezrChunk(io, t); });
            Chunk(io, "SEGM", t.SegmLength, [&] { SegmChunk(io, t); });
            Chunk(io, "SUPP", t.SuppLength, [&] {
                SuppChunk(io, t);
                Chunk(io, "FUND", t.FundLength, [&] { FundChunk(io, t); });
                Chunk(io, "RASC", t.RascLength, [&] { RascChunk(io, t); });
                Chunk(io, "FREN", t.FrenLength, [&] { FrenChunk(io, t); });
                Chunk(io, "TUBE", t.TubeLength, [&] { TubeChunk(io, t); });
                Chunk(io, "CATW", t.CatwLength, [&] { CatwChunk(io, t); });
            });
        });
        Chunk(io, "SCEN", t.ScenLength, [&] {
            ScenChunk(io, t);
            Chunk(io, "SCOB", t.ScobLength, [&] { ScobChunk(io, t); });
        });
        if (t.HasTerrain) Chunk(io, "TERA", t.TeraLength, [&] { TeraChunk(io, t); });
        Chunk(io, "ENVC", t.EnvcLength, [&] { EnvcChunk(io, t); });
    });
}

}  // namespace

void ComputeTrackLengths(TrackRecord& t) {
    ByteCounter counter;
    WritingVisitor io(counter);
    TrackChunks(io, t);
}

std::vector<std::uint8_t> EncodeTrack(TrackRecord& t) {
    t.NlimChildCount = t.HasTerrain ? 4 : 3;
    t.TrckChildCount = 4;
    t.SuppChildCount = 5;
    t.ScenChildCount = 1;
    t.InfoChildCount = t.BezrChildCount = t.SegmChildCount = 0;
    t.FundChildCount = t.RascChildCount = t.FrenChildCount = t.TubeChildCount = 0;
    t.CatwChildCount = t.ScobChildCount = t.TeraChildCount = t.EnvcChildCount = 0;
    // Counted first, so that the bytes are built in one allocation.
    ByteCounter counter;
    WritingVisitor counting(counter);
    TrackChunks(counting, t);
    ByteWriter writer(counter.Pos());
    WritingVisitor io(writer);
    TrackChunks(io, t);
    return writer.Take();
}

std::string TrackSavePath(const std::string& path) {
    return common::EndsWithNoCase(path, ".nltrack") ? path : path + ".nltrack";
}

common::Status WriteTrackFile(const std::string& path, TrackRecord& track) {
    if (path.empty()) return common::Status::Failure("No file name was given.");
    const std::vector<std::uint8_t> bytes = EncodeTrack(track);
    if (bytes.size() !=
            static_cast<std::uint64_t>(static_cast<std::uint32_t>(track.NlimLength)) + 8 ||
        track.NlimLength < 0) {
        return common::Status::Failure("The track is too large for the .nltrack format.");
    }
    return common::WriteFileAtomic(TrackSavePath(path), bytes);
}

}  // namespace railkit::track
