// Helpers shared by the ride analysis tests: the constants, settings of a constant speed and the
// point nearest a distance.
#pragma once

#include <cmath>

#include "analysis/ride_analysis.h"

namespace railkit::analysis::ride_test {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kG = 9.80665;

// Settings that hold the train at speed V, the heartline HEARTLINE above the rail.
inline RideSettings Constant(double v, double heartline = 0) {
    RideSettings s;
    s.ConstantSpeed = v;
    s.Heartline = heartline;
    return s;
}

// The analysed point nearest DISTANCE along the track.
inline const RidePoint& At(const RideAnalysis& a, double distance) {
    const RidePoint* best = &a.Points.front();
    for (const RidePoint& p : a.Points) {
        if (std::abs(p.Distance - distance) < std::abs(best->Distance - distance)) best = &p;
    }
    return *best;
}

}  // namespace railkit::analysis::ride_test
