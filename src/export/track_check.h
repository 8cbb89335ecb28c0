// The track check: findings about a track or element that the simulator or NoLimits 2 may
// choke on, each with a severity, a sentence and where it is.
#pragma once

#include <string>
#include <vector>

#include "element/element_record.h"
#include "track/track_record.h"

namespace railkit::exports {

enum class Severity { Error, Warning };

enum class FindingKind {
    NotFinite,     // a number that is NaN or infinite
    SegmentCount,  // NodeCount and SegmentCount disagree
    PrefabCount,   // PrefabNodeCount differs from NodeCount
    SegmentType,   // a segment type outside 0 to 4
    ZeroHandle,    // a control handle of zero length
    Kink,          // handles not on one line through their node
    CloseNodes,    // two nodes in a row closer than 1 cm
    RollJump,      // more than half a turn of roll over one segment
    ObjectName,    // a 3DS object name that cannot be stored as a file name
    TightCurve,    // curvature tighter than the smallest radius asked for
};

struct Finding {
    Severity Level = Severity::Warning;
    FindingKind Kind = FindingKind::NotFinite;
    std::string Text;      // one sentence
    int Node = -1;         // the node it is at, or -1
    int Segment = -1;      // the segment (element: curve) it is on, or -1
    double Distance = -1;  // metres along the spine from the first node, or -1
};

struct CheckOptions {
    double MinRadius = 2.0;  // metres; curves tighter than this are reported
};

// Kinks below this angle (degrees) are not reported.
inline constexpr double kKinkDegrees = 0.01;
// Nodes closer than this (metres) are reported.
inline constexpr double kCloseNodes = 0.01;
// Handles shorter than this (metres) count as zero length.
inline constexpr double kZeroHandle = 1e-4;

// Every finding of the track, in the order of the checks and then of the nodes.
std::vector<Finding> CheckTrack(const track::TrackRecord& track, const CheckOptions& options = {});

// Every finding of the element (the checks that apply to an element's curve).
std::vector<Finding> CheckElement(const element::ElementRecord& element,
                                  const CheckOptions& options = {});

// True when any finding is an error.
bool HasError(const std::vector<Finding>& findings);

// "error" or "warning".
const char* SeverityName(Severity level);

// A short name of the kind, for machine-readable output ("not-finite", "kink", ...).
const char* FindingKindName(FindingKind kind);

}  // namespace railkit::exports
