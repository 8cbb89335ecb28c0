// Speed and the forces a rider feels along the track: a point-mass model on the heartline.
//
// Conventions (g units): vertical g is +1 at rest on level track (pressed into the seat) and
// negative under airtime; lateral g is positive when the rider is pushed to the right (towards
// the rider's right-hand side of the car); longitudinal g is positive when the rider is pushed
// back into the seat. Each is the force the car exerts on the rider per unit mass, divided by g,
// along the car's up, left and front axes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "element/element_record.h"
#include "geometry/frames.h"
#include "track/track_record.h"

namespace railkit::analysis {

// What a segment does to the train's speed.
enum class SegmentRole {
    Free,    // the train rolls: gravity, friction and drag
    Driven,  // station, lift, transport: the train moves at the segment's speed
    Brake,   // the speed is held at most at the segment's speed
};

// The role of one segment (or element curve), its speed in m/s and its kind for the graph's
// bands (the track's segment type, 0 for an element's curves).
struct SegmentRule {
    SegmentRole Role = SegmentRole::Free;
    double Speed = 0.0;
    std::int32_t Kind = 0;
};

// The settings of one analysis. Defaults as the command line's.
struct RideSettings {
    // When set, every point is taken at this speed (m/s) and no estimate is made.
    std::optional<double> ConstantSpeed;
    // The speed at distance 0 for the estimate; unset: the first station's speed, else 0.
    std::optional<double> StartSpeed;
    double Friction = 0.03;    // mu: energy lost per metre is g * mu
    double Drag = 2e-5;        // k, 1/m: energy lost per metre is k * v^2
    double Gravity = 9.80665;  // m/s^2
    double Heartline = 1.1;    // metres from the rail along up to where the rider's forces act
    double Step = 0.1;         // metres between points
    // Hot-spot thresholds in g.
    double MaxVertical = 5.0;
    double MinVertical = -1.5;
    double MaxLateral = 1.8;
};

// The figures at one point along the track.
struct RidePoint {
    double Distance = 0;  // metres along the track from the first node (the frames' distance)
    double X = 0, Y = 0, Z = 0;                 // the heartline point, metres
    double SpineX = 0, SpineY = 0, SpineZ = 0;  // the rail's point (the frame's), metres
    double Speed = 0;                           // m/s
    double Vertical = 0;                        // g
    double Lateral = 0;                         // g
    double Longitudinal = 0;                    // g
    double RollDeg = 0;                         // the track's banking, degrees
    double PitchDeg = 0;       // the climb of the direction of travel, degrees (+ up)
    double Radius = 0;         // radius of curvature of the heartline, metres; infinity if straight
    std::int32_t Segment = 0;  // the segment or curve of the point
    std::int32_t Kind = 0;     // that segment's kind (SegmentRule::Kind)
};

enum class HotSpotKind {
    HighVertical,  // vertical g above MaxVertical
    LowVertical,   // vertical g below MinVertical
    Lateral,       // lateral g beyond MaxLateral in magnitude
};

// The name of kind as the JSON output writes it: "vertical_high", "vertical_low", "lateral".
const char* HotSpotName(HotSpotKind kind);

// The words that tell of kind before its threshold in the texts and the window's hot-spot list:
// "vertical above", "vertical below", "lateral beyond".
const char* HotSpotWords(HotSpotKind kind);

// One stretch beyond a threshold: from where to where (metres, the crossings interpolated between
// points) and the most extreme value in it (signed; for lateral the one of largest magnitude).
struct HotSpot {
    HotSpotKind Kind = HotSpotKind::HighVertical;
    double From = 0;
    double To = 0;
    double Peak = 0;
};

struct RideSummary {
    double Length = 0;              // metres
    double MaxSpeed = 0;            // m/s
    double MaxSpeedAt = 0;          // metres
    double MaxVertical = 0;         // g
    double MinVertical = 0;         // g
    double MaxLateral = 0;          // g, magnitude
    double Airtime = 0;             // seconds with vertical g below 0
    std::vector<HotSpot> HotSpots;  // by their start
    // Where the estimate ran out of energy on a free segment (the train would roll back); the
    // speed is 0 from there until a driven segment.
    std::optional<double> StalledAt;
};

struct RideAnalysis {
    RideSettings Settings;
    bool Estimated = true;  // false at a constant speed
    double StartSpeed = 0;  // m/s, the one the estimate used
    std::vector<RidePoint> Points;
    RideSummary Summary;
};

// The role and speed of each of the track's segments (0 .. SegmentCount - 1 of the vector): a
// station takes its Num6, a lift and a transport their Num1 (driven); a brake its Num1. A speed
// that is negative or not a number leaves the segment free.
std::vector<SegmentRule> TrackSegmentRules(const track::TrackRecord& track);

// The first station's speed, else 0.
double DefaultStartSpeed(const track::TrackRecord& track);

// The analysis along frames (at the step the caller sampled them). rules[f.Segment] gives each
// frame's segment (a frame outside rules is free). closed: the frames run round a circuit (the
// last frame is the first again), so curvature wraps round. Settings outside their sense are
// taken at their nearest sensible value (negative friction, drag or speeds as 0).
RideAnalysis AnalyzeFrames(std::span<const geometry::Frame> frames,
                           std::span<const SegmentRule> rules, bool closed,
                           const RideSettings& settings);

// The analysis built up frame by frame, as a walk along the track hands them over, so that the
// frames need not be kept: the same figures as AnalyzeFrames on the same frames.
class FrameAnalyzer {
  public:
    // The frame's axes, all the model keeps of a frame beside its point.
    struct Axes {
        geometry::Vec3d Front, Left, Up;
    };

    // An analysis of frames still to come, with room for about expected of them. rules, closed
    // and settings as for AnalyzeFrames.
    FrameAnalyzer(std::span<const SegmentRule> rules, bool closed, const RideSettings& settings,
                  std::size_t expected = 0);

    // The next frame in running order.
    void Add(const geometry::Frame& frame);

    // The analysis of every frame added. Call once.
    RideAnalysis Finish();

  private:
    SegmentRule RuleOf(std::int32_t segment) const;

    std::vector<SegmentRule> rules_;
    bool closed_ = false;
    RideAnalysis result_;
    std::vector<Axes> axes_;
};

// The analysis of a track: its frames at settings.Step, its segments' speeds, and the first
// station's speed when no start speed is set.
RideAnalysis AnalyzeTrack(const track::TrackRecord& track, const RideSettings& settings);

// The analysis of an element: its curves are all free; the start speed 0 unless set.
RideAnalysis AnalyzeElement(const element::ElementRecord& element, const RideSettings& settings);

// "speed estimate (point mass; mu 0.03, k 2e-05/m, g 9.80665 m/s^2, heartline 1.1 m, start
// 0 m/s)" or "constant speed 20 m/s (heartline 1.1 m)": how the figures were made, for every
// place that shows them.
std::string DescribeSettings(const RideAnalysis& analysis);

}  // namespace railkit::analysis
