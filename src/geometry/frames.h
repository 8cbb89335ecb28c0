// Banking frames along the track or element curve, sampled by arc length.
#pragma once

#include <functional>
#include <vector>

#include "element/element_record.h"
#include "track/track_record.h"

namespace railkit::geometry {

// A point or direction in double precision, in the simulator's axes (+X east, +Y up, +Z south).
struct Vec3d {
    double X = 0, Y = 0, Z = 0;
};

// The track's frame at one point of the curve.
struct Frame {
    double Distance = 0;    // metres along the spine from the first node
    Vec3d Position;         // metres, simulator axes (+X east, +Y up, +Z south)
    Vec3d Front, Left, Up;  // unit vectors: travel direction, rider's left (= Up x Front), out of
                            // the seat
    double Roll = 0;        // banking in radians at this point: the angle from the level frame
                            // (left horizontal) to this one about Front, in (-pi, pi]; positive
                            // turns Up towards the rider's left (the right rail goes up)
    int Segment = 0;        // index of the segment (track) or curve (element) this point lies on
    bool AtNode = false;    // true where the point is a node
};

struct FrameOptions {
    // Metres between points; every node is always included. A step that is not a positive
    // number gives the default; steps below a millimetre are taken as a millimetre.
    double Step = 0.5;
};

// Called once per frame in running order; return false to stop the walk.
using FrameVisitor = std::function<bool(const Frame&)>;

// Walks the track's spine (every segment, the closing one of a circuit too) and calls visit for
// each point: every node, and the points at Distance = k * Step between them. For a circuit the
// last frame is node 0 again (the same position and vectors as the first, Distance the whole
// length). A track of one node gives that node alone; no nodes give nothing. Returns false when
// visit stopped the walk. Never fails; coordinates that are not numbers give frames that are not
// either.
bool VisitTrackFrames(const track::TrackRecord& track, const FrameOptions& options,
                      const FrameVisitor& visit);

// The same for the element's curves (nodes 0 .. ElemNodeCount, never closed).
bool VisitElementFrames(const element::ElementRecord& element, const FrameOptions& options,
                        const FrameVisitor& visit);

// Every frame of VisitTrackFrames in one list.
std::vector<Frame> SampleTrackFrames(const track::TrackRecord& track,
                                     const FrameOptions& options = {});

// Every frame of VisitElementFrames in one list.
std::vector<Frame> SampleElementFrames(const element::ElementRecord& element,
                                       const FrameOptions& options = {});

// Room for the frames of VisitTrackFrames at options' step, to reserve before a walk: at least
// as many as the walk gives (a curve is never longer than its control polygon), or 0 where that
// would be more than ten million.
std::size_t TrackFrameRoom(const track::TrackRecord& track, const FrameOptions& options = {});

// The length of the track's spine in metres, as the frames measure it (the closing segment of a
// circuit included).
double TrackSpineLength(const track::TrackRecord& track);

// The length of the element's curve in metres, as the frames measure it.
double ElementSpineLength(const element::ElementRecord& element);

}  // namespace railkit::geometry
