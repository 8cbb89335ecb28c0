#include "geometry/element_curve.h"

#include "common/used_count.h"
#include "geometry/bezier.h"

namespace railkit::geometry {
namespace {

// With float steps the value after 0.90 lands just above 0.95: 19 samples per piece.
constexpr float kStep = 0.05f;
constexpr float kLastT = 0.95f;
constexpr std::size_t kSamplesPerPiece = 19;

}  // namespace

ElementCurve SampleElementCurve(const element::ElementRecord& element) {
    ElementCurve curve;
    // Nodes 0 .. pieces must all be present.
    const std::int64_t pieces = static_cast<std::int64_t>(common::UsedCount(
                                    std::int64_t{element.ElemNodeCount} + 1, element.ElemNodes)) -
                                1;
    if (pieces < 1) return curve;

    std::vector<Vector3>& points = curve.ElemCurvePoints;
    points.clear();
    points.reserve(static_cast<std::size_t>(pieces) * kSamplesPerPiece + 1);
    for (std::int64_t k = 0; k < pieces; ++k) {
        const element::ElementNode& from = element.ElemNodes[static_cast<std::size_t>(k)];
        const element::ElementNode& to = element.ElemNodes[static_cast<std::size_t>(k + 1)];
        for (float t = 0.0f; t <= kLastT; t += kStep) {
            points.push_back(BezierPoint(from.Pos, from.CtrlOut, to.CtrlIn, to.Pos, t));
        }
    }
    const element::ElementNode& from = element.ElemNodes[static_cast<std::size_t>(pieces - 1)];
    const element::ElementNode& to = element.ElemNodes[static_cast<std::size_t>(pieces)];
    points.push_back(BezierPoint(from.Pos, from.CtrlOut, to.CtrlIn, to.Pos, 1.0f));
    curve.ElemCurvePointLast = static_cast<std::int32_t>(points.size()) - 1;
    return curve;
}

}  // namespace railkit::geometry
