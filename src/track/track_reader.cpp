#include <string_view>

#include "common/ansi_text.h"
#include "common/file_io.h"
#include "track/track_io.h"
#include "track/track_layout.h"

namespace railkit::track {
namespace {

using format::ByteReader;
using format::ReadError;
using format::ReadingVisitor;

// Reads the own fields of the known chunk tag, from its Length to its ChildCount. Returns false
// for a tag this program does not know.
bool ReadKnownChunk(std::string_view tag, ReadingVisitor& io, TrackRecord& t,
                    std::int32_t& childCount) {
    using namespace detail;
    if (tag == "TRCK") {
        TrckChunk(io, t);
        childCount = t.TrckChildCount;
    } else if (tag == "INFO") {
        InfoChunk(io, t);
        childCount = t.InfoChildCount;
    } else if (tag == "BEZR") {
        BezrChunk(io, t);
        childCount = t.BezrChildCount;
    } else if (tag == "SEGM") {
        SegmChunk(io, t);
        childCount = t.SegmChildCount;
    } else if (tag == "SUPP") {
        SuppChunk(io, t);
        childCount = t.SuppChildCount;
    } else if (tag == "FUND") {
        FundChunk(io, t);
        childCount = t.FundChildCount;
    } else if (tag == "RASC") {
        RascChunk(io, t);
        childCount = t.RascChildCount;
    } else if (tag == "FREN") {
        FrenChunk(io, t);
        childCount = t.FrenChildCount;
    } else if (tag == "TUBE") {
        TubeChunk(io, t);
        childCount = t.TubeChildCount;
    } else if (tag == "CATW") {
        CatwChunk(io, t);
        childCount = t.CatwChildCount;
    } else if (tag == "SCEN") {
        ScenChunk(io, t);
        childCount = t.ScenChildCount;
    } else if (tag == "SCOB") {
        ScobChunk(io, t);
        childCount = t.ScobChildCount;
    } else if (tag == "TERA") {
        TeraChunk(io, t);
        childCount = t.TeraChildCount;
        t.HasTerrain = true;
    } else if (tag == "ENVC") {
        EnvcChunk(io, t);
        childCount = t.EnvcChildCount;
    } else {
        return false;
    }
    return true;
}

void Fail(common::Status* error, std::string message) {
    if (error) *error = common::Status::Failure(std::move(message));
}

}  // namespace

bool DecodeTrack(std::span<const std::uint8_t> bytes, TrackRecord& track, common::Status* error) {
    ClearTrack(track);
    ByteReader reader(bytes);
    ReadingVisitor io(reader);
    std::string chunk = "NLIM";
    try {
        if (reader.ReadTag() != "NLIM") {
            reader.Fail("the file does not start with the tag \"NLIM\"");
        }
        detail::NlimChunk(io, track);
        // Chunks still to come in the file's pre-order walk: each chunk read removes itself and
        // announces its children. 64 bits, since every chunk may announce 2^31 - 1 more.
        std::int64_t remaining = track.NlimChildCount;
        while (remaining >= 1) {
            chunk = reader.ReadTag();
            std::int32_t childCount = 0;
            if (ReadKnownChunk(chunk, io, track, childCount)) {
                remaining += childCount;
            } else {
                // An unknown chunk is stepped over whole, nested chunks included: its Length
                // counts every byte after the Length field.
                const std::int32_t length = reader.ReadLong();
                reader.SkipBytes(length);
            }
            // Every chunk takes at least its 8-byte frame, so a damaged count ends at the first
            // read past the end: the loop is bounded by the file size.
            --remaining;
        }
    } catch (const ReadError& e) {
        if (error) *error = common::Status::Failure(e.Message, e.Offset, chunk);
        return false;
    }
    return true;
}

bool ReadTrackFile(const std::string& path, TrackRecord& track, common::Status* error) {
    if (path.empty()) {
        Fail(error, "No file name was given.");
        return false;
    }
    if (!common::PathExists(path)) {
        Fail(error, "The file \"" + path + "\" does not exist.");
        return false;
    }
    if (!common::EndsWithNoCase(path, ".nltrack")) {
        Fail(error, "The file name does not end in \".nltrack\".");
        return false;
    }
    ClearTrack(track);
    common::FileBytes bytes;
    std::string readError;
    if (!bytes.Load(path, &readError, "NLIM")) {
        Fail(error, readError);
        return false;
    }
    return DecodeTrack(bytes.Span(), track, error);
}

}  // namespace railkit::track
