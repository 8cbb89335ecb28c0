// The analysis of a whole track or element: its frames, its segments' speeds.
#include "analysis/ride_analysis.h"

namespace railkit::analysis {

RideAnalysis AnalyzeTrack(const track::TrackRecord& track, const RideSettings& settings) {
    RideSettings s = settings;
    if (!s.ConstantSpeed && !s.StartSpeed) s.StartSpeed = DefaultStartSpeed(track);
    geometry::FrameOptions options;
    options.Step = s.Step > 0 ? s.Step : 0.1;
    // The frames go straight into the analysis, which keeps only what it needs of them.
    FrameAnalyzer analyzer(TrackSegmentRules(track), track.CompleteCircuit, s,
                           geometry::TrackFrameRoom(track, options));
    geometry::VisitTrackFrames(track, options, [&](const geometry::Frame& frame) {
        analyzer.Add(frame);
        return true;
    });
    return analyzer.Finish();
}

RideAnalysis AnalyzeElement(const element::ElementRecord& element, const RideSettings& settings) {
    geometry::FrameOptions options;
    options.Step = settings.Step > 0 ? settings.Step : 0.1;
    const std::vector<geometry::Frame> frames = geometry::SampleElementFrames(element, options);
    // With no rules every frame counts as free, and an element is never treated as a circuit.
    return AnalyzeFrames(frames, {}, false, settings);
}

}  // namespace railkit::analysis
