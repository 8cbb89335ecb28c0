#include "preview/element_preview.h"

#include <algorithm>
#include <cmath>

#include "common/used_count.h"
#include "preview/palette.h"

namespace railkit::preview {
namespace {

constexpr double kCentre = 110.0;
constexpr int kSize = 220;
constexpr int kMinGridStep = 5;  // pixels; closer grid lines would fill the view

Rgb Grid() { return kElementPalette[kPaletteGrid]; }
Rgb Axis() { return kElementPalette[kPaletteAxis]; }

void Line(DrawingSurface& s, double x1, double y1, double x2, double y2, Rgb colour) {
    s.Line(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
           static_cast<float>(y2), colour);
}

// The largest extent of the samples in whole metres (ties to even), found as the view has always
// found it: extents start from 999 / -999 and each axis may only raise the range.
double LargestExtent(const geometry::ElementCurve& curve) {
    float minX = 999, minY = 999, minZ = 999;
    float maxX = -999, maxY = -999, maxZ = -999;
    const std::size_t count = std::min<std::size_t>(
        curve.ElemCurvePoints.size(),
        static_cast<std::size_t>(std::max<std::int64_t>(curve.ElemCurvePointLast, -1) + 1));
    for (std::size_t k = 0; k < count; ++k) {
        const Vector3& v = curve.ElemCurvePoints[k];
        if (v.X < minX) minX = v.X;
        if (v.X > maxX) maxX = v.X;
        if (v.Y < minY) minY = v.Y;
        if (v.Y > maxY) maxY = v.Y;
        if (v.Z < minZ) minZ = v.Z;
        if (v.Z > maxZ) maxZ = v.Z;
    }
    double range = -999;
    for (float extent : {maxX - minX, maxY - minY, maxZ - minZ}) {
        if (extent > range) range = std::nearbyint(static_cast<double>(extent));
    }
    return range;
}

// The view's position of a point: plan from above, side from the east.
struct ViewPoint {
    double X, Y;
};
ViewPoint Plan(const Vector3& v, double s) { return {s * v.X + kCentre, s * v.Z + kCentre}; }
ViewPoint Side(const Vector3& v, double s) { return {kCentre - s * v.Z, kCentre - s * v.Y}; }

void DrawFrame(DrawingSurface& view, const ElementScale& scale) {
    for (std::int64_t p = scale.FirstLine; p <= kSize; p += scale.GridStep) {
        Line(view, 0, static_cast<double>(p), kSize, static_cast<double>(p), Grid());
        Line(view, static_cast<double>(p), 0, static_cast<double>(p), kSize, Grid());
    }
    Line(view, kCentre, 0, kCentre, kSize, Axis());
    Line(view, 0, kCentre, kSize, kCentre, Axis());
}

}  // namespace

ElementScale ElementPreviewScale(const geometry::ElementCurve& curve) {
    double range = LargestExtent(curve);
    // An element without extent (or with coordinates that are not numbers) is shown as if it
    // were 1 m across.
    if (!(range >= 1.0) || !std::isfinite(range)) range = 1.0;

    ElementScale result;
    const double ratio = std::nearbyint(110.0 / range);
    double gridMetres = 10.0;
    if (ratio >= 1.0) {
        result.Scale = static_cast<float>(ratio / 2.0);
    } else {
        // At 220 m and more the usual rule would give a scale of 0: keep the element within half
        // the view as the rule does for smaller ones, and widen the grid by tens until its lines
        // stand apart.
        result.Scale = static_cast<float>(55.0 / range);
        while (std::nearbyint(result.Scale * gridMetres) < kMinGridStep) gridMetres *= 10.0;
    }
    const double step = std::nearbyint(static_cast<double>(result.Scale) * gridMetres);
    result.GridStep = step < 1.0 ? 1 : static_cast<std::int32_t>(std::min(step, 1.0e6));
    result.FirstLine = 110 - (110 / result.GridStep) * result.GridStep;
    return result;
}

void DrawElementPreview(const element::ElementRecord& element, const geometry::ElementCurve& curve,
                        DrawingSurface& plan, DrawingSurface& side) {
    for (DrawingSurface* s : {&plan, &side}) {
        s->Clear(kBackground);
        s->SetLineWidth(1);
    }
    const ElementScale scale = ElementPreviewScale(curve);
    DrawFrame(plan, scale);
    DrawFrame(side, scale);

    const double s = scale.Scale;
    const std::vector<Vector3>& p = curve.ElemCurvePoints;
    const std::int64_t last =
        std::min<std::int64_t>(curve.ElemCurvePointLast, static_cast<std::int64_t>(p.size()) - 1);
    const Rgb curveColour = kElementPalette[0];
    for (std::int64_t i = 0; i < last; ++i) {
        const Vector3& a = p[static_cast<std::size_t>(i)];
        const Vector3& b = p[static_cast<std::size_t>(i + 1)];
        const ViewPoint pa = Plan(a, s), pb = Plan(b, s);
        const ViewPoint sa = Side(a, s), sb = Side(b, s);
        Line(plan, pa.X, pa.Y, pb.X, pb.Y, curveColour);
        Line(side, sa.X, sa.Y, sb.X, sb.Y, curveColour);
    }

    for (DrawingSurface* view : {&plan, &side}) view->SetLineWidth(3);
    // Nodes 0 .. ElemNodeCount that the vector holds; none for a negative count.
    const std::size_t nodes = common::UsedCount(std::int64_t{element.ElemNodeCount} + 1, element.ElemNodes);
    for (std::size_t k = 0; k < nodes; ++k) {
        const Vector3& pos = element.ElemNodes[k].Pos;
        const Rgb colour = kElementPalette[k == 0 ? 2 : 1];
        const ViewPoint pp = Plan(pos, s), sp = Side(pos, s);
        plan.Point(static_cast<float>(pp.X), static_cast<float>(pp.Y), colour);
        side.Point(static_cast<float>(sp.X), static_cast<float>(sp.Y), colour);
    }
}

}  // namespace railkit::preview
