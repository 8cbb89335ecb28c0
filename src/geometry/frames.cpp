#include "geometry/frames.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "common/used_count.h"

namespace railkit::geometry {
namespace {

constexpr double kPi = std::numbers::pi;
// Points between nodes closer than this to a node (metres) are left out: the node stands there.
constexpr double kNodeGap = 1e-6;
// At most this many points between two nodes, so that a damaged file cannot make a walk endless.
constexpr std::int64_t kMaxPointsPerSegment = 10'000'000;
constexpr double kDefaultStep = 0.5;
constexpr double kMinStep = 0.001;

Vec3d operator+(Vec3d a, Vec3d b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
Vec3d operator-(Vec3d a, Vec3d b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
Vec3d operator*(double s, Vec3d a) { return {s * a.X, s * a.Y, s * a.Z}; }
double Dot(Vec3d a, Vec3d b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
Vec3d Cross(Vec3d a, Vec3d b) {
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
double Length(Vec3d a) { return std::sqrt(Dot(a, a)); }

// a scaled to unit length, or nothing useful (false) when it is too short to have a direction.
bool Normalize(Vec3d a, Vec3d& out) {
    const double length = Length(a);
    if (!(length > 1e-12) || !std::isfinite(length)) return false;
    out = (1.0 / length) * a;
    return true;
}

Vec3d FromFloat(const Vector3& v) { return {v.X, v.Y, v.Z}; }

// An angle moved into [-pi, pi].
double WrapAngle(double a) {
    if (!std::isfinite(a)) return a;
    return a - 2.0 * kPi * std::round(a / (2.0 * kPi));
}

// A node of either document, in the terms the walk needs.
struct SpineNode {
    Vec3d Pos, In, Out;
    double Roll = 0;
    bool Continuous = false;
    bool Relative = false;
};

struct Spine {
    std::vector<SpineNode> Nodes;
    bool Closed = false;
    std::size_t SegmentCount() const {
        if (Nodes.size() < 2) return 0;
        return Closed ? Nodes.size() : Nodes.size() - 1;
    }
};

// The four control points of one segment.
struct Cubic {
    Vec3d P0, P1, P2, P3;

    Vec3d At(double t) const {
        const double u = 1.0 - t;
        return (u * u * u) * P0 + (3.0 * u * u * t) * P1 + (3.0 * u * t * t) * P2 +
               (t * t * t) * P3;
    }
    // The derivative at t, divided by 3.
    Vec3d Slope(double t) const {
        const double u = 1.0 - t;
        return (u * u) * (P1 - P0) + (2.0 * u * t) * (P2 - P1) + (t * t) * (P3 - P2);
    }
    bool IsPoint() const {
        Vec3d unused;
        return !Normalize(P1 - P0, unused) && !Normalize(P2 - P0, unused) &&
               !Normalize(P3 - P0, unused);
    }
    // The unit direction of travel at t. Where the derivative vanishes (a zero-length handle at
    // an end) the direction is taken towards the next control point that is not at the same
    // place; a segment that is a single point keeps fallback.
    Vec3d Tangent(double t, Vec3d fallback) const {
        Vec3d f;
        if (Normalize(Slope(t), f)) return f;
        if (t < 0.5) {
            if (Normalize(P1 - P0, f) || Normalize(P2 - P0, f) || Normalize(P3 - P0, f)) return f;
        } else {
            if (Normalize(P3 - P2, f) || Normalize(P3 - P1, f) || Normalize(P3 - P0, f)) return f;
        }
        return fallback;
    }
};

Cubic SegmentCubic(const Spine& spine, std::size_t b) {
    const SpineNode& from = spine.Nodes[b];
    const SpineNode& to = spine.Nodes[(b + 1) % spine.Nodes.size()];
    return {from.Pos, from.Out, to.In, to.Pos};
}

// The level frame's left for front f: horizontal, to the rider's left (Y x f). Where f is
// vertical, level has no meaning and fallback (made perpendicular to f) stands in.
Vec3d LevelLeft(const Vec3d& f, const Vec3d& fallback) {
    Vec3d left;
    const double level = std::sqrt(f.Z * f.Z + f.X * f.X);
    if (level > 1e-9 && std::isfinite(level)) return (1.0 / level) * Vec3d{f.Z, 0.0, -f.X};
    if (Normalize(fallback - Dot(fallback, f) * f, left)) return left;
    if (Normalize(Vec3d{0, 0, -1} - f.Z * f, left)) return left;
    Normalize(Vec3d{1, 0, 0} - f.X * f, left);
    return left;
}

// v carried from front a to front b by the smallest rotation that turns a into b, then made
// perpendicular to b again.
Vec3d Transport(const Vec3d& v, const Vec3d& a, const Vec3d& b) {
    const double c = Dot(a, b);
    Vec3d moved = v;
    if (c > -1.0 + 1e-12) {
        const Vec3d w = Cross(a, b);
        moved = c * v + Cross(w, v) + (Dot(w, v) / (1.0 + c)) * w;
    }
    Vec3d out;
    if (Normalize(moved - Dot(moved, b) * b, out)) return out;
    return LevelLeft(b, v);
}

// The signed angle about axis f that turns unit vector from into unit vector to.
double AngleAbout(const Vec3d& from, const Vec3d& to, const Vec3d& f) {
    return std::atan2(Dot(Cross(from, to), f), Dot(from, to));
}

// The frame with front f whose left is level left turned by roll about f.
void Bank(const Vec3d& f, const Vec3d& levelLeft, double roll, Frame& frame) {
    const Vec3d levelUp = Cross(f, levelLeft);
    const double c = std::cos(roll), s = std::sin(roll);
    frame.Front = f;
    frame.Left = c * levelLeft - s * levelUp;
    frame.Up = c * levelUp + s * levelLeft;
}

// v carried from point a with front fa to point b with front fb without twisting about the
// curve: two reflections, the first in the plane halfway between the points, the second turning
// the reflected front onto fb. Exact on a plane curve, and accurate to the fourth
// power of the step elsewhere, so that steps of a few decimetres carry the frame as well as
// steps of a few millimetres by the smallest rotation. Reflections keep lengths and angles, so
// a unit v perpendicular to fa comes out unit and perpendicular to fb, up to rounding; where the
// points or the fronts coincide, the smallest rotation stands in.
Vec3d Reflect(const Vec3d& v, const Vec3d& a, const Vec3d& fa, const Vec3d& b, const Vec3d& fb) {
    const Vec3d chord = b - a;
    const double c1 = Dot(chord, chord);
    if (!(c1 > 1e-24)) return Transport(v, fa, fb);
    const double k1 = 2.0 / c1;
    const Vec3d vl = v - (k1 * Dot(chord, v)) * chord;
    const Vec3d fl = fa - (k1 * Dot(chord, fa)) * chord;
    const Vec3d turn = fb - fl;
    const double c2 = Dot(turn, turn);
    if (!(c2 > 1e-24)) return Transport(v, fa, fb);
    return vl - (2.0 * Dot(turn, vl) / c2) * turn;
}

// Reflect, made exactly perpendicular to fb and unit again, for a frame carried on step by step.
Vec3d ReflectOn(const Vec3d& v, const Vec3d& a, const Vec3d& fa, const Vec3d& b, const Vec3d& fb) {
    const Vec3d moved = Reflect(v, a, fa, b, fb);
    Vec3d out;
    if (Normalize(moved - Dot(moved, fb) * fb, out)) return out;
    return LevelLeft(fb, v);
}

// The speed of the curve at t: the length of the derivative, metres per unit parameter.
double SpeedAt(const Cubic& c, double t) { return 3.0 * Length(c.Slope(t)); }

// The length of the curve between parameters a and b by the five-point Gauss-Legendre rule,
// for the table's steps.
double ArcLength(const Cubic& c, double a, double b) {
    constexpr double kX[5] = {-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831,
                              0.9061798459386640};
    constexpr double kW[5] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889,
                              0.4786286704993665, 0.2369268850561891};
    const double half = 0.5 * (b - a), mid = 0.5 * (a + b);
    double sum = 0;
    for (int i = 0; i < 5; ++i) sum += kW[i] * SpeedAt(c, mid + half * kX[i]);
    return half * sum;
}

// The same by the three-point rule, for a part of one step: on a few decimetres of a cubic the
// rule is still far below a micrometre off.
double ShortArcLength(const Cubic& c, double a, double b) {
    constexpr double kX = 0.7745966692414834;  // sqrt(3 / 5)
    const double half = 0.5 * (b - a), mid = 0.5 * (a + b);
    return half * ((5.0 / 9.0) * (SpeedAt(c, mid - half * kX) + SpeedAt(c, mid + half * kX)) +
                   (8.0 / 9.0) * SpeedAt(c, mid));
}

// The arc-length table of one segment: points at parameter steps with the length up to each,
// the speed there, the point itself, its front, and the level left of the start carried along
// the curve without twisting.
struct SegmentTable {
    std::vector<double> T, Run, Speed;
    std::vector<Vec3d> Point, Front, Carried;
    // Per step j (from point j to j + 1): 1 / its length, and the slopes of the parameter
    // against length at its ends times its length (0 where a speed vanishes: no Hermite guess).
    std::vector<double> InverseSpan, Slope0, Slope1;
    double Length() const { return Run.back(); }
};

// The table's steps: at most a metre of control polygon each, and on a segment that bends
// or whose parameter runs unevenly, finer ones.
constexpr double kTableSpacing = 1.0;
// A segment whose handles and middle leg differ in length by more than this factor has an
// uneven parameter speed: its steps are at most 25 cm.
constexpr double kEvenLegs = 2.0;
constexpr double kUnevenSpacing = 0.25;
// The front turns by about this many radians at most over one step (the control polygon's
// turning stands for the curve's).
constexpr double kTableTurn = 0.04;
constexpr int kTableMin = 4;
constexpr int kTableMax = 20000;

// The angle between two legs of the control polygon, 0 where either has no length.
double LegTurn(const Vec3d& a, const Vec3d& b) {
    const double la = Length(a), lb = Length(b);
    if (!(la > 1e-12) || !(lb > 1e-12)) return 0.0;
    return std::acos(std::clamp(Dot(a, b) / (la * lb), -1.0, 1.0));
}

// The number of parameter steps of a segment's table.
int TableSteps(const Cubic& c) {
    const Vec3d l0 = c.P1 - c.P0, l1 = c.P2 - c.P1, l2 = c.P3 - c.P2;
    const double a = Length(l0), b = Length(l1), e = Length(l2);
    const double polygon = a + b + e;
    if (!std::isfinite(polygon) || !(polygon > 0)) return 1;
    const double shortest = std::min({a, b, e}), longest = std::max({a, b, e});
    const bool even = shortest * kEvenLegs >= longest;
    const double bySpacing = polygon / (even ? kTableSpacing : kUnevenSpacing);
    const double byTurn = (LegTurn(l0, l1) + LegTurn(l1, l2)) / kTableTurn;
    return static_cast<int>(
        std::clamp(std::ceil(std::max(bySpacing, byTurn)), double{kTableMin}, double{kTableMax}));
}

void BuildTable(const Cubic& c, Vec3d startFront, Vec3d startLeft, SegmentTable& table) {
    const int n = TableSteps(c);
    const auto size = static_cast<std::size_t>(n) + 1;
    table.T.resize(size);
    table.Run.resize(size);
    table.Speed.resize(size);
    table.Point.resize(size);
    table.Front.resize(size);
    table.Carried.resize(size);
    table.InverseSpan.resize(size - 1);
    table.Slope0.resize(size - 1);
    table.Slope1.resize(size - 1);
    table.T[0] = 0;
    table.Run[0] = 0;
    table.Speed[0] = SpeedAt(c, 0.0);
    table.Point[0] = c.P0;
    table.Front[0] = startFront;
    table.Carried[0] = startLeft;
    for (int j = 1; j <= n; ++j) {
        const auto i = static_cast<std::size_t>(j);
        const double t = j == n ? 1.0 : static_cast<double>(j) / n;
        table.T[i] = t;
        table.Run[i] = table.Run[i - 1] + ArcLength(c, table.T[i - 1], t);
        table.Speed[i] = SpeedAt(c, t);
        table.Point[i] = j == n ? c.P3 : c.At(t);
        table.Front[i] = c.Tangent(t, table.Front[i - 1]);
        table.Carried[i] = ReflectOn(table.Carried[i - 1], table.Point[i - 1], table.Front[i - 1],
                                     table.Point[i], table.Front[i]);
        const double span = table.Run[i] - table.Run[i - 1];
        const double v0 = table.Speed[i - 1], v1 = table.Speed[i];
        const bool hermite = span > 0 && v0 > 1e-9 && v1 > 1e-9;
        table.InverseSpan[i - 1] = span > 0 ? 1.0 / span : 0.0;
        table.Slope0[i - 1] = hermite ? span / v0 : 0.0;
        table.Slope1[i - 1] = hermite ? span / v1 : 0.0;
    }
}

// The parameter at `local` metres from the segment's start, within step j of its table:
// a cubic guess from the lengths and speeds at the step's ends, then Newton's method on the
// measured length, kept inside the step.
double ParameterAt(const Cubic& c, const SegmentTable& table, std::size_t j, double local) {
    const double t0 = table.T[j], t1 = table.T[j + 1];
    const double s0 = table.Run[j];
    if (!(table.InverseSpan[j] > 0)) return t0;
    const double x = std::clamp((local - s0) * table.InverseSpan[j], 0.0, 1.0);
    double t = t0 + x * (t1 - t0);
    if (table.Slope0[j] > 0) {
        // Hermite interpolation of t against length, its slopes 1 / speed.
        const double x2 = x * x, x3 = x2 * x;
        const double guess = (2 * x3 - 3 * x2 + 1) * t0 + (x3 - 2 * x2 + x) * table.Slope0[j] +
                             (3 * x2 - 2 * x3) * t1 + (x3 - x2) * table.Slope1[j];
        if (guess >= t0 && guess <= t1) t = guess;
    }
    double lo = t0, hi = t1;
    for (int iteration = 0; iteration < 60; ++iteration) {
        const double error = s0 + ShortArcLength(c, t0, t) - local;
        // A nanometre off is as good as exact (the guess usually is, on a smooth segment).
        if (std::abs(error) <= 1e-9 || !std::isfinite(error)) return t;
        if (error > 0) {
            hi = t;
        } else {
            lo = t;
        }
        const double speed = SpeedAt(c, t);
        const double newton = speed > 0 ? t - error / speed : t;
        // Close enough for one last step: its error is about the square of this one's.
        if (std::abs(error) <= 1e-6) return std::clamp(newton, t0, t1);
        t = newton > lo && newton < hi ? newton : 0.5 * (lo + hi);
    }
    return t;
}

// What the first pass learns of each segment.
struct SegmentPlan {
    double Start = 0;   // distance of its first node
    double Length = 0;  // metres
    double Twist = 0;   // the banking, against the level frame at its end, of the frame carried
                        // without twisting from the level frame at its start
    double StartRoll = 0, Change = 0;   // banking at its first node; roll change over it
    double StartRate = 0, EndRate = 0;  // roll per unit parameter at its two ends
    Vec3d StartFront, StartLeft;        // level frame at its first node
};

// The roll added to the carried frame over a segment, as a function of the parameter t: the
// integral of a rate that is quadratic in t, starts at s, ends at e and sums to area over the
// segment.
struct RollProfile {
    double C1 = 0, C2 = 0, C3 = 0;  // roll(t) = t * (C1 + t * (C2 + t * C3))

    RollProfile(double s, double e, double area) {
        const double a = 3.0 * s + 3.0 * e - 6.0 * area;
        const double b = 6.0 * area - 4.0 * s - 2.0 * e;
        C1 = s;
        C2 = b / 2.0;
        C3 = a / 3.0;
    }
    double At(double t) const { return t * (C1 + t * (C2 + t * C3)); }
};

class Walker {
  public:
    explicit Walker(Spine spine) : spine_(std::move(spine)) {}

    // The whole first pass: lengths, twists, then the banking at every node and the roll rates.
    void Plan() {
        const std::size_t count = spine_.SegmentCount();
        StartPlan();
        for (std::size_t b = 0; b < count; ++b) PlanShape(b, nullptr);
        for (std::size_t b = 0; b < count; ++b) PlanBanking(b);
        for (std::size_t b = 0; b < count; ++b) PlanRate(b);
        planned_ = true;
    }

    double Total() const { return total_; }

    // Walks the frames. Without Plan beforehand the segments are planned on the way, one ahead
    // of the one walked, so that each segment's table is built once; a circuit whose first node
    // has continuous roll needs the last segment's change before the first, and is planned whole.
    template <class Visit>
    bool Walk(double step, const Visit& visit) {
        const std::size_t count = spine_.SegmentCount();
        if (spine_.Nodes.empty()) return true;
        if (count == 0) {
            Frame frame;
            frame.Position = spine_.Nodes[0].Pos;
            const Vec3d front = InitialFront();
            Bank(front, LevelLeft(front, {0, 0, -1}), spine_.Nodes[0].Roll, frame);
            frame.Roll = WrapAngle(spine_.Nodes[0].Roll);
            frame.AtNode = true;
            return visit(frame);
        }
        if (!planned_ && spine_.Closed && spine_.Nodes[0].Continuous) Plan();
        const bool streaming = !planned_;
        if (streaming) {
            StartPlan();
            PlanShape(0, &tables_[0]);
            PlanBanking(0);
        }
        Frame first;
        for (std::size_t b = 0; b < count; ++b) {
            SegmentTable& table = tables_[b % 2];
            if (streaming) {
                if (b + 1 < count) {
                    PlanShape(b + 1, &tables_[(b + 1) % 2]);
                    PlanBanking(b + 1);
                }
                PlanRate(b);
            } else {
                BuildTable(SegmentCubic(spine_, b), plans_[b].StartFront, plans_[b].StartLeft,
                           table);
            }
            if (!WalkSegment(b, table, step, visit, b == 0 ? &first : nullptr)) return false;
        }

        const SegmentTable& table = tables_[(count - 1) % 2];
        Frame last;
        if (spine_.Closed) {
            last = first;
        } else {
            const Cubic c = SegmentCubic(spine_, count - 1);
            last.Position = c.P3;
            const Vec3d front = table.Front.back();
            const Vec3d left = LevelLeft(front, table.Carried.back());
            Bank(front, left, endRoll_, last);
            last.Roll = WrapAngle(endRoll_);
            last.AtNode = true;
        }
        last.Distance = total_;
        last.Segment = static_cast<int>(count - 1);
        return visit(last);
    }

  private:
    void StartPlan() {
        plans_.assign(spine_.SegmentCount(), SegmentPlan{});
        front_ = InitialFront();
        left_ = LevelLeft(front_, {0, 0, -1});
        start_ = 0;
        total_ = 0;
        roll_ = spine_.Nodes.empty() ? 0.0 : spine_.Nodes[0].Roll;
        endRoll_ = roll_;
    }

    // Segment b's length, start frame and twist, in running order; keeps its table in table
    // when given one.
    void PlanShape(std::size_t b, SegmentTable* table) {
        const Cubic c = SegmentCubic(spine_, b);
        SegmentPlan& plan = plans_[b];
        plan.StartFront = c.Tangent(0.0, front_);
        plan.StartLeft = LevelLeft(plan.StartFront, Transport(left_, front_, plan.StartFront));
        if (!table) table = &scratch_;
        BuildTable(c, plan.StartFront, plan.StartLeft, *table);
        const Vec3d carried = table->Carried.back();
        plan.Start = start_;
        plan.Length = table->Length();
        front_ = table->Front.back();
        left_ = LevelLeft(front_, carried);
        // Measured as banking is (turning up towards the left), so that the carried frame's
        // banking against the level frame at the end is exactly the twist.
        plan.Twist = AngleAbout(carried, left_, front_);
        start_ += plan.Length;
        total_ = start_;
    }

    // Banking at segment b's nodes, in running order after its shape: absolute unless the node
    // asks for relative roll; the change over a segment is what the carried frame must still
    // turn.
    void PlanBanking(std::size_t b) {
        const std::size_t count = spine_.SegmentCount();
        SegmentPlan& plan = plans_[b];
        plan.StartRoll = roll_;
        const std::size_t k = (b + 1) % spine_.Nodes.size();
        const SpineNode& to = spine_.Nodes[k];
        if (spine_.Closed && b + 1 == count) {
            // The circuit ends on node 0 as it began.
            plan.Change = WrapAngle(plans_[0].StartRoll - roll_ - plan.Twist);
            roll_ = plans_[0].StartRoll;
        } else if (to.Relative) {
            plan.Change = to.Roll;
            roll_ = roll_ + plan.Twist + to.Roll;
        } else {
            plan.Change = WrapAngle(to.Roll - roll_ - plan.Twist);
            roll_ = to.Roll;
        }
        endRoll_ = roll_;
    }

    // Roll rate at the end of segment b (once the next segment has its banking): zero, or at a
    // continuous-roll node the length-weighted mean of its two segments' changes.
    void PlanRate(std::size_t b) {
        const std::size_t count = spine_.SegmentCount();
        auto meanRate = [&](std::size_t before, std::size_t after) {
            const double weight = plans_[before].Length + plans_[after].Length;
            if (!(weight > 0)) return 0.0;
            return (plans_[before].Length * plans_[before].Change +
                    plans_[after].Length * plans_[after].Change) /
                   weight;
        };
        const std::size_t k = (b + 1) % spine_.Nodes.size();
        const bool hasNext = spine_.Closed || b + 1 < count;
        const double rate =
            hasNext && spine_.Nodes[k].Continuous ? meanRate(b, (b + 1) % count) : 0.0;
        plans_[b].EndRate = rate;
        if (b + 1 < count)
            plans_[b + 1].StartRate = rate;
        else if (spine_.Closed)
            plans_[0].StartRate = rate;
    }

    // Segment b's node and the points between it and the next node, from its table.
    template <class Visit>
    bool WalkSegment(std::size_t b, const SegmentTable& table, double step, const Visit& visit,
                     Frame* first) {
        const SegmentPlan& plan = plans_[b];
        const Cubic c = SegmentCubic(spine_, b);
        const int segment = static_cast<int>(b);

        Frame node;
        node.Distance = plan.Start;
        node.Position = c.P0;
        Bank(plan.StartFront, plan.StartLeft, plan.StartRoll, node);
        node.Roll = WrapAngle(plan.StartRoll);
        node.Segment = segment;
        node.AtNode = true;
        if (first) *first = node;
        if (!visit(node)) return false;

        const double end = plan.Start + plan.Length;
        if (!(plan.Length > kNodeGap) || !std::isfinite(end)) return true;
        auto k = static_cast<std::int64_t>(std::floor((plan.Start + kNodeGap) / step)) + 1;
        std::size_t j = 0;
        const RollProfile profile(plan.StartRate, plan.EndRate, plan.Change);
        for (std::int64_t emitted = 0; emitted < kMaxPointsPerSegment; ++emitted, ++k) {
            const double distance = static_cast<double>(k) * step;
            if (distance >= end - kNodeGap) break;
            const double local = distance - plan.Start;
            while (j + 2 < table.Run.size() && table.Run[j + 1] <= local) ++j;
            const double t = ParameterAt(c, table, j, local);

            Frame frame;
            frame.Distance = distance;
            frame.Position = c.At(t);
            const Vec3d front = c.Tangent(t, table.Front[j]);
            const Vec3d carried =
                Reflect(table.Carried[j], table.Point[j], table.Front[j], frame.Position, front);
            const double roll = profile.At(t);
            Bank(front, carried, plan.StartRoll + roll, frame);
            // Banking turns left about front the other way round from the right-hand rule.
            frame.Roll = AngleAbout(frame.Left, LevelLeft(front, carried), front);
            frame.Segment = segment;
            if (!visit(frame)) return false;
        }
        return true;
    }

    // The direction of the first segment that is not a single point, so that a track that
    // starts with such a segment still has a front.
    Vec3d InitialFront() const {
        for (std::size_t b = 0; b < spine_.SegmentCount(); ++b) {
            const Cubic c = SegmentCubic(spine_, b);
            if (!c.IsPoint()) return c.Tangent(0.0, {1, 0, 0});
        }
        return {1, 0, 0};
    }

    Spine spine_;
    std::vector<SegmentPlan> plans_;
    SegmentTable tables_[2];
    SegmentTable scratch_;  // the table of a segment planned but not walked
    bool planned_ = false;
    // Where the planning has come to: the end frame and distance of the last segment planned,
    // the banking at its end.
    Vec3d front_, left_;
    double start_ = 0;
    double total_ = 0;
    double roll_ = 0;
    double endRoll_ = 0;
};

Spine TrackSpine(const track::TrackRecord& track) {
    Spine spine;
    const std::size_t count = common::UsedCount(track.NodeCount, track.Nodes);
    spine.Nodes.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const track::TrackNode& n = track.Nodes[i];
        spine.Nodes.push_back({FromFloat(n.Pos), FromFloat(n.CtrlIn), FromFloat(n.CtrlOut), n.Roll,
                               n.Flag1, n.Flag2});
    }
    spine.Closed = track.CompleteCircuit;
    return spine;
}

Spine ElementSpine(const element::ElementRecord& element) {
    Spine spine;
    const std::int64_t count = element.ElemNodeCount;
    const std::size_t used = count < 1 ? 0 : common::UsedCount(count + 1, element.ElemNodes);
    spine.Nodes.reserve(used);
    for (std::size_t i = 0; i < used; ++i) {
        const element::ElementNode& n = element.ElemNodes[i];
        spine.Nodes.push_back({FromFloat(n.Pos), FromFloat(n.CtrlIn), FromFloat(n.CtrlOut), n.Roll,
                               n.Flag1, n.Flag2});
    }
    return spine;
}

double UsableStep(const FrameOptions& options) {
    if (!(options.Step > 0) || !std::isfinite(options.Step)) return kDefaultStep;
    return std::max(options.Step, kMinStep);
}

bool WalkSpine(Spine spine, const FrameOptions& options, const FrameVisitor& visit) {
    Walker walker(std::move(spine));
    return walker.Walk(UsableStep(options), visit);
}

// Room for every frame of the walk along spine at step (see TrackFrameRoom).
std::size_t FrameRoom(const Spine& spine, double step) {
    double polygon = 0;
    for (std::size_t b = 0; b < spine.SegmentCount(); ++b) {
        const Cubic c = SegmentCubic(spine, b);
        polygon += Length(c.P1 - c.P0) + Length(c.P2 - c.P1) + Length(c.P3 - c.P2);
    }
    const double points = polygon / step;
    if (!(points >= 0 && points < 1e7)) return 0;
    return static_cast<std::size_t>(points) + spine.Nodes.size() + 2;
}

std::vector<Frame> Collect(Spine spine, const FrameOptions& options) {
    const double step = UsableStep(options);
    std::vector<Frame> frames;
    frames.reserve(FrameRoom(spine, step));
    Walker walker(std::move(spine));
    walker.Walk(step, [&](const Frame& frame) {
        frames.push_back(frame);
        return true;
    });
    return frames;
}

}  // namespace

bool VisitTrackFrames(const track::TrackRecord& track, const FrameOptions& options,
                      const FrameVisitor& visit) {
    return WalkSpine(TrackSpine(track), options, visit);
}

bool VisitElementFrames(const element::ElementRecord& element, const FrameOptions& options,
                        const FrameVisitor& visit) {
    return WalkSpine(ElementSpine(element), options, visit);
}

std::vector<Frame> SampleTrackFrames(const track::TrackRecord& track, const FrameOptions& options) {
    return Collect(TrackSpine(track), options);
}

std::vector<Frame> SampleElementFrames(const element::ElementRecord& element,
                                       const FrameOptions& options) {
    return Collect(ElementSpine(element), options);
}

std::size_t TrackFrameRoom(const track::TrackRecord& track, const FrameOptions& options) {
    return FrameRoom(TrackSpine(track), UsableStep(options));
}

double TrackSpineLength(const track::TrackRecord& track) {
    Walker walker(TrackSpine(track));
    walker.Plan();
    return walker.Total();
}

double ElementSpineLength(const element::ElementRecord& element) {
    Walker walker(ElementSpine(element));
    walker.Plan();
    return walker.Total();
}

}  // namespace railkit::geometry
