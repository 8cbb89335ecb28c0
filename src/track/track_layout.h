// The byte layout of every .nltrack chunk, from its Length field to its ChildCount, for the
// reading, the writing and the naming visitor (which the dump uses). Each call names the member it
// visits. Internal to the track reader and writer and to track_fields.h.
#pragma once

#include <cstdint>
#include <limits>

#include "format/chunk_visitors.h"
#include "track/track_record.h"

namespace railkit::track::detail {

// Parameter block sizes by segment type 0..4.
inline constexpr std::int32_t kSegmentBlockSize[5] = {0, 126, 36, 28, 50};

inline bool HasParameterBlock(std::int32_t segType) { return segType >= 0 && segType <= 4; }

template <class IO>
void NlimChunk(IO& io, TrackRecord& t) {
    io.Long(t.NlimLength, "NlimLength");
    if constexpr (IO::kNaming) {
        io.Bytes(t.FileVersion, "FileVersion");
    } else if constexpr (IO::kReading) {
        for (auto& b : t.FileVersion) io.Byte(b);
    } else {
        std::uint8_t version[4] = {1, 3, 0, 0};  // always written as 1.3.0.0
        for (auto& b : version) io.Byte(b);
    }
    io.Reserved(16);
    io.Long(t.NlimChildCount, "NlimChildCount");
}

template <class IO>
void Train(IO& io, TrainRec& train) {
    io.Flag(train.Flag, "Flag");
    io.Reserved(7);
    io.String(train.Text, "Text");
    io.Color(train.Color1, "Color1");
    io.Color(train.Color2, "Color2");
    io.Color(train.Color3, "Color3");
    io.Color(train.Color4, "Color4");
}

template <class IO>
void TrckChunk(IO& io, TrackRecord& t) {
    io.Long(t.TrckLength, "TrckLength");
    io.Long(t.TrackType, "TrackType");
    io.Long(t.TrainCount, "TrainCount");
    io.Long(t.CarsPerTrain, "CarsPerTrain");
    io.List(t.TrainCount, t.Trains, "Trains", 28, "train count",
            [&](TrainRec& r) { Train(io, r); });
    io.Color(t.TrackColor1, "TrackColor1");
    io.Color(t.TrackColor2, "TrackColor2");
    io.Color(t.TrackColor3, "TrackColor3");
    io.Color(t.TrackColor4, "TrackColor4");
    io.Color(t.TrackColor5, "TrackColor5");
    io.Color(t.TrackColor6, "TrackColor6");
    io.Color(t.TrackColor7, "TrackColor7");
    io.Color(t.TrackColor8, "TrackColor8");
    io.Reserved(16);
    io.Long(t.TrckChildCount, "TrckChildCount");
}

template <class IO>
void InfoChunk(IO& io, TrackRecord& t) {
    io.Long(t.InfoLength, "InfoLength");
    io.Reserved(16);
    io.String(t.AuthorComment, "AuthorComment");
    io.Long(t.InfoChildCount, "InfoChildCount");
}

template <class IO>
void Node(IO& io, TrackNode& n) {
    io.Vector(n.Pos, "Pos");
    io.Vector(n.CtrlIn, "CtrlIn");
    io.Vector(n.CtrlOut, "CtrlOut");
    io.Single(n.Roll, "Roll");
    io.Flag(n.Flag1, "Flag1");
    io.Flag(n.Flag3, "Flag3");
    io.Flag(n.Flag2, "Flag2");
    io.Reserved(17);
}

template <class IO>
void BezrChunk(IO& io, TrackRecord& t) {
    io.Long(t.BezrLength, "BezrLength");
    io.Reserved(16);
    io.Long(t.NodeCount, "NodeCount");
    io.List(t.NodeCount, t.Nodes, "Nodes", 60, "node count", [&](TrackNode& n) { Node(io, n); });
    io.Reserved(16);
    io.Long(t.BezrChildCount, "BezrChildCount");
}

template <class IO>
void Station(IO& io, StationBlock& b) {
    io.Single(b.Num1, "Num1");
    io.Single(b.Num2, "Num2");
    io.Single(b.Num3, "Num3");
    io.Single(b.Num4, "Num4");
    io.Byte(b.Byte1, "Byte1");
    io.Byte(b.Byte2, "Byte2");
    io.Flag(b.Flag1, "Flag1");
    io.Byte(b.Byte3, "Byte3");
    io.Single(b.Num5, "Num5");
    io.Reserved(4);
    io.Flag(b.Flag3, "Flag3");
    io.Single(b.Num9, "Num9");
    io.Reserved(4);
    io.Single(b.Num10, "Num10");
    io.Single(b.Num11, "Num11");
    io.Reserved(4);
    io.Flag(b.Flag2, "Flag2");
    io.Single(b.Num6, "Num6");
    io.Single(b.Num7, "Num7");
    io.Single(b.Num8, "Num8");
    io.Reserved(64);
}

template <class IO>
void Lift(IO& io, LiftBlock& b) {
    io.Reserved(3);
    io.Byte(b.Byte1, "Byte1");
    io.Single(b.Num1, "Num1");
    io.Single(b.Num2, "Num2");
    io.Single(b.Num3, "Num3");
    io.Reserved(4);
    io.Flag(b.Flag1, "Flag1");
    io.Flag(b.Flag2, "Flag2");
    io.Reserved(14);
}

template <class IO>
void Transport(IO& io, TransportBlock& b) {
    io.Single(b.Num1, "Num1");
    io.Single(b.Num2, "Num2");
    io.Single(b.Num3, "Num3");
    io.Reserved(3);
    io.Byte(b.Byte1, "Byte1");
    io.Flag(b.Flag1, "Flag1");
    io.Flag(b.Flag2, "Flag2");
    io.Reserved(10);
}

template <class IO>
void Brake(IO& io, BrakeBlock& b) {
    io.Single(b.Num1, "Num1");
    io.Single(b.Num2, "Num2");
    io.Single(b.Num3, "Num3");
    io.Reserved(4);
    io.Single(b.Num7, "Num7");
    io.Flag(b.Flag1, "Flag1");
    io.Flag(b.Flag3, "Flag3");
    io.Single(b.Num4, "Num4");
    io.Single(b.Num5, "Num5");
    io.Single(b.Num6, "Num6");
    io.Flag(b.Flag4, "Flag4");
    io.Flag(b.Flag5, "Flag5");
    io.Flag(b.Flag2, "Flag2");
    io.Reserved(13);
}

template <class IO>
void Segment(IO& io, TrackSegment& s) {
    io.Long(s.SegType, "SegType");
    io.Flag(s.CustomColors, "CustomColors");
    io.Color(s.Color1, "Color1");
    io.Color(s.Color2, "Color2");
    io.Color(s.Color3, "Color3");
    io.Flag(s.Tunnel, "Tunnel");
    io.Reserved(15);
    if constexpr (IO::kNaming) {
        // Every block is named, whatever the type.
        io.Object(s.Station, "Station", [](IO& v, StationBlock& b) { Station(v, b); });
        io.Object(s.Lift, "Lift", [](IO& v, LiftBlock& b) { Lift(v, b); });
        io.Object(s.Transport, "Transport", [](IO& v, TransportBlock& b) { Transport(v, b); });
        io.Object(s.Brake, "Brake", [](IO& v, BrakeBlock& b) { Brake(v, b); });
        return;
    }
    if (!HasParameterBlock(s.SegType)) return;
    // The block size is fixed by the type: skipped on reading, written as the constant.
    std::int32_t blockSize = kSegmentBlockSize[s.SegType];
    if constexpr (IO::kReading) {
        io.Reserved(4);
    } else {
        io.Long(blockSize);
    }
    switch (s.SegType) {
        case kSegStation:
            Station(io, s.Station);
            break;
        case kSegLift:
            Lift(io, s.Lift);
            break;
        case kSegTransport:
            Transport(io, s.Transport);
            break;
        case kSegBrake:
            Brake(io, s.Brake);
            break;
        default:
            break;
    }
}

template <class IO>
void SegmChunk(IO& io, TrackRecord& t) {
    io.Long(t.SegmLength, "SegmLength");
    io.Long(t.SegmentCount, "SegmentCount");
    io.Flag(t.CompleteCircuit, "CompleteCircuit");
    io.Reserved(16);
    io.List(t.SegmentCount, t.Segments, "Segments", 33, "segment count",
            [&](TrackSegment& s) { Segment(io, s); });
    io.Reserved(16);
    io.Long(t.SegmChildCount, "SegmChildCount");
}

template <class IO>
void SuppChunk(IO& io, TrackRecord& t) {
    io.Long(t.SuppLength, "SuppLength");
    io.Reserved(32);
    io.Long(t.SuppChildCount, "SuppChildCount");
}

// The names of a list chunk's fields.
struct ChunkNames {
    const char* Length;
    const char* ChildCount;
    const char* Count;
    const char* Items;
};

// The shape shared by the list chunks: Length, 16 reserved, count, records, 16 reserved,
// ChildCount.
template <class IO, class T, class Fn>
void ListChunk(IO& io, std::int32_t& length, std::int32_t& childCount, std::int32_t& count,
               std::vector<T>& items, const ChunkNames& names, std::int64_t minBytes,
               const char* what, Fn&& record) {
    io.Long(length, names.Length);
    io.Reserved(16);
    io.Long(count, names.Count);
    io.List(count, items, names.Items, minBytes, what, record);
    io.Reserved(16);
    io.Long(childCount, names.ChildCount);
}

template <class IO>
void FundChunk(IO& io, TrackRecord& t) {
    ListChunk(io, t.FundLength, t.FundChildCount, t.FundNodeCount, t.FundNodes,
              {"FundLength", "FundChildCount", "FundNodeCount", "FundNodes"}, 92, "footer count",
              [&](FundNode& f) {
                  io.Flag(f.Flag1, "Flag1");
                  io.Single(f.Num1, "Num1");
                  io.Flag(f.Flag2, "Flag2");
                  io.Single(f.Num2, "Num2");
                  io.Reserved(6);
                  io.Vector(f.Pos, "Pos");
                  io.Reserved(64);
              });
}

template <class IO>
void RascChunk(IO& io, TrackRecord& t) {
    ListChunk(io, t.RascLength, t.RascChildCount, t.PrefabNodeCount, t.PrefabNodes,
              {"RascLength", "RascChildCount", "PrefabNodeCount", "PrefabNodes"}, 4,
              "prefab node count", [&](PrefabNode& p) {
                  io.Long(p.SupportCount, "SupportCount");
                  // The supports exist only when the count is above 0 (the dump names an empty
                  // list).
                  if (p.SupportCount <= 0 && !IO::kNaming) return;
                  io.List(p.SupportCount, p.Supports, "Supports", 24, "support count",
                          [&](PrefabSupport& s) {
                              io.Long(s.SupportType, "SupportType");
                              io.Single(s.Value, "Value");
                              io.Reserved(16);
                          });
              });
}

template <class IO>
void FrenChunk(IO& io, TrackRecord& t) {
    ListChunk(io, t.FrenLength, t.FrenChildCount, t.FreeNodeCount, t.FreeNodes,
              {"FrenLength", "FrenChildCount", "FreeNodeCount", "FreeNodes"}, 28, "free node count",
              [&](Vector3& v) {
                  io.Vector(v);
                  io.Reserved(16);
              });
}

template <class IO>
void TubeChunk(IO& io, TrackRecord& t) {
    ListChunk(io, t.TubeLength, t.TubeChildCount, t.BeamCount, t.Beams,
              {"TubeLength", "TubeChildCount", "BeamCount", "Beams"}, 48, "beam count",
              [&](SupportBeam& b) {
                  io.Long(b.EndA1, "EndA1");
                  io.Long(b.EndA3, "EndA3");
                  io.Long(b.EndA2, "EndA2");
                  io.Reserved(4);
                  io.Long(b.EndB1, "EndB1");
                  io.Long(b.EndB3, "EndB3");
                  io.Long(b.EndB2, "EndB2");
                  io.Reserved(4);
                  io.Long(b.BeamType, "BeamType");
                  io.Long(b.Int1, "Int1");
                  io.Single(b.Num1, "Num1");
                  io.Reserved(4);
              });
}

// Catwalk extra bytes, never negative in what is written or counted.
inline std::int64_t CatwalkExtra(const Catwalk& c) { return c.ExtraSize > 0 ? c.ExtraSize : 0; }

template <class IO>
void CatwChunk(IO& io, TrackRecord& t) {
    ListChunk(io, t.CatwLength, t.CatwChildCount, t.CatwalkCount, t.Catwalks,
              {"CatwLength", "CatwChildCount", "CatwalkCount", "Catwalks"}, 28, "catwalk count",
              [&](Catwalk& c) {
                  io.Long(c.Int1, "Int1");
                  io.Long(c.Int2, "Int2");
                  io.Long(c.Int3, "Int3");
                  io.Long(c.Int4, "Int4");
                  io.Long(c.Int5, "Int5");
                  io.Long(c.Int6, "Int6");
                  io.Long(c.ExtraSize, "ExtraSize");
                  // The extra bytes are not kept: skipped (and checked) on reading, zeros on
                  // writing.
                  io.Reserved(IO::kReading ? std::int64_t{c.ExtraSize} : CatwalkExtra(c));
              });
}

template <class IO>
void ScenChunk(IO& io, TrackRecord& t) {
    ListChunk(io, t.ScenLength, t.ScenChildCount, t.TreeCount, t.Trees,
              {"ScenLength", "ScenChildCount", "TreeCount", "Trees"}, 64, "tree count",
              [&](TreeRec& tree) {
                  io.Vector(tree.Pos, "Pos");
                  io.Long(tree.TreeType, "TreeType");
                  io.Single(tree.Num1, "Num1");
                  io.Reserved(44);
              });
}

template <class IO>
void ScobChunk(IO& io, TrackRecord& t) {
    ListChunk(io, t.ScobLength, t.ScobChildCount, t.ObjectCount, t.Objects,
              {"ScobLength", "ScobChildCount", "ObjectCount", "Objects"}, 88, "object count",
              [&](SceneObject& o) {
                  io.String(o.Text, "Text");
                  io.String(o.FileName, "FileName");
                  io.Single(o.M11, "M11");
                  io.Single(o.M12, "M12");
                  io.Single(o.M13, "M13");
                  io.Single(o.M14, "M14");
                  io.Single(o.M21, "M21");
                  io.Single(o.M22, "M22");
                  io.Single(o.M23, "M23");
                  io.Single(o.M24, "M24");
                  io.Single(o.M31, "M31");
                  io.Single(o.M32, "M32");
                  io.Single(o.M33, "M33");
                  io.Single(o.M34, "M34");
                  io.Single(o.N1, "N1");
                  io.Single(o.N2, "N2");
                  io.Single(o.N3, "N3");
                  io.Reserved(20);
              });
}

template <class IO>
void TeraChunk(IO& io, TrackRecord& t) {
    io.Long(t.TeraLength, "TeraLength");
    io.Long(t.TerrainCols, "TerrainCols");
    io.Long(t.TerrainRows, "TerrainRows");
    io.Single(t.TerrainNum1, "TerrainNum1");
    io.Single(t.TerrainNum2, "TerrainNum2");
    io.String(t.TerrainText1, "TerrainText1");
    io.Single(t.TerrainNum3, "TerrainNum3");
    io.String(t.TerrainText2, "TerrainText2");
    io.Single(t.TerrainNum4, "TerrainNum4");
    io.Flag(t.TerrainFlag, "TerrainFlag");
    io.Reserved(4);
    io.String(t.TerrainText3, "TerrainText3");
    io.Single(t.TerrainNum5, "TerrainNum5");
    io.Byte(t.TerrainByte, "TerrainByte");
    io.Reserved(15);
    const std::int64_t cols = t.TerrainCols;
    const std::int64_t rows = t.TerrainRows;
    if constexpr (IO::kNaming) {
        // Whether the chunk was there, kept beside its fields.
        io.Flag(t.HasTerrain, "HasTerrain");
        io.Columns(t.TerrainHeights, t.TerrainCols, t.TerrainRows, "TerrainHeights");
    } else if constexpr (IO::kReading) {
        if (cols < 0 || rows < 0) {
            io.r.Fail("negative terrain size " + std::to_string(cols) + " x " +
                      std::to_string(rows));
        }
        if (cols != 0 && rows > std::numeric_limits<std::int64_t>::max() / 4 / cols) {
            io.r.Fail("terrain size overflows");
        }
        io.r.RequireRecords(cols * rows, 4, "terrain height count");
        t.TerrainHeights.clear();
        io.r.AppendSingles(t.TerrainHeights, static_cast<std::size_t>(cols * rows));
    } else {
        const auto n = static_cast<std::size_t>(cols > 0 && rows > 0 ? cols * rows : 0);
        const std::size_t have = std::min(n, t.TerrainHeights.size());
        io.w.WriteSingles(t.TerrainHeights.data(), have);
        io.w.WriteZeros(4 * (n - have));  // heights the record lacks are written as 0
    }
    io.Reserved(16);
    io.Long(t.TeraChildCount, "TeraChildCount");
}

template <class IO>
void EnvcChunk(IO& io, TrackRecord& t) {
    io.Long(t.EnvcLength, "EnvcLength");
    io.Reserved(16);
    io.String(t.PreferredEnv, "PreferredEnv");
    io.String(t.EnvText2, "EnvText2");
    io.Reserved(16);
    io.Long(t.EnvcChildCount, "EnvcChildCount");
}

}  // namespace railkit::track::detail
