#include "export/track_check.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <numbers>

#include "common/used_count.h"
#include "geometry/frames.h"

namespace railkit::exports {
namespace {

constexpr double kPi = std::numbers::pi;
// Curvature is measured between frames this far apart (metres).
constexpr double kCurvatureStep = 0.1;

std::string FixedDecimal(double value, int decimals) {
    char text[400];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return std::string(text, result.ptr);
}

struct Node {
    geometry::Vec3d Pos, In, Out;
    double Roll = 0;
    bool Relative = false;
};

geometry::Vec3d D(const Vector3& v) { return {v.X, v.Y, v.Z}; }
geometry::Vec3d Minus(geometry::Vec3d a, geometry::Vec3d b) {
    return {a.X - b.X, a.Y - b.Y, a.Z - b.Z};
}
double Length(geometry::Vec3d a) { return std::sqrt(a.X * a.X + a.Y * a.Y + a.Z * a.Z); }
double Dot(geometry::Vec3d a, geometry::Vec3d b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
bool FinitePoint(const Vector3& v) {
    return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}

class Checker {
  public:
    Checker(std::vector<Node> nodes, bool closed, const char* segmentWord)
        : nodes_(std::move(nodes)), closed_(closed), segmentWord_(segmentWord) {}

    std::vector<Finding>& Findings() { return findings_; }

    void Add(Severity level, FindingKind kind, std::string text, int node = -1, int segment = -1) {
        Finding f;
        f.Level = level;
        f.Kind = kind;
        f.Text = std::move(text);
        f.Node = node;
        f.Segment = segment;
        if (node >= 0 && static_cast<std::size_t>(node) < nodeDistances_.size()) {
            f.Distance = nodeDistances_[static_cast<std::size_t>(node)];
        }
        findings_.push_back(std::move(f));
    }

    std::size_t SegmentCount() const {
        if (nodes_.size() < 2) return 0;
        return closed_ ? nodes_.size() : nodes_.size() - 1;
    }

    // The geometric checks, on a curve whose numbers are all finite.
    void Geometry(const std::function<bool(const geometry::FrameOptions&,
                                           const geometry::FrameVisitor&)>& walk,
                  double minRadius) {
        nodeDistances_.assign(nodes_.size(), -1.0);
        std::size_t seen = 0;
        walk({.Step = 100.0}, [&](const geometry::Frame& f) {
            if (f.AtNode && seen < nodes_.size()) nodeDistances_[seen++] = f.Distance;
            return true;
        });
        const std::size_t segments = SegmentCount();
        const std::size_t n = nodes_.size();

        for (std::size_t b = 0; b < segments; ++b) {
            const Node& from = nodes_[b];
            const Node& to = nodes_[(b + 1) % n];
            const int i = static_cast<int>(b), k = static_cast<int>((b + 1) % n);
            if (Length(Minus(from.Out, from.Pos)) < kZeroHandle) {
                Add(Severity::Warning, FindingKind::ZeroHandle,
                    "Node " + std::to_string(i) + ": the outgoing control handle has zero length.",
                    i, i);
            }
            if (Length(Minus(to.In, to.Pos)) < kZeroHandle) {
                Add(Severity::Warning, FindingKind::ZeroHandle,
                    "Node " + std::to_string(k) + ": the incoming control handle has zero length.",
                    k, i);
            }
            const double gap = Length(Minus(to.Pos, from.Pos));
            if (gap < kCloseNodes) {
                Add(Severity::Warning, FindingKind::CloseNodes,
                    "Nodes " + std::to_string(i) + " and " + std::to_string(k) + " are " +
                        FixedDecimal(gap * 100, 2) + " cm apart (less than 1 cm).",
                    i, i);
            }
            // Half a turn or more of roll over one segment: a relative roll of that size, or
            // absolute rolls so far apart that the shorter way round goes the other way.
            const double change = to.Relative ? to.Roll : to.Roll - from.Roll;
            if (std::abs(change) > kPi) {
                Add(Severity::Warning, FindingKind::RollJump,
                    std::string(segmentWord_) + " " + std::to_string(i) + " rolls by " +
                        FixedDecimal(change * 180 / kPi, 1) + " degrees (more than 180)" +
                        (to.Relative ? "." : "; the simulator turns the shorter way round."),
                    k, i);
            }
        }
        // A kink: the handles of a node that the curve passes through do not lie on one line.
        for (std::size_t i = 0; i < n; ++i) {
            const bool inner = closed_ ? segments > 0 : (i > 0 && i + 1 < n);
            if (!inner) continue;
            const Node& node = nodes_[i];
            const geometry::Vec3d in = Minus(node.Pos, node.In), out = Minus(node.Out, node.Pos);
            const double li = Length(in), lo = Length(out);
            if (li < kZeroHandle || lo < kZeroHandle) continue;
            const double c = std::clamp(Dot(in, out) / (li * lo), -1.0, 1.0);
            const double degrees = std::acos(c) * 180 / kPi;
            if (degrees > kKinkDegrees) {
                Add(Severity::Warning, FindingKind::Kink,
                    "Node " + std::to_string(i) + ": the track bends by " +
                        FixedDecimal(degrees, degrees < 1 ? 3 : 1) +
                        " degrees at the node (its handles are not on one line).",
                    static_cast<int>(i), static_cast<int>(std::min(i, segments - 1)));
            }
        }
        // Curvature: the turn of the front between frames a short step apart.
        if (!(minRadius > 0)) return;
        std::vector<double> tightest(segments, 0.0), at(segments, 0.0);
        geometry::Frame previous;
        bool havePrevious = false;
        walk({.Step = kCurvatureStep}, [&](const geometry::Frame& f) {
            if (havePrevious && !f.AtNode && f.Segment == previous.Segment) {
                const double ds = f.Distance - previous.Distance;
                const double c = std::clamp(Dot(f.Front, previous.Front), -1.0, 1.0);
                const double curvature = ds > 0 ? std::acos(c) / ds : 0.0;
                const auto s = static_cast<std::size_t>(f.Segment);
                if (s < segments && curvature > tightest[s]) {
                    tightest[s] = curvature;
                    at[s] = f.Distance;
                }
            }
            previous = f;
            havePrevious = true;
            return true;
        });
        for (std::size_t s = 0; s < segments; ++s) {
            if (tightest[s] <= 1.0 / minRadius) continue;
            Finding f;
            f.Level = Severity::Warning;
            f.Kind = FindingKind::TightCurve;
            f.Text = std::string(segmentWord_) + " " + std::to_string(s) + " curves tighter than " +
                     FixedDecimal(minRadius, 2) + " m: radius " +
                     FixedDecimal(1.0 / tightest[s], 2) + " m at " + FixedDecimal(at[s], 2) + " m.";
            f.Segment = static_cast<int>(s);
            f.Distance = at[s];
            findings_.push_back(std::move(f));
        }
    }

  private:
    std::vector<Node> nodes_;
    bool closed_;
    const char* segmentWord_;
    std::vector<double> nodeDistances_;
    std::vector<Finding> findings_;
};

// Reports the first value of a list that is not finite, with how many there are.
template <class T, class Test>
void NonFiniteInList(Checker& checker, const char* what, std::size_t count,
                     const std::vector<T>& items, Test finite) {
    std::size_t bad = 0, first = 0;
    for (std::size_t i = 0; i < std::min(count, items.size()); ++i) {
        if (!finite(items[i])) {
            if (bad++ == 0) first = i;
        }
    }
    if (bad == 0) return;
    checker.Add(Severity::Error, FindingKind::NotFinite,
                std::string(what) + " " + std::to_string(first) + " holds a number that is not " +
                    "finite" + (bad > 1 ? " (" + std::to_string(bad) + " entries do)." : "."));
}

// Characters and names Windows cannot hold in a file name.
bool StorableName(const std::string& name) {
    if (name.empty() || name.size() > 255) return false;
    for (unsigned char c : name) {
        if (c < 0x20 ||
            std::string_view("<>:\"|?*").find(static_cast<char>(c)) != std::string_view::npos) {
            return false;
        }
    }
    if (name.back() == ' ' || name.back() == '.') return false;
    // The last part of the path, without its extension, must not be a device name.
    std::string base = name.substr(name.find_last_of("\\/") + 1);
    base = base.substr(0, base.find('.'));
    for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const char* device : {"CON", "PRN", "AUX", "NUL"}) {
        if (base == device) return false;
    }
    if (base.size() == 4 && (base.rfind("COM", 0) == 0 || base.rfind("LPT", 0) == 0) &&
        base[3] >= '1' && base[3] <= '9') {
        return false;
    }
    return !base.empty();
}

}  // namespace

std::vector<Finding> CheckTrack(const track::TrackRecord& t, const CheckOptions& options) {
    const std::size_t count = common::UsedCount(t.NodeCount, t.Nodes);
    std::vector<Node> nodes;
    bool finite = true;
    std::vector<int> badNodes;
    for (std::size_t i = 0; i < count; ++i) {
        const track::TrackNode& n = t.Nodes[i];
        nodes.push_back({D(n.Pos), D(n.CtrlIn), D(n.CtrlOut), n.Roll, n.Flag2});
        if (!FinitePoint(n.Pos) || !FinitePoint(n.CtrlIn) || !FinitePoint(n.CtrlOut) ||
            !std::isfinite(n.Roll)) {
            finite = false;
            badNodes.push_back(static_cast<int>(i));
        }
    }
    Checker checker(nodes, t.CompleteCircuit, "Segment");
    for (int i : badNodes) {
        checker.Add(Severity::Error, FindingKind::NotFinite,
                    "Node " + std::to_string(i) + " holds a number that is not finite.", i);
    }
    auto fin = [](float v) { return std::isfinite(v) != 0; };
    NonFiniteInList(
        checker, "Segment", common::UsedCount(t.SegmentCount, t.Segments), t.Segments,
        [&](const track::TrackSegment& s) {
            const auto& a = s.Station;
            const auto& l = s.Lift;
            const auto& r = s.Transport;
            const auto& b = s.Brake;
            for (float v : {a.Num1, a.Num2,  a.Num3,  a.Num4, a.Num5, a.Num6, a.Num7, a.Num8,
                            a.Num9, a.Num10, a.Num11, l.Num1, l.Num2, l.Num3, r.Num1, r.Num2,
                            r.Num3, b.Num1,  b.Num2,  b.Num3, b.Num4, b.Num5, b.Num6, b.Num7}) {
                if (!fin(v)) return false;
            }
            return true;
        });
    NonFiniteInList(
        checker, "Footer", common::UsedCount(t.FundNodeCount, t.FundNodes), t.FundNodes,
        [&](const track::FundNode& f) { return FinitePoint(f.Pos) && fin(f.Num1) && fin(f.Num2); });
    NonFiniteInList(checker, "Free node", common::UsedCount(t.FreeNodeCount, t.FreeNodes),
                    t.FreeNodes, [](const Vector3& v) { return FinitePoint(v); });
    NonFiniteInList(checker, "Beam", common::UsedCount(t.BeamCount, t.Beams), t.Beams,
                    [&](const track::SupportBeam& b) { return fin(b.Num1); });
    NonFiniteInList(checker, "Tree", common::UsedCount(t.TreeCount, t.Trees), t.Trees,
                    [&](const track::TreeRec& r) { return FinitePoint(r.Pos) && fin(r.Num1); });
    NonFiniteInList(checker, "Object", common::UsedCount(t.ObjectCount, t.Objects), t.Objects,
                    [&](const track::SceneObject& o) {
                        for (float v : {o.M11, o.M12, o.M13, o.M21, o.M22, o.M23, o.M31, o.M32,
                                        o.M33, o.M14, o.M24, o.M34, o.N1, o.N2, o.N3}) {
                            if (!fin(v)) return false;
                        }
                        return true;
                    });
    std::vector<track::PrefabSupport> supports;
    for (std::size_t i = 0; i < common::UsedCount(t.PrefabNodeCount, t.PrefabNodes); ++i) {
        const track::PrefabNode& p = t.PrefabNodes[i];
        for (std::size_t k = 0; k < common::UsedCount(p.SupportCount, p.Supports); ++k) {
            supports.push_back(p.Supports[k]);
        }
    }
    NonFiniteInList(checker, "Pre-fabricated support", supports.size(), supports,
                    [&](const track::PrefabSupport& s) { return fin(s.Value); });
    if (t.HasTerrain) {
        const std::size_t cells = static_cast<std::size_t>(std::max(t.TerrainCols, 0)) *
                                  static_cast<std::size_t>(std::max(t.TerrainRows, 0));
        NonFiniteInList(checker, "Terrain height", cells, t.TerrainHeights, fin);
        for (float v :
             {t.TerrainNum1, t.TerrainNum2, t.TerrainNum3, t.TerrainNum4, t.TerrainNum5}) {
            if (!fin(v)) {
                checker.Add(Severity::Error, FindingKind::NotFinite,
                            "The terrain holds a setting that is not a finite number.");
                break;
            }
        }
    }

    if (t.SegmentCount != t.NodeCount) {
        const bool missing = t.SegmentCount < t.NodeCount;
        checker.Add(missing ? Severity::Error : Severity::Warning, FindingKind::SegmentCount,
                    "The track has " + std::to_string(t.NodeCount) + " nodes but " +
                        std::to_string(t.SegmentCount) + " segments; it should have one per node.");
    }
    if (t.PrefabNodeCount != t.NodeCount) {
        checker.Add(Severity::Warning, FindingKind::PrefabCount,
                    "The track has " + std::to_string(t.NodeCount) + " nodes but supports for " +
                        std::to_string(t.PrefabNodeCount) + "; it should have one entry per node.");
    }
    for (std::size_t s = 0; s < common::UsedCount(t.SegmentCount, t.Segments); ++s) {
        const std::int32_t type = t.Segments[s].SegType;
        if (type < 0 || type > 4) {
            checker.Add(Severity::Error, FindingKind::SegmentType,
                        "Segment " + std::to_string(s) + " has the type " + std::to_string(type) +
                            ", which is none of normal, station, lift, transport and brake (0 to "
                            "4).",
                        -1, static_cast<int>(s));
        }
    }
    for (std::size_t i = 0; i < common::UsedCount(t.ObjectCount, t.Objects); ++i) {
        if (!StorableName(t.Objects[i].FileName)) {
            checker.Add(Severity::Warning, FindingKind::ObjectName,
                        "Object " + std::to_string(i + 1) + ": the 3DS file name \"" +
                            t.Objects[i].FileName + "\" cannot be stored as a Windows file name.");
        }
    }
    if (finite) {
        checker.Geometry(
            [&t](const geometry::FrameOptions& o, const geometry::FrameVisitor& v) {
                return geometry::VisitTrackFrames(t, o, v);
            },
            options.MinRadius);
    }
    return std::move(checker.Findings());
}

std::vector<Finding> CheckElement(const element::ElementRecord& e, const CheckOptions& options) {
    const std::size_t count =
        e.ElemNodeCount < 1 ? 0 : common::UsedCount(std::int64_t{e.ElemNodeCount} + 1, e.ElemNodes);
    std::vector<Node> nodes;
    std::vector<int> badNodes;
    for (std::size_t i = 0; i < count; ++i) {
        const element::ElementNode& n = e.ElemNodes[i];
        nodes.push_back({D(n.Pos), D(n.CtrlIn), D(n.CtrlOut), n.Roll, n.Flag2});
        if (!FinitePoint(n.Pos) || !FinitePoint(n.CtrlIn) || !FinitePoint(n.CtrlOut) ||
            !std::isfinite(n.Roll)) {
            badNodes.push_back(static_cast<int>(i));
        }
    }
    Checker checker(nodes, false, "Curve");
    for (int i : badNodes) {
        checker.Add(Severity::Error, FindingKind::NotFinite,
                    "Node " + std::to_string(i) + " holds a number that is not finite.", i);
    }
    if (badNodes.empty()) {
        checker.Geometry(
            [&e](const geometry::FrameOptions& o, const geometry::FrameVisitor& v) {
                return geometry::VisitElementFrames(e, o, v);
            },
            options.MinRadius);
    }
    return std::move(checker.Findings());
}

bool HasError(const std::vector<Finding>& findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& f) { return f.Level == Severity::Error; });
}

const char* SeverityName(Severity level) { return level == Severity::Error ? "error" : "warning"; }

const char* FindingKindName(FindingKind kind) {
    switch (kind) {
        case FindingKind::NotFinite:
            return "not-finite";
        case FindingKind::SegmentCount:
            return "segment-count";
        case FindingKind::PrefabCount:
            return "prefab-count";
        case FindingKind::SegmentType:
            return "segment-type";
        case FindingKind::ZeroHandle:
            return "zero-handle";
        case FindingKind::Kink:
            return "kink";
        case FindingKind::CloseNodes:
            return "close-nodes";
        case FindingKind::RollJump:
            return "roll-jump";
        case FindingKind::ObjectName:
            return "object-name";
        case FindingKind::TightCurve:
            return "tight-curve";
    }
    return "";
}

}  // namespace railkit::exports
