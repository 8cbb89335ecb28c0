// The point-mass model along the frames: heartline, curvature, speed, forces, summary.
#include "analysis/ride_analysis.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace railkit::analysis {
namespace {

using geometry::Vec3d;

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegrees = 180.0 / kPi;
// Curvature below this (a radius over 1,000 km) is a straight.
constexpr double kStraight = 1e-6;

Vec3d Plus(const Vec3d& a, const Vec3d& b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
Vec3d Sub(const Vec3d& a, const Vec3d& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
Vec3d Scale(const Vec3d& a, double s) { return {a.X * s, a.Y * s, a.Z * s}; }
double Dot(const Vec3d& a, const Vec3d& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
double Norm(const Vec3d& a) { return std::sqrt(Dot(a, a)); }

// A setting that must not be negative (nor NaN): 0 then.
double NonNegative(double value) { return value > 0 ? value : 0.0; }

// The settings as the model uses them.
RideSettings Sanitized(RideSettings s) {
    s.Friction = NonNegative(s.Friction);
    s.Drag = NonNegative(s.Drag);
    if (!(s.Gravity > 0)) s.Gravity = 9.80665;
    if (!std::isfinite(s.Heartline)) s.Heartline = 0.0;
    if (!(s.Step > 0) || !std::isfinite(s.Step)) s.Step = 0.1;
    if (s.ConstantSpeed) s.ConstantSpeed = NonNegative(*s.ConstantSpeed);
    if (s.StartSpeed) s.StartSpeed = NonNegative(*s.StartSpeed);
    return s;
}

// The kinetic energy per unit mass e = v^2 / 2 after ds metres of free travel that climb dy,
// from e0: de/ds = -2 k e - g (dy/ds + mu), solved exactly over the step for a constant slope,
// so that drag alone gives v = v0 exp(-k s) at any step and k = mu = 0 conserves e + g y.
double FreeStep(double e0, double ds, double dy, const RideSettings& s) {
    const double a = 2.0 * s.Drag * ds;
    double decay, mean;  // exp(-a) and (1 - exp(-a)) / a, which tends to 1 as a does
    if (a < 1e-3) {
        // Their series to a^4: the rest is below 1e-14 of the value (a is 4e-6 at the defaults).
        decay = 1.0 - a * (1.0 - a * (0.5 - a * (1.0 / 6.0 - a / 24.0)));
        mean = 1.0 - a * (0.5 - a * (1.0 / 6.0 - a * (1.0 / 24.0 - a / 120.0)));
    } else {
        decay = std::exp(-a);
        mean = -std::expm1(-a) / a;
    }
    return e0 * decay - s.Gravity * (dy + s.Friction * ds) * mean;
}

// Index arithmetic round the points: open (ends clamp) or closed (the last point is the first,
// so there are n - 1 distinct points and distances wrap by the length).
struct Ring {
    std::span<const RidePoint> Points;
    bool Closed = false;
    double Length = 0;

    std::size_t Distinct() const { return Closed ? Points.size() - 1 : Points.size(); }
};

// The neighbour of point i at least span metres before (dir -1) or after (dir +1): its index
// and distance relative to i, or nothing at an open end.
struct Neighbour {
    std::size_t Index = 0;
    bool Found = false;
};

Neighbour FindNeighbour(const Ring& ring, std::size_t i, int dir, double span) {
    const std::size_t m = ring.Distinct();
    const double si = ring.Points[i].Distance;
    std::size_t q = i;
    double offset = 0;
    // At most once round a circuit; to the end of an open track.
    for (std::size_t steps = 1; steps < m; ++steps) {
        if (dir < 0) {
            if (q == 0) {
                if (!ring.Closed) return {};
                q = m;  // point 0 again at the end, one length earlier
                offset = -ring.Length;
            }
            --q;
        } else {
            ++q;
            if (q >= m) {
                if (!ring.Closed) return {};
                q = 0;
                offset = ring.Length;
            }
        }
        if (std::abs(ring.Points[q].Distance + offset - si) >= span) return {q, true};
    }
    return {};
}

Vec3d Heart(const RidePoint& p) { return {p.X, p.Y, p.Z}; }

// The unit tangent and the curvature vector of the heartline at one point, from its neighbours;
// Known is false where it has not both (the tangent is then the frame's front).
struct Bend {
    bool Known = false;
    Vec3d Tangent, Curvature;
};

Bend BendAt(const Ring& ring, std::span<const FrameAnalyzer::Axes> axes, std::size_t i,
            double span) {
    const std::size_t n = ring.Points.size();
    // The closing point of a circuit is the first again.
    if (ring.Closed && i == n - 1) i = 0;
    Bend bend;
    bend.Tangent = axes[i].Front;
    const Neighbour before = FindNeighbour(ring, i, -1, span);
    const Neighbour after = FindNeighbour(ring, i, +1, span);
    if (!before.Found || !after.Found) return bend;
    const Vec3d here = Heart(ring.Points[i]);
    const Vec3d back = Sub(here, Heart(ring.Points[before.Index]));
    const Vec3d ahead = Sub(Heart(ring.Points[after.Index]), here);
    const double d1 = Norm(back);
    const double d2 = Norm(ahead);
    if (!(d1 > 1e-9) || !(d2 > 1e-9)) return bend;
    const Vec3d chord = Plus(back, ahead);
    const double chordLength = Norm(chord);
    if (chordLength > 1e-9) bend.Tangent = Scale(chord, 1.0 / chordLength);
    // The change of the unit direction over the mean of the two steps: exact on a circle.
    bend.Curvature = Scale(Sub(Scale(ahead, 1.0 / d2), Scale(back, 1.0 / d1)), 2.0 / (d1 + d2));
    bend.Known = true;
    return bend;
}

// The first crossing of value - threshold from one side to the other between two points, as
// a distance interpolated linearly.
double Crossing(double d0, double v0, double d1, double v1, double threshold) {
    const double dv = v1 - v0;
    if (dv == 0) return d0;
    const double t = std::clamp((threshold - v0) / dv, 0.0, 1.0);
    return d0 + (d1 - d0) * t;
}

// Scans the points for stretches where measure(p) > threshold and adds them as hot spots.
template <class Measure, class Signed>
void FindStretches(const std::vector<RidePoint>& points, HotSpotKind kind, double threshold,
                   Measure measure, Signed signedValue, std::vector<HotSpot>& out) {
    bool inside = false;
    HotSpot spot;
    spot.Kind = kind;
    double peakMeasure = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double m = measure(points[i]);
        const bool beyond = m > threshold;
        if (beyond && !inside) {
            inside = true;
            spot.From = i == 0 ? points[i].Distance
                               : Crossing(points[i - 1].Distance, measure(points[i - 1]),
                                          points[i].Distance, m, threshold);
            peakMeasure = m;
            spot.Peak = signedValue(points[i]);
        } else if (beyond && m > peakMeasure) {
            peakMeasure = m;
            spot.Peak = signedValue(points[i]);
        } else if (!beyond && inside) {
            inside = false;
            spot.To = Crossing(points[i - 1].Distance, measure(points[i - 1]), points[i].Distance,
                               m, threshold);
            out.push_back(spot);
        }
    }
    if (inside) {
        spot.To = points.back().Distance;
        out.push_back(spot);
    }
}

RideSummary Summarize(const std::vector<RidePoint>& points, const RideSettings& s) {
    RideSummary sum;
    if (points.empty()) return sum;
    sum.Length = points.back().Distance;
    sum.MaxSpeed = -1;
    sum.MaxVertical = -std::numeric_limits<double>::infinity();
    sum.MinVertical = std::numeric_limits<double>::infinity();
    for (const RidePoint& p : points) {
        if (p.Speed > sum.MaxSpeed) {
            sum.MaxSpeed = p.Speed;
            sum.MaxSpeedAt = p.Distance;
        }
        if (p.Vertical > sum.MaxVertical) sum.MaxVertical = p.Vertical;
        if (p.Vertical < sum.MinVertical) sum.MinVertical = p.Vertical;
        if (std::abs(p.Lateral) > sum.MaxLateral) sum.MaxLateral = std::abs(p.Lateral);
    }
    if (sum.MaxSpeed < 0) sum.MaxSpeed = 0;
    if (!std::isfinite(sum.MaxVertical)) sum.MaxVertical = 0;
    if (!std::isfinite(sum.MinVertical)) sum.MinVertical = 0;

    // Airtime: the time of each step (its length over its mean speed) times the part of it
    // where vertical g, taken linearly between the two points, is below 0.
    for (std::size_t i = 1; i < points.size(); ++i) {
        const RidePoint& a = points[i - 1];
        const RidePoint& b = points[i];
        const double speed = 0.5 * (a.Speed + b.Speed);
        if (!(speed > 0)) continue;
        double below = 0;
        if (a.Vertical < 0 && b.Vertical < 0) {
            below = 1;
        } else if (a.Vertical < 0) {
            below = a.Vertical / (a.Vertical - b.Vertical);
        } else if (b.Vertical < 0) {
            below = b.Vertical / (b.Vertical - a.Vertical);
        }
        if (below <= 0) continue;
        const double ds = std::sqrt((b.X - a.X) * (b.X - a.X) + (b.Y - a.Y) * (b.Y - a.Y) +
                                    (b.Z - a.Z) * (b.Z - a.Z));
        sum.Airtime += below * ds / speed;
    }

    FindStretches(
        points, HotSpotKind::HighVertical, s.MaxVertical,
        [](const RidePoint& p) { return p.Vertical; },
        [](const RidePoint& p) { return p.Vertical; }, sum.HotSpots);
    FindStretches(
        points, HotSpotKind::LowVertical, -s.MinVertical,
        [](const RidePoint& p) { return -p.Vertical; },
        [](const RidePoint& p) { return p.Vertical; }, sum.HotSpots);
    FindStretches(
        points, HotSpotKind::Lateral, s.MaxLateral,
        [](const RidePoint& p) { return std::abs(p.Lateral); },
        [](const RidePoint& p) { return p.Lateral; }, sum.HotSpots);
    std::stable_sort(sum.HotSpots.begin(), sum.HotSpots.end(),
                     [](const HotSpot& a, const HotSpot& b) { return a.From < b.From; });
    return sum;
}

// The shortest form that reads back as value, "." whatever the locale.
std::string Number(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string("nan");
}

}  // namespace

const char* HotSpotName(HotSpotKind kind) {
    switch (kind) {
        case HotSpotKind::HighVertical:
            return "vertical_high";
        case HotSpotKind::LowVertical:
            return "vertical_low";
        case HotSpotKind::Lateral:
            return "lateral";
    }
    return "vertical_high";
}

const char* HotSpotWords(HotSpotKind kind) {
    switch (kind) {
        case HotSpotKind::HighVertical:
            return "vertical above";
        case HotSpotKind::LowVertical:
            return "vertical below";
        case HotSpotKind::Lateral:
            return "lateral beyond";
    }
    return "";
}

std::vector<SegmentRule> TrackSegmentRules(const track::TrackRecord& track) {
    const std::size_t count = std::min<std::size_t>(
        static_cast<std::size_t>(std::max(track.SegmentCount, 0)), track.Segments.size());
    std::vector<SegmentRule> rules(count);
    for (std::size_t i = 0; i < count; ++i) {
        const track::TrackSegment& seg = track.Segments[i];
        SegmentRule& rule = rules[i];
        rule.Kind = seg.SegType;
        double speed = 0;
        switch (seg.SegType) {
            case track::kSegStation:
                rule.Role = SegmentRole::Driven;
                speed = seg.Station.Num6;
                break;
            case track::kSegLift:
                rule.Role = SegmentRole::Driven;
                speed = seg.Lift.Num1;
                break;
            case track::kSegTransport:
                rule.Role = SegmentRole::Driven;
                speed = seg.Transport.Num1;
                break;
            case track::kSegBrake:
                rule.Role = SegmentRole::Brake;
                speed = seg.Brake.Num1;
                break;
            default:
                break;
        }
        if (!(speed >= 0) || !std::isfinite(speed)) {
            rule.Role = SegmentRole::Free;
            speed = 0;
        }
        rule.Speed = speed;
    }
    return rules;
}

double DefaultStartSpeed(const track::TrackRecord& track) {
    for (const SegmentRule& rule : TrackSegmentRules(track)) {
        if (rule.Kind == track::kSegStation && rule.Role == SegmentRole::Driven) return rule.Speed;
    }
    return 0.0;
}

FrameAnalyzer::FrameAnalyzer(std::span<const SegmentRule> rules, bool closed,
                             const RideSettings& settings, std::size_t expected)
    : rules_(rules.begin(), rules.end()), closed_(closed) {
    result_.Settings = Sanitized(settings);
    const RideSettings& s = result_.Settings;
    result_.Estimated = !s.ConstantSpeed.has_value();
    result_.StartSpeed = s.ConstantSpeed ? *s.ConstantSpeed : s.StartSpeed.value_or(0.0);
    result_.Points.reserve(expected);
    axes_.reserve(expected);
}

SegmentRule FrameAnalyzer::RuleOf(std::int32_t segment) const {
    if (segment >= 0 && static_cast<std::size_t>(segment) < rules_.size())
        return rules_[static_cast<std::size_t>(segment)];
    return {};
}

void FrameAnalyzer::Add(const geometry::Frame& f) {
    const double h = result_.Settings.Heartline;
    RidePoint& p = result_.Points.emplace_back();
    p.Distance = f.Distance;
    p.X = f.Position.X + f.Up.X * h;
    p.Y = f.Position.Y + f.Up.Y * h;
    p.Z = f.Position.Z + f.Up.Z * h;
    p.SpineX = f.Position.X;
    p.SpineY = f.Position.Y;
    p.SpineZ = f.Position.Z;
    p.Segment = f.Segment;
    p.Kind = RuleOf(f.Segment).Kind;
    p.RollDeg = f.Roll * kDegrees;
    p.PitchDeg = std::asin(std::clamp(f.Front.Y, -1.0, 1.0)) * kDegrees;
    axes_.push_back({f.Front, f.Left, f.Up});
}

RideAnalysis FrameAnalyzer::Finish() {
    RideAnalysis result = std::move(result_);
    // A copy, which the points written below cannot alias: its values stay in registers.
    const RideSettings s = result.Settings;
    std::vector<RidePoint>& points = result.Points;
    const std::size_t n = points.size();
    if (n == 0) return result;
    const bool closed = closed_ && n >= 3;
    const Ring ring{points, closed, points.back().Distance};
    const std::span<const Axes> axes = axes_;

    // Curvature and tangent of the heartline come from the neighbours at least half a step away
    // (the frames stand closer than a step around nodes). Open ends take the curvature of the
    // nearest point that has both neighbours, as it stands in that point's frame (up, left,
    // front), turned into their own frame.
    const double span = 0.5 * s.Step;
    std::size_t first = 0, last = 0;
    Bend firstBend, lastBend;
    while (first < n && !(firstBend = BendAt(ring, axes, first, span)).Known) ++first;
    if (first < n) {
        last = n - 1;
        while (!(lastBend = BendAt(ring, axes, last, span)).Known) --last;
    }
    auto carried = [&](std::size_t from, const Vec3d& k, std::size_t to) {
        const Axes& a = axes[from];
        const Axes& b = axes[to];
        return Plus(Plus(Scale(b.Up, Dot(k, a.Up)), Scale(b.Left, Dot(k, a.Left))),
                    Scale(b.Front, Dot(k, a.Front)));
    };

    // Speed: constant, or the energy estimate point by point.
    std::vector<bool> rolling(n, false);  // free and moving: the model's deceleration applies
    if (s.ConstantSpeed) {
        for (RidePoint& p : points) p.Speed = *s.ConstantSpeed;
    } else {
        double e = 0;
        bool stalled = false;
        for (std::size_t i = 0; i < n; ++i) {
            const SegmentRule rule = RuleOf(points[i].Segment);
            if (rule.Role == SegmentRole::Driven) {
                e = 0.5 * rule.Speed * rule.Speed;
                stalled = false;
            } else if (i == 0) {
                const double v0 = result.StartSpeed;
                e = 0.5 * v0 * v0;
                rolling[i] = true;
            } else if (!stalled) {
                const Vec3d step = Sub(Heart(points[i]), Heart(points[i - 1]));
                e = FreeStep(e, Norm(step), step.Y, s);
                if (!(e >= 0)) {
                    e = 0;
                    stalled = true;
                    if (!result.Summary.StalledAt) result.Summary.StalledAt = points[i].Distance;
                }
                rolling[i] = !stalled;
            }
            double v = std::sqrt(2.0 * e);
            if (rule.Role == SegmentRole::Brake && v > rule.Speed) {
                v = rule.Speed;
                e = 0.5 * v * v;
                rolling[i] = false;
            }
            points[i].Speed = v;
        }
    }

    const Vec3d up{0, 1, 0};
    for (std::size_t i = 0; i < n; ++i) {
        const Axes& f = axes[i];
        RidePoint& p = points[i];
        Bend bend = BendAt(ring, axes, i, span);
        if (first < n && i < first) bend.Curvature = carried(first, firstBend.Curvature, i);
        if (first < n && i > last) bend.Curvature = carried(last, lastBend.Curvature, i);
        const double v = p.Speed;
        // Acceleration along the path: the model's own on a rolling stretch, 0 where the speed
        // is set.
        double along = 0;
        if (rolling[i] && v > 0) {
            along = -s.Gravity * (bend.Tangent.Y + s.Friction) - s.Drag * v * v;
        }
        const Vec3d acceleration = Plus(Scale(bend.Tangent, along), Scale(bend.Curvature, v * v));
        // The car's push on the rider: the acceleration less gravity's, in g.
        const Vec3d push = Scale(Plus(acceleration, Scale(up, s.Gravity)), 1.0 / s.Gravity);
        p.Vertical = Dot(push, f.Up);
        p.Lateral = Dot(push, f.Left);
        p.Longitudinal = Dot(push, f.Front);
        const double k = Norm(bend.Curvature);
        p.Radius = k > kStraight ? 1.0 / k : std::numeric_limits<double>::infinity();
    }

    const std::optional<double> stall = result.Summary.StalledAt;
    result.Summary = Summarize(points, s);
    result.Summary.StalledAt = stall;
    axes_.clear();
    return result;
}

RideAnalysis AnalyzeFrames(std::span<const geometry::Frame> frames,
                           std::span<const SegmentRule> rules, bool closed,
                           const RideSettings& settings) {
    FrameAnalyzer analyzer(rules, closed, settings, frames.size());
    for (const geometry::Frame& f : frames) analyzer.Add(f);
    return analyzer.Finish();
}

std::string DescribeSettings(const RideAnalysis& a) {
    const RideSettings& s = a.Settings;
    if (!a.Estimated) {
        return "constant speed " + Number(a.StartSpeed) + " m/s (heartline " + Number(s.Heartline) +
               " m)";
    }
    return "speed estimate (point mass; mu " + Number(s.Friction) + ", k " + Number(s.Drag) +
           "/m, g " + Number(s.Gravity) + " m/s^2, heartline " + Number(s.Heartline) +
           " m, start " + Number(a.StartSpeed) + " m/s)";
}

}  // namespace railkit::analysis
