// Builders of realistic tracks and elements, shared by the sample generator, the tests and the
// benchmarks.
#pragma once

#include <cstdint>

#include "element/element_record.h"
#include "track/track_record.h"

namespace railkit::testing {

// A small closed coaster that holds every chunk and record kind: station, lift, transport and
// brake segments, a tunnel, custom colours, trains, footers, free nodes, prefab supports, beams of
// several kinds, a catwalk, trees, two 3D objects, a 9 x 9 terrain, an environment and a comment.
track::TrackRecord MakeSampleTrack();

// An element of three curves: a short straight, a right-hand quarter turn and a small hill.
element::ElementRecord MakeSampleElement();

struct LargeTrackSize {
    std::int32_t Nodes = 5000;
    std::int32_t Beams = 20000;
    std::int32_t Objects = 1000;
    std::int32_t TerrainSide = 1025;  // 0 for no terrain
};

// A large closed track of the given size, with prefab supports at every node, footers, trees
// and catwalks in proportion.
track::TrackRecord MakeLargeTrack(const LargeTrackSize& size = {});

}  // namespace railkit::testing
