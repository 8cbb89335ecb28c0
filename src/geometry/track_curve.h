// The track's centre line sampled into points about half a metre apart in plan view.
#pragma once

#include <cstdint>
#include <vector>

#include "common/vector3.h"
#include "track/track_record.h"

namespace railkit::geometry {

// The sampled centre line of a track. The default value is the curve of an empty track: the one
// point (0, 0, 0) of segment 0.
struct TrackCurve {
    // Points in running order, metres. For a circuit the last point is a copy of the first.
    std::vector<Vector3> CurvePoints{Vector3{}};
    // The segment (index of its start node) each point was sampled from. For a circuit it has no
    // entry for the closing copy, so it is one shorter than CurvePoints; stay below CurvePointLast.
    std::vector<std::int32_t> CurvePointSegment{0};
    // Last valid index of CurvePoints (CurvePoints.size() - 1).
    std::int32_t CurvePointLast = 0;
    // The track's length in metres as TrackCurveLength gives it, measured in the same walk.
    float Length = 0.0f;
};

// Samples every segment of track (the closing one too when CompleteCircuit) at t = 0, 0.01, ...
// (101 values, t = 1 itself never evaluated) and keeps a sample once at least 0.5 m of horizontal
// path has run since the last one kept; the first sample is always kept. Fewer than one node, or
// an open track of one node, gives the empty-track curve. Nodes beyond the vector's size are not
// read. A first sample that is not a number keeps nothing, which also gives the empty-track
// curve. Never fails. The same walk measures Length: each sample is blended once for both.
TrackCurve SampleTrackCurve(const track::TrackRecord& track);

// The length in metres of the chain of Bezier curves from node to node (and back to node 0 when
// CompleteCircuit), each measured as 101 straight pieces at t = 0, 0.01, ... (the first from
// node 0 itself) in double precision and summed in a float rounded after every piece. 0 for
// fewer than two nodes. Only the nodes the vector holds are read.
float TrackCurveLength(const track::TrackRecord& track);

}  // namespace railkit::geometry
