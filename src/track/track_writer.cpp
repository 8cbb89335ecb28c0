#include "common/ansi_text.h"
#include "common/file_io.h"
#include "track/track_io.h"
#include "track/track_layout.h"

namespace railkit::track {
namespace {

using format::ByteWriter;
using format::WritingVisitor;

// Sums f over records 0 .. count - 1 of items (records the vector lacks count as default ones).
template <class T, class Fn>
std::int64_t SumOver(std::int32_t count, const std::vector<T>& items, Fn&& f) {
    std::int64_t sum = 0;
    const T blank{};
    for (std::int32_t i = 0; i < count; ++i) {
        const auto index = static_cast<std::size_t>(i);
        sum += f(index < items.size() ? items[index] : blank);
    }
    return sum;
}

std::int64_t Len(const std::string& s) { return static_cast<std::int64_t>(s.size()); }

std::int32_t SegmentBytes(const TrackSegment& s) {
    return detail::HasParameterBlock(s.SegType) ? 37 + detail::kSegmentBlockSize[s.SegType] : 33;
}

void WriteChunk(WritingVisitor& io, const char* tag, auto&& body) {
    io.w.WriteTag(tag);
    body();
}

}  // namespace

void ComputeTrackLengths(TrackRecord& t) {
    const std::int64_t envc = 44 + Len(t.PreferredEnv) + Len(t.EnvText2);
    const std::int64_t tera = 81 + Len(t.TerrainText1) + Len(t.TerrainText2) + Len(t.TerrainText3) +
                              4 * std::int64_t{std::max(t.TerrainCols, 0)} * std::max(t.TerrainRows, 0);
    const std::int64_t scob = 40 + SumOver(t.ObjectCount, t.Objects, [](const SceneObject& o) {
                                  return 88 + Len(o.Text) + Len(o.FileName);
                              });
    const std::int64_t scen = 48 + 64 * std::int64_t{std::max(t.TreeCount, 0)} + scob;
    const std::int64_t catw = 40 + SumOver(t.CatwalkCount, t.Catwalks, [](const Catwalk& c) {
                                  return 28 + detail::CatwalkExtra(c);
                              });
    const std::int64_t tube = 40 + 48 * std::int64_t{std::max(t.BeamCount, 0)};
    const std::int64_t fren = 40 + 28 * std::int64_t{std::max(t.FreeNodeCount, 0)};
    const std::int64_t rasc = 40 + SumOver(t.PrefabNodeCount, t.PrefabNodes, [](const PrefabNode& p) {
                                  return 4 + 24 * std::int64_t{std::max(p.SupportCount, 0)};
                              });
    const std::int64_t fund = 40 + 92 * std::int64_t{std::max(t.FundNodeCount, 0)};
    const std::int64_t supp = 76 + fund + rasc + fren + tube + catw;
    const std::int64_t segm = 41 + SumOver(t.SegmentCount, t.Segments, [](const TrackSegment& s) {
                                  return std::int64_t{SegmentBytes(s)};
                              });
    const std::int64_t bezr = 40 + 60 * std::int64_t{std::max(t.NodeCount, 0)};
    const std::int64_t info = 24 + Len(t.AuthorComment);
    const std::int64_t trck = 96 + SumOver(t.TrainCount, t.Trains, [](const TrainRec& r) {
                                  return 28 + Len(r.Text);
                              }) + info + bezr + segm + supp;
    std::int64_t nlim = 48 + trck + scen + envc;
    if (t.HasTerrain) nlim += 8 + tera;

    // Lengths are 32-bit fields; a track too large for them cannot be stored (the writer
    // refuses it before this is used).
    auto narrow = [](std::int64_t v) { return static_cast<std::int32_t>(v); };
    t.EnvcLength = narrow(envc);
    if (t.HasTerrain) t.TeraLength = narrow(tera);
    t.ScobLength = narrow(scob);
    t.ScenLength = narrow(scen);
    t.CatwLength = narrow(catw);
    t.TubeLength = narrow(tube);
    t.FrenLength = narrow(fren);
    t.RascLength = narrow(rasc);
    t.FundLength = narrow(fund);
    t.SuppLength = narrow(supp);
    t.SegmLength = narrow(segm);
    t.BezrLength = narrow(bezr);
    t.InfoLength = narrow(info);
    t.TrckLength = narrow(trck);
    t.NlimLength = narrow(nlim);
}

std::vector<std::uint8_t> EncodeTrack(TrackRecord& t) {
    t.NlimChildCount = t.HasTerrain ? 4 : 3;
    t.TrckChildCount = 4;
    t.SuppChildCount = 5;
    t.ScenChildCount = 1;
    t.InfoChildCount = t.BezrChildCount = t.SegmChildCount = 0;
    t.FundChildCount = t.RascChildCount = t.FrenChildCount = t.TubeChildCount = 0;
    t.CatwChildCount = t.ScobChildCount = t.TeraChildCount = t.EnvcChildCount = 0;
    ComputeTrackLengths(t);

    ByteWriter writer(static_cast<std::size_t>(std::max(t.NlimLength, 0)) + 8);
    WritingVisitor io(writer);
    using namespace detail;
    WriteChunk(io, "NLIM", [&] { NlimChunk(io, t); });
    WriteChunk(io, "TRCK", [&] { TrckChunk(io, t); });
    WriteChunk(io, "INFO", [&] { InfoChunk(io, t); });
    WriteChunk(io, "BEZR", [&] { BezrChunk(io, t); });
    WriteChunk(io, "SEGM", [&] { SegmChunk(io, t); });
    WriteChunk(io, "SUPP", [&] { SuppChunk(io, t); });
    WriteChunk(io, "FUND", [&] { FundChunk(io, t); });
    WriteChunk(io, "RASC", [&] { RascChunk(io, t); });
    WriteChunk(io, "FREN", [&] { FrenChunk(io, t); });
    WriteChunk(io, "TUBE", [&] { TubeChunk(io, t); });
    WriteChunk(io, "CATW", [&] { CatwChunk(io, t); });
    WriteChunk(io, "SCEN", [&] { ScenChunk(io, t); });
    WriteChunk(io, "SCOB", [&] { ScobChunk(io, t); });
    if (t.HasTerrain) WriteChunk(io, "TERA", [&] { TeraChunk(io, t); });
    WriteChunk(io, "ENVC", [&] { EnvcChunk(io, t); });
    return writer.Take();
}

std::string TrackSavePath(const std::string& path) {
    return common::EndsWithNoCase(path, ".nltrack") ? path : path + ".nltrack";
}

SaveResult WriteTrackFile(const std::string& path, TrackRecord& track) {
    SaveResult result{common::Status::Success(), TrackSavePath(path)};
    if (path.empty()) {
        result.Status = common::Status::Failure("No file name was given.");
        return result;
    }
    const std::vector<std::uint8_t> bytes = EncodeTrack(track);
    if (bytes.size() != static_cast<std::uint64_t>(static_cast<std::uint32_t>(track.NlimLength)) + 8 ||
        track.NlimLength < 0) {
        result.Status = common::Status::Failure("The track is too large for the .nltrack format.");
        return result;
    }
    result.Status = common::WriteFileAtomic(result.Path, bytes);
    return result;
}

}  // namespace railkit::track
