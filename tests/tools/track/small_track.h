// Small hand-built tracks and helpers for the track tool tests.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "track/track_io.h"
#include "track/track_record.h"

namespace railkit::tools::testing {

// A node at pos with control points one metre to the west (in) and east (out).
inline track::TrackNode NodeAt(Vector3 pos, float roll = 0.0f) {
    track::TrackNode n;
    n.Pos = pos;
    n.CtrlIn = {pos.X - 1.0f, pos.Y, pos.Z};
    n.CtrlOut = {pos.X + 1.0f, pos.Y, pos.Z};
    n.Roll = roll;
    return n;
}

// Sets every count from the size of its vector.
inline void SetCounts(track::TrackRecord& t) {
    t.NodeCount = static_cast<std::int32_t>(t.Nodes.size());
    t.SegmentCount = static_cast<std::int32_t>(t.Segments.size());
    t.FreeNodeCount = static_cast<std::int32_t>(t.FreeNodes.size());
    t.FundNodeCount = static_cast<std::int32_t>(t.FundNodes.size());
    t.PrefabNodeCount = static_cast<std::int32_t>(t.PrefabNodes.size());
    t.ObjectCount = static_cast<std::int32_t>(t.Objects.size());
}

// Two nodes, two free nodes and one footer at coordinates that no tool maps onto themselves.
inline track::TrackRecord MakeTwoNodeTrack() {
    track::TrackRecord t;
    t.Nodes = {NodeAt({3.0f, 5.0f, -7.0f}, 0.25f), NodeAt({-12.5f, 8.0f, 21.75f}, -0.5f)};
    t.Nodes[1].Flag1 = true;
    t.Segments.resize(2);
    t.FreeNodes = {{1.5f, 2.0f, -3.25f}, {-4.0f, 0.0f, 6.5f}};
    track::FundNode f;
    f.Pos = {7.0f, 0.0f, -9.5f};
    f.Num1 = 2.0f;
    t.FundNodes = {f};
    SetCounts(t);
    return t;
}

// The coordinates that move, scale, rotate and mirror may change, in a fixed order.
inline std::vector<Vector3*> Coordinates(track::TrackRecord& t, bool withSupports = true) {
    std::vector<Vector3*> points;
    for (auto& n : t.Nodes) {
        points.push_back(&n.Pos);
        points.push_back(&n.CtrlIn);
        points.push_back(&n.CtrlOut);
    }
    if (!withSupports) return points;
    for (auto& p : t.FreeNodes) points.push_back(&p);
    for (auto& f : t.FundNodes) points.push_back(&f.Pos);
    return points;
}

// The file bytes of a track: equal bytes mean equal content.
inline std::vector<std::uint8_t> Bytes(track::TrackRecord t) { return track::EncodeTrack(t); }

// True when before, with its coordinates replaced by those of after, encodes like after: the
// tool changed nothing but coordinates.
inline bool OnlyCoordinatesChanged(track::TrackRecord before, track::TrackRecord after) {
    auto from = Coordinates(after);
    auto to = Coordinates(before);
    if (from.size() != to.size()) return false;
    for (std::size_t i = 0; i < from.size(); ++i) *to[i] = *from[i];
    return Bytes(before) == Bytes(after);
}

// The bit pattern of a float, so that -0 and 0 differ.
inline std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

}  // namespace railkit::tools::testing
