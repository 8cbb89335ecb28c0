// The byte layout of every .nltrack chunk, from its Length field to its ChildCount, for both the
// reading and the writing visitor. Internal to the track reader and writer.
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
    io.Long(t.NlimLength);
    if constexpr (IO::kReading) {
        for (auto& b : t.FileVersion) io.Byte(b);
    } else {
        std::uint8_t version[4] = {1, 3, 0, 0};  // always written as 1.3.0.0
        for (auto& b : version) io.Byte(b);
    }
    io.Reserved(16);
    io.Long(t.NlimChildCount);
}

template <class IO>
void Train(IO& io, TrainRec& train) {
    io.Flag(train.Flag);
    io.Reserved(7);
    io.String(train.Text);
    io.Color(train.Color1);
    io.Color(train.Color2);
    io.Color(train.Color3);
    io.Color(train.Color4);
}

template <class IO>
void TrckChunk(IO& io, TrackRecord& t) {
    io.Long(t.TrckLength);
    io.Long(t.TrackType);
    io.Long(t.TrainCount);
    io.Long(t.CarsPerTrain);
    io.List(t.TrainCount, t.Trains, 28, "train count", [&](TrainRec& r) { Train(io, r); });
    for (std::int32_t* c : {&t.TrackColor1, &t.TrackColor2, &t.TrackColor3, &t.TrackColor4,
                            &t.TrackColor5, &t.TrackColor6, &t.TrackColor7, &t.TrackColor8}) {
        io.Color(*c);
    }
    io.Reserved(16);
    io.Long(t.TrckChildCount);
}

template <class IO>
void InfoChunk(IO& io, TrackRecord& t) {
    io.Long(t.InfoLength);
    io.Reserved(16);
    io.String(t.AuthorComment);
    io.Long(t.InfoChildCount);
}

template <class IO>
void Node(IO& io, TrackNode& n) {
    io.Vector(n.Pos);
    io.Vector(n.CtrlIn);
    io.Vector(n.CtrlOut);
    io.Single(n.Roll);
    io.Flag(n.Flag1);
    io.Flag(n.Flag3);
    io.Flag(n.Flag2);
    io.Reserved(17);
}

template <class IO>
void BezrChunk(IO& io, TrackRecord& t) {
    io.Long(t.BezrLength);
    io.Reserved(16);
    io.Long(t.NodeCount);
    io.List(t.NodeCount, t.Nodes, 60, "node count", [&](TrackNode& n) { Node(io, n); });
    io.Reserved(16);
    io.Long(t.BezrChildCount);
}

template <class IO>
void Station(IO& io, StationBlock& b) {
    io.Single(b.Num1);
    io.Single(b.Num2);
    io.Single(b.Num3);
    io.Single(b.Num4);
    io.Byte(b.Byte1);
    io.Byte(b.Byte2);
    io.Flag(b.Flag1);
    io.Byte(b.Byte3);
    io.Single(b.Num5);
    io.Reserved(4);
    io.Flag(b.Flag3);
    io.Single(b.Num9);
    io.Reserved(4);
    io.Single(b.Num10);
    io.Single(b.Num11);
    io.Reserved(4);
    io.Flag(b.Flag2);
    io.Single(b.Num6);
    io.Single(b.Num7);
    io.Single(b.Num8);
    io.Reserved(64);
}

template <class IO>
void Lift(IO& io, LiftBlock& b) {
    io.Reserved(3);
    io.Byte(b.Byte1);
    io.Single(b.Num1);
    io.Single(b.Num2);
    io.Single(b.Num3);
    io.Reserved(4);
    io.Flag(b.Flag1);
    io.Flag(b.Flag2);
    io.Reserved(14);
}

template <class IO>
void Transport(IO& io, TransportBlock& b) {
    io.Single(b.Num1);
    io.Single(b.Num2);
    io.Single(b.Num3);
    io.Reserved(3);
    io.Byte(b.Byte1);
    io.Flag(b.Flag1);
    io.Flag(b.Flag2);
    io.Reserved(10);
}

template <class IO>
void Brake(IO& io, BrakeBlock& b) {
    io.Single(b.Num1);
    io.Single(b.Num2);
    io.Single(b.Num3);
    io.Reserved(4);
    io.Single(b.Num7);
    io.Flag(b.Flag1);
    io.Flag(b.Flag3);
    io.Single(b.Num4);
    io.Single(b.Num5);
    io.Single(b.Num6);
    io.Flag(b.Flag4);
    io.Flag(b.Flag5);
    io.Flag(b.Flag2);
    io.Reserved(13);
}

template <class IO>
void Segment(IO& io, TrackSegment& s) {
    io.Long(s.SegType);
    io.Flag(s.CustomColors);
    io.Color(s.Color1);
    io.Color(s.Color2);
    io.Color(s.Color3);
    io.Flag(s.Tunnel);
    io.Reserved(15);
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
    io.Long(t.SegmLength);
    io.Long(t.SegmentCount);
    io.Flag(t.CompleteCircuit);
    io.Reserved(16);
    io.List(t.SegmentCount, t.Segments, 33, "segment count",
            [&](TrackSegment& s) { Segment(io, s); });
    io.Reserved(16);
    io.Long(t.SegmChildCount);
}

template <class IO>
void SuppChunk(IO& io, TrackRecord& t) {
    io.Long(t.SuppLength);
    io.Reserved(32);
    io.Long(t.SuppChildCount);
}

// The shape shared by the list chunks: Length, 16 reserved, count, records, 16 reserved,
// ChildCount.
template <class IO, class T, class Fn>
void ListChunk(IO& io, std::int32_t& length, std::int32_t& childCount, std::int32_t& count,
               std::vector<T>& items, std::int64_t minBytes, const char* what, Fn&& record) {
    io.Long(length);
    io.Reserved(16);
    io.Long(count);
    io.List(count, items, minBytes, what, record);
    io.Reserved(16);
    io.Long(childCount);
}

template <class IO>
void FundChunk(IO& io, TrackRecord& t) {
    ListChunk(io, t.FundLength, t.FundChildCount, t.FundNodeCount, t.FundNodes, 92, "footer count",
              [&](FundNode& f) {
                  io.Flag(f.Flag1);
                  io.Single(f.Num1);
                  io.Flag(f.Flag2);
                  io.Single(f.Num2);
                  io.Reserved(6);
                  io.Vector(f.Pos);
                  io.Reserved(64);
              });
}

template <class IO>
void RascChunk(IO& io, TrackRecord& t) {
    ListChunk(io, t.RascLength, t.RascChildCount, t.PrefabNodeCount, t.PrefabNodes, 4,
              "prefab node count", [&](PrefabNode& p) {
                  io.Long(p.SupportCount);
                  // The supports exist only when the count is above 0.
                  if (p.SupportCount <= 0) return;
                  io.List(p.SupportCount, p.Supports, 24, "support count", [&](PrefabSupport& s) {
                      io.Long(s.SupportType);
                      io.Single(s.Value);
                      io.Reserved(16);
                  });
              });
}

template <class IO>
void FrenChunk(IO& io, TrackRecord& t) {
    ListChunk(io, t.FrenLength, t.FrenChildCount, t.FreeNodeCount, t.FreeNodes, 28,
              "free node count", [&](Vector3& v) {
                  io.Vector(v);
                  io.Reserved(16);
              });
}

template <class IO>
void TubeChunk(IO& io, TrackRecord& t) {
    ListChunk(io, t.TubeLength, t.TubeChildCount, t.BeamCount, t.Beams, 48, "beam count",
              [&](SupportBeam& b) {
                  io.Long(b.EndA1);
                  io.Long(b.EndA3);
                  io.Long(b.EndA2);
                  io.Reserved(4);
                  io.Long(b.EndB1);
                  io.Long(b.EndB3);
                  io.Long(b.EndB2);
                  io.Reserved(4);
                  io.Long(b.BeamType);
                  io.Long(b.Int1);
                  io.Single(b.Num1);
                  io.Reserved(4);
              });
}

// Catwalk extra bytes, never negative in what is written or counted.
inline std::int64_t CatwalkExtra(const Catwalk& c) { return c.ExtraSize > 0 ? c.ExtraSize : 0; }

template <class IO>
void CatwChunk(IO& io, TrackRecord& t) {
    ListChunk(io, t.CatwLength, t.CatwChildCount, t.CatwalkCount, t.Catwalks, 28, "catwalk count",
              [&](Catwalk& c) {
                  for (std::int32_t* v : {&c.Int1, &c.Int2, &c.Int3, &c.Int4, &c.Int5, &c.Int6}) {
                      io.Long(*v);
                  }
                  io.Long(c.ExtraSize);
                  // The extra bytes are not kept: skipped (and checked) on reading, zeros on
                  // writing.
                  io.Reserved(IO::kReading ? std::int64_t{c.ExtraSize} : CatwalkExtra(c));
              });
}

template <class IO>
void ScenChunk(IO& io, TrackRecord& t) {
    ListChunk(io, t.ScenLength, t.ScenChildCount, t.TreeCount, t.Trees, 64, "tree count",
              [&](TreeRec& tree) {
                  io.Vector(tree.Pos);
                  io.Long(tree.TreeType);
                  io.Single(tree.Num1);
                  io.Reserved(44);
              });
}

template <class IO>
void ScobChunk(IO& io, TrackRecord& t) {
    ListChunk(io, t.ScobLength, t.ScobChildCount, t.ObjectCount, t.Objects, 88, "object count",
              [&](SceneObject& o) {
                  io.String(o.Text);
                  io.String(o.FileName);
                  for (float* v : {&o.M11, &o.M12, &o.M13, &o.M14, &o.M21, &o.M22, &o.M23, &o.M24,
                                   &o.M31, &o.M32, &o.M33, &o.M34, &o.N1, &o.N2, &o.N3}) {
                      io.Single(*v);
                  }
                  io.Reserved(20);
              });
}

template <class IO>
void TeraChunk(IO& io, TrackRecord& t) {
    io.Long(t.TeraLength);
    io.Long(t.TerrainCols);
    io.Long(t.TerrainRows);
    io.Single(t.TerrainNum1);
    io.Single(t.TerrainNum2);
    io.String(t.TerrainText1);
    io.Single(t.TerrainNum3);
    io.String(t.TerrainText2);
    io.Single(t.TerrainNum4);
    io.Flag(t.TerrainFlag);
    io.Reserved(4);
    io.String(t.TerrainText3);
    io.Single(t.TerrainNum5);
    io.Byte(t.TerrainByte);
    io.Reserved(15);
    const std::int64_t cols = t.TerrainCols;
    const std::int64_t rows = t.TerrainRows;
    if constexpr (IO::kReading) {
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
    io.Long(t.TeraChildCount);
}

template <class IO>
void EnvcChunk(IO& io, TrackRecord& t) {
    io.Long(t.EnvcLength);
    io.Reserved(16);
    io.String(t.PreferredEnv);
    io.String(t.EnvText2);
    io.Reserved(16);
    io.Long(t.EnvcChildCount);
}

}  // namespace railkit::track::detail
