// Random tracks for comparing the curve sampling and the track length with plain reference code:
// open and closed, with steep and vertical stretches, repeated nodes, tiny and long node gaps,
// far-off positions and node counts that disagree with the node vector.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "common/vector3.h"
#include "track/track_record.h"

namespace railkit::testing {

// Uniform floats from the raw engine output, so every standard library gives the same tracks.
class TrackRandom {
  public:
    explicit TrackRandom(std::uint32_t seed) : engine_(seed) {}
    // A value in [lo, hi).
    double Uniform(double lo, double hi) { return lo + (hi - lo) * (engine_() / 4294967296.0); }
    // True with probability p.
    bool Chance(double p) { return Uniform(0, 1) < p; }
    int Int(int lo, int hi) { return lo + static_cast<int>(engine_() % (hi - lo + 1)); }

  private:
    std::mt19937 engine_;
};

// Track number `index` of the random set (the same for the same index).
inline track::TrackRecord MakeRandomTrack(std::uint32_t index) {
    TrackRandom r(0x5eed0000u + index);
    track::TrackRecord t;
    // Node gaps from a centimetre to a hundred metres; positions up to 20 km from the origin.
    const double gap = std::pow(10.0, r.Uniform(-2.0, 2.0));
    const double far = r.Chance(0.3) ? r.Uniform(-20000, 20000) : 0.0;
    const int count = r.Chance(0.05) ? r.Int(0, 2) : r.Int(2, 60);
    double x = far + r.Uniform(-100, 100), y = r.Uniform(-50, 50), z = far + r.Uniform(-100, 100);
    double heading = r.Uniform(0, 6.283185307179586);
    for (int i = 0; i < count; ++i) {
        track::TrackNode n;
        if (i > 0 && r.Chance(0.1)) {
            // A repeated node: a segment of zero length.
            t.Nodes.push_back(t.Nodes.back());
            continue;
        }
        const bool vertical = r.Chance(0.15);
        const bool steep = !vertical && r.Chance(0.2);
        if (i > 0) {
            heading += r.Uniform(-0.8, 0.8);
            const double horizontal = vertical ? 0.0 : steep ? gap * 0.05 : gap;
            x += horizontal * std::cos(heading);
            z += horizontal * std::sin(heading);
            y += vertical || steep ? r.Uniform(-3, 3) * gap : r.Uniform(-0.3, 0.3) * gap;
        }
        n.Pos = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
        if (vertical) {
            // Control points straight above and below: the curve leaves the node upright.
            const float up = static_cast<float>(gap * r.Uniform(0.1, 1.0));
            n.CtrlIn = {n.Pos.X, n.Pos.Y - up, n.Pos.Z};
            n.CtrlOut = {n.Pos.X, n.Pos.Y + up, n.Pos.Z};
        } else if (r.Chance(0.1)) {
            // Control points on the node itself.
            n.CtrlIn = n.CtrlOut = n.Pos;
        } else {
            const double reach = gap * r.Uniform(0.05, 0.6);
            const double c = reach * std::cos(heading), s = reach * std::sin(heading);
            const double wobble = r.Chance(0.2) ? gap : 0.0;
            n.CtrlOut = {static_cast<float>(x + c + r.Uniform(-wobble, wobble)),
                         static_cast<float>(y + r.Uniform(-0.2, 0.2) * gap),
                         static_cast<float>(z + s)};
            n.CtrlIn = {static_cast<float>(x - c),
                        static_cast<float>(y - r.Uniform(-0.2, 0.2) * gap),
                        static_cast<float>(z - s + r.Uniform(-wobble, wobble))};
        }
        t.Nodes.push_back(n);
    }
    t.NodeCount = static_cast<std::int32_t>(t.Nodes.size());
    // Now and then a count that disagrees with the vector, in either direction.
    if (r.Chance(0.05)) t.NodeCount += r.Int(1, 3);
    if (r.Chance(0.05) && t.NodeCount > 2) t.NodeCount -= r.Int(1, 2);
    t.CompleteCircuit = r.Chance(0.5);
    // A few tracks with an infinite or undefined coordinate somewhere.
    if (!t.Nodes.empty() && r.Chance(0.04)) {
        track::TrackNode& n = t.Nodes[static_cast<std::size_t>(r.Int(0, count - 1))];
        const float bad = r.Chance(0.5) ? INFINITY : NAN;
        (r.Chance(0.5) ? n.CtrlOut.X : n.Pos.Z) = bad;
    }
    return t;
}

// The Bezier point straight from its formula: with u = 1 - t, each coordinate is
// 3*t*u^2*P1 + u^3*P0 + 3*t^2*u*P2 + t^3*P3 in double, left to right, stored as a float.
inline Vector3 ReferenceBezierPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                    const Vector3& p3, float t) {
    const double td = t;
    const double u = 1.0 - td;
    auto blend = [&](double a0, double a1, double a2, double a3) {
        return static_cast<float>(3.0 * td * std::pow(u, 2.0) * a1 + std::pow(u, 3.0) * a0 +
                                  3.0 * std::pow(td, 2.0) * u * a2 + std::pow(td, 3.0) * a3);
    };
    return {blend(p0.X, p1.X, p2.X, p3.X), blend(p0.Y, p1.Y, p2.Y, p3.Y),
            blend(p0.Z, p1.Z, p2.Z, p3.Z)};
}

// How many random tracks the comparisons run.
constexpr std::uint32_t kRandomTrackCount = 400;

}  // namespace railkit::testing
