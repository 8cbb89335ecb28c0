#include "tools/smoother/node_smoother.h"

#include <cmath>
#include <vector>

#include "tools/track/used_count.h"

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
    double c1, c2, c3;
    return Cosine(Dot(v, u), Length(v) * Length(u), c1) &&
           Cosine(Dot(u, d), Length(d) * Length(u), c2) &&
           Cosine(Dot(v, d), Length(v) * Length(d), c3) && c1 > kAligned && c2 > kAligned &&
           c3 > kAligned;
}

Vector3 Plan(const Vector3& a) { return {a.X, 0.0f, a.Z}; }

struct Candidate {
    Vector3 In;
    Vector3 Out;
};

bool InsideBox(const Vector3& p) {
    return p.X > -220.0f && p.X < 220.0f && p.Y > 0.0f && p.Y < 150.0f && p.Z > -220.0f &&
           p.Z < 220.0f;
}

// point moved onto the plane through origin with normal n (s = n . n, non-zero).
Vector3 Project(const Vector3& point, const Vector3& origin, const Vector3& n, float s) {
    const double t = Dot(n, Sub(point, origin)) / s;
    return {static_cast<float>(point.X - n.X * t), static_cast<float>(point.Y - n.Y * t),
            static_cast<float>(point.Z - n.Z * t)};
}

Vector3 Midpoint(const Vector3& a, const Vector3& b) {
    return {static_cast<float>((static_cast<double>(a.X) + b.X) / 2.0),
            static_cast<float>((static_cast<double>(a.Y) + b.Y) / 2.0),
            static_cast<float>((static_cast<double>(a.Z) + b.Z) / 2.0)};
}

class Smoother {
  public:
    explicit Smoother(std::vector<TrackNode>& nodes, std::size_t count)
        : nodes_(nodes),
          count_(count),
          straightSpace_(count, false),
          straightPlan_(count, false),
          candidates_(count) {}

    void Run() {
        FindStraightCurves();
        for (int pass = 0; pass < kHalfStepPasses; ++pass) {
            for (std::size_t i = 0; i < count_; ++i) candidates_[i] = MakeCandidate(i, true);
            WriteBack();
        }
        // Odd nodes keep the candidates of the last half step.
        for (std::size_t i = 0; i < count_; i += 2) candidates_[i] = MakeCandidate(i, false);
        WriteBack();
        for (std::size_t i = 0; i < count_; ++i) PlaceNode(i);
    }

  private:
    std::size_t Previous(std::size_t i) const { return i == 0 ? count_ - 1 : i - 1; }
    std::size_t Next(std::size_t i) const { return i + 1 == count_ ? 0 : i + 1; }

    void FindStraightCurves() {
        for (std::size_t i = 0; i < count_; ++i) {
            const std::size_t j = Next(i);
            const Vector3 u = Sub(nodes_[i].Pos, nodes_[i].CtrlOut);
            const Vector3 v = Sub(nodes_[j].CtrlIn, nodes_[j].Pos);
            const Vector3 d = Sub(nodes_[i].Pos, nodes_[j].Pos);
            if (Aligned(u, v, d)) {
                straightSpace_[i] = straightSpace_[j] = true;
                straightPlan_[i] = straightPlan_[j] = true;
            }
            if (Aligned(Plan(u), Plan(v), Plan(d))) straightPlan_[i] = straightPlan_[j] = true;
        }
    }

    // The control points of node i moved onto the plane of its neighbours' control points, or
    // halfway there; the current ones for straight nodes and when there is no such plane.
    Candidate MakeCandidate(std::size_t i, bool halfStep) const {
        const TrackNode& node = nodes_[i];
        const Candidate current{node.CtrlIn, node.CtrlOut};
        if (straightPlan_[i] || straightSpace_[i]) return current;
        const Vector3 a = Sub(nodes_[Previous(i)].CtrlOut, node.Pos);
        const Vector3 b = Sub(nodes_[Next(i)].CtrlIn, node.Pos);
        const Vector3 n{
            static_cast<float>(static_cast<double>(a.Y) * b.Z - static_cast<double>(a.Z) * b.Y),
            static_cast<float>(static_cast<double>(a.Z) * b.X - static_cast<double>(a.X) * b.Z),
            static_cast<float>(static_cast<double>(a.X) * b.Y - static_cast<double>(a.Y) * b.X)};
        const auto s = static_cast<float>(Dot(n, n));
        if (s == 0.0f || !std::isfinite(s)) return current;
        const Vector3 in = Project(node.CtrlIn, node.Pos, n, s);
        const Vector3 out = Project(node.CtrlOut, node.Pos, n, s);
        if (!halfStep) return {in, out};
        return {Midpoint(node.CtrlIn, in), Midpoint(node.CtrlOut, out)};
    }

    // A candidate outside the box (or not a number) is not applied in this pass.
    void WriteBack() {
        for (std::size_t i = 0; i < count_; ++i) {
            if (InsideBox(candidates_[i].In) && InsideBox(candidates_[i].Out)) {
                nodes_[i].CtrlIn = candidates_[i].In;
                nodes_[i].CtrlOut = candidates_[i].Out;
            }
        }
    }

    bool Placeable(std::size_t i) const {
        if (!straightPlan_[i] && !straightSpace_[i]) return true;
        return straightPlan_[i] && straightPlan_[Previous(i)] && straightPlan_[Next(i)] &&
               !straightSpace_[i];
    }

    // Slides node i along its tangent segment to where both sides have the same curvature.
    void PlaceNode(std::size_t i) {
        TrackNode& node = nodes_[i];
        node.Flag3 = false;
        if (!Placeable(i)) return;
        const Vector3 w = Sub(node.CtrlOut, node.CtrlIn);
        const Vector3 e = Sub(node.CtrlIn, nodes_[Previous(i)].CtrlOut);
        const Vector3 f = Sub(node.CtrlOut, nodes_[Next(i)].CtrlIn);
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
        const Vector3 placed{static_cast<float>(node.CtrlIn.X + static_cast<double>(k) * w.X),
                             static_cast<float>(node.CtrlIn.Y + static_cast<double>(k) * w.Y),
                             static_cast<float>(node.CtrlIn.Z + static_cast<double>(k) * w.Z)};
        if (std::isfinite(placed.X) && std::isfinite(placed.Y) && std::isfinite(placed.Z))
            node.Pos = placed;
    }

    std::vector<TrackNode>& nodes_;
    std::size_t count_;
    std::vector<bool> straightSpace_;
    std::vector<bool> straightPlan_;
    std::vector<Candidate> candidates_;
};

}  // namespace

void SmoothNodes(track::TrackRecord& track) {
    const std::size_t count = UsedCount(track.NodeCount, track.Nodes);
    if (count == 0) return;
    Smoother(track.Nodes, count).Run();
}

}  // namespace railkit::tools
