#include "tools/smoother/node_smoother.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "common/used_count.h"

namespace railkit::tools {
namespace {

using track::TrackNode;

constexpr double kAligned = 0.998;  // cosine above which directions count as aligned
constexpr int kHalfStepPasses = 20;
constexpr float kMinK = 0.05f;
constexpr float kMaxK = 0.95f;

Vector3 Sub(const Vector3& a, const Vector3& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }

double Dot(const Vector3& a, const Vector3& b) {
    return static_cast<double>(a.X) * b.X + static_cast<double>(a.Y) * b.Y +
           static_cast<double>(a.Z) * b.Z;
}

double Length(const Vector3& a) { return std::sqrt(Dot(a, a)); }

// The cosine dot / lengths, when the lengths are non-zero; with withinOne, only when rounding
// has not pushed it past +-1 either (its sine is then taken).
bool Cosine(double dot, double lengths, double& cosine, bool withinOne = false) {
    if (!(lengths > 0.0) || !std::isfinite(lengths)) return false;
    cosine = dot / lengths;
    return std::isfinite(cosine) && (!withinOne || std::fabs(cosine) <= 1.0);
}

// True when the three directions u, v and d of one curve all point the same way.
bool Aligned(const Vector3& u, const Vector3& v, const Vector3& d) {
    const double lu = Length(u), lv = Length(v);
    double c;
    if (!Cosine(Dot(v, u), lv * lu, c) || !(c > kAligned)) return false;
    const double ld = Length(d);
    return Cosine(Dot(u, d), ld * lu, c) && c > kAligned && Cosine(Dot(v, d), lv * ld, c) &&
           c > kAligned;
}

Vector3 Plan(const Vector3& a) { return {a.X, 0.0f, a.Z}; }

// Equal to the bit, so that a change between 0 and -0 counts.
bool SameBits(const Vector3& a, const Vector3& b) {
    return std::bit_cast<std::uint32_t>(a.X) == std::bit_cast<std::uint32_t>(b.X) &&
           std::bit_cast<std::uint32_t>(a.Y) == std::bit_cast<std::uint32_t>(b.Y) &&
           std::bit_cast<std::uint32_t>(a.Z) == std::bit_cast<std::uint32_t>(b.Z);
}

bool InsideBox(const Vector3& p) {
    return p.X > -220.0f && p.X < 220.0f && p.Y > 0.0f && p.Y < 150.0f && p.Z > -220.0f &&
           p.Z < 220.0f;
}

// The working tables of one run, sized to the track: positions and control points side by side
// so that the passes run through plain arrays, and the two straightness flags.
class Smoother {
  public:
    explicit Smoother(const std::vector<TrackNode>& nodes, std::size_t count)
        : count_(count),
          pos_(count),
          in_(count),
          out_(count),
          nextIn_(count),
          nextOut_(count),
          straightSpace_(count, 0),
          straightPlan_(count, 0) {
        for (std::size_t i = 0; i < count; ++i) {
            pos_[i] = nodes[i].Pos;
            in_[i] = nodes[i].CtrlIn;
            out_[i] = nodes[i].CtrlOut;
        }
    }

    void Run(std::vector<TrackNode>& nodes) {
        FindStraightCurves();
        for (int pass = 0; pass < kHalfStepPasses; ++pass) {
            changed_ = false;
            ForEachNode(
                [this](std::size_t i, std::size_t p, std::size_t n) { Relax(i, p, n, true); });
            std::swap(in_, nextIn_);
            std::swap(out_, nextOut_);
            // A pass that changed nothing leaves the next one the same start, and so the same
            // result: the remaining passes would change nothing either.
            if (!changed_) break;
        }
        // The full projection, for even nodes only; odd nodes keep the result of the last half
        // step, which has been written already.
        nextIn_ = in_;
        nextOut_ = out_;
        ForEachNode([this](std::size_t i, std::size_t p, std::size_t n) {
            if (i % 2 == 0) Relax(i, p, n, false);
        });
        std::swap(in_, nextIn_);
        std::swap(out_, nextOut_);
        ForEachNode([this](std::size_t i, std::size_t p, std::size_t n) { PlaceNode(i, p, n); });
        for (std::size_t i = 0; i < count_; ++i) {
            nodes[i].Pos = pos_[i];
            nodes[i].CtrlIn = in_[i];
            nodes[i].CtrlOut = out_[i];
            nodes[i].Flag3 = false;
        }
    }

  private:
    // Calls f(i, previous, next) for every node, neighbours taken cyclically.
    template <class F>
    void ForEachNode(F&& f) const {
        if (count_ == 1) {
            f(0, 0, 0);
            return;
        }
        f(0, count_ - 1, 1);
        for (std::size_t i = 1; i + 1 < count_; ++i) f(i, i - 1, i + 1);
        f(count_ - 1, count_ - 2, 0);
    }

    void FindStraightCurves() {
        for (std::size_t i = 0; i < count_; ++i) {
            const std::size_t j = i + 1 == count_ ? 0 : i + 1;
            const Vector3 u = Sub(pos_[i], out_[i]);
            const Vector3 v = Sub(in_[j], pos_[j]);
            const Vector3 d = Sub(pos_[i], pos_[j]);
            if (Aligned(u, v, d)) {
                straightSpace_[i] = straightSpace_[j] = 1;
                straightPlan_[i] = straightPlan_[j] = 1;
            }
            if (Aligned(Plan(u), Plan(v), Plan(d))) straightPlan_[i] = straightPlan_[j] = 1;
        }
    }

    // Moves the control points of node i onto the plane through the node spanned by its
    // neighbours' near control points (or, for a half step, halfway there) and writes them to
    // the next tables when both stay inside the box. Straight nodes, and nodes where the
    // neighbours span no plane, keep theirs. Reads only the tables of the current pass.
    void Relax(std::size_t i, std::size_t p, std::size_t n, bool halfStep) {
        const Vector3 in = in_[i];
        const Vector3 out = out_[i];
        Vector3 newIn = in;
        Vector3 newOut = out;
        if (!straightPlan_[i] && !straightSpace_[i]) {
            const Vector3 pos = pos_[i];
            const Vector3 a = Sub(out_[p], pos);
            const Vector3 b = Sub(in_[n], pos);
            const Vector3 normal{a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z,
                                 a.X * b.Y - a.Y * b.X};
            const float s = normal.X * normal.X + normal.Y * normal.Y + normal.Z * normal.Z;
            if (s != 0.0f && std::isfinite(s)) {
                newIn = Project(in, pos, normal, s);
                newOut = Project(out, pos, normal, s);
                if (halfStep) {
                    newIn = Midpoint(in, newIn);
                    newOut = Midpoint(out, newOut);
                }
            }
        }
        // A candidate outside the box (or not a number) is not applied in this pass.
        const bool apply = InsideBox(newIn) && InsideBox(newOut);
        nextIn_[i] = apply ? newIn : in;
        nextOut_[i] = apply ? newOut : out;
        changed_ = changed_ || (apply && (!SameBits(newIn, in) || !SameBits(newOut, out)));
    }

    // point moved onto the plane through origin with normal n (s = n . n, non-zero).
    static Vector3 Project(const Vector3& point, const Vector3& origin, const Vector3& n, float s) {
        const Vector3 q = Sub(point, origin);
        const float t = (n.X * q.X + n.Y * q.Y + n.Z * q.Z) / s;
        return {point.X - n.X * t, point.Y - n.Y * t, point.Z - n.Z * t};
    }

    static Vector3 Midpoint(const Vector3& a, const Vector3& b) {
        return {(a.X + b.X) * 0.5f, (a.Y + b.Y) * 0.5f, (a.Z + b.Z) * 0.5f};
    }

    bool Placeable(std::size_t i, std::size_t p, std::size_t n) const {
        if (!straightPlan_[i] && !straightSpace_[i]) return true;
        return straightPlan_[i] && straightPlan_[p] && straightPlan_[n] && !straightSpace_[i];
    }

    // Slides node i along its tangent segment to where both sides have the same curvature.
    void PlaceNode(std::size_t i, std::size_t p, std::size_t n) {
        if (!Placeable(i, p, n)) return;
        const Vector3 w = Sub(out_[i], in_[i]);
        const Vector3 e = Sub(in_[i], out_[p]);
        const Vector3 f = Sub(out_[i], in_[n]);
        const auto lengthE = static_cast<float>(Length(e));
        const auto lengthF = static_cast<float>(Length(f));
        const double lengthW = Length(w);
        if (lengthF == 0.0f) return;
        const Vector3 minusW{-w.X, -w.Y, -w.Z};
        double cosA, cosB;
        if (!Cosine(Dot(e, w), static_cast<double>(lengthE) * lengthW, cosA, true) ||
            !Cosine(Dot(f, minusW), static_cast<double>(lengthF) * lengthW, cosB, true)) {
            return;
        }
        const double sinA = std::sqrt(1.0 - cosA * cosA);
        const double sinB = std::sqrt(1.0 - cosB * cosB);
        double sigma = 1.0;
        if (sinB != 0.0) {
            const auto r1 = static_cast<float>(static_cast<double>(lengthE) / lengthF);
            const auto r2 = static_cast<float>(sinA / sinB);
            sigma = std::sqrt(static_cast<double>(r2) * r1);
        }
        const auto k = static_cast<float>(1.0 - 1.0 / (sigma + 1.0));
        if (!(k > kMinK && k < kMaxK)) return;
        const Vector3 base = in_[i];
        const Vector3 placed{static_cast<float>(base.X + static_cast<double>(k) * w.X),
                             static_cast<float>(base.Y + static_cast<double>(k) * w.Y),
                             static_cast<float>(base.Z + static_cast<double>(k) * w.Z)};
        if (std::isfinite(placed.X) && std::isfinite(placed.Y) && std::isfinite(placed.Z))
            pos_[i] = placed;
    }

    std::size_t count_;
    bool changed_ = false;  // whether the current pass has changed a control point
    std::vector<Vector3> pos_, in_, out_;
    std::vector<Vector3> nextIn_, nextOut_;
    std::vector<std::uint8_t> straightSpace_;
    std::vector<std::uint8_t> straightPlan_;
};

}  // namespace

void SmoothNodes(track::TrackRecord& track) {
    const std::size_t count = common::UsedCount(track.NodeCount, track.Nodes);
    if (count == 0) return;
    Smoother(track.Nodes, count).Run(track.Nodes);
}

}  // namespace railkit::tools
