// The analysis of a whole track or element: its frames, its segments' speeds.
#include "analysis/ride_analysis.h"

namespace railkit::analysis {

RideAnalysis AnalyzeTrack(const track::TrackRecord& track, const RideSettings& settings) {
    RideSettings s = settings;
    // A constant speed makes the estimate, and so its start speed, unnecessary; a start speed set
    // by the caller wins over the station's.
    if (!s.ConstantSpeed && !s.StartSpeed) s.StartSpeed = DefaultStartSpeed(track);
    geometry::FrameOptions options;
    // The negated sense of this test also sends a NaN step to 0.1 m.
    options.Step = s.Step > 0 ? s.Step : 0.1;
    const std::vector<geometry::Frame> frames = geometry::SampleTrackFrames(track, options);
    const std::vector<SegmentRule> rules = TrackSegmentRules(track);
    return AnalyzeFrames(frames, rules, track.CompleteCircuit, s);
}

RideAnalysis AnalyzeElement(const element::ElementRecord& element, const RideSettings& settings) {
    geometry::FrameOptions options;
    options.Step = settings.Step > 0 ? settings.Step : 0.1;
    const std::vector<geometry::Frame> frames = geometry::SampleElementFrames(element, options);
    // With no rules every frame counts as free, and an element is never treated as a circuit.
    return AnalyzeFrames(frames, {}, false, settings);
}

}  // namespace railkit::analysis
