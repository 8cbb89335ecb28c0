#include "preview/element_preview.h"

#include <algorithm>
#include <cmath>

#include "common/used_count.h"
#include "preview/palette.h"
#include "preview/viewport.h"

namespace railkit::preview {
namespace {

constexpr int kMinGridStep = 5;  // pixels; closer grid lines would fill the view

Rgb ElementGrid() { return kElementPalette[kPaletteGrid]; }
Rgb ElementAxis() { return kElementPalette[kPaletteAxis]; }

void ElementLine(DrawingSurface& s, double x1, double y1, double x2, double y2, Rgb colour) {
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
ViewPoint Plan(const Vector3& v, const Viewport& p) {
    return {p.Scale * v.X + p.CentreX, p.Scale * v.Z + p.CentreY};
}
ViewPoint Side(const Vector3& v, const Viewport& p) {
    return {p.CentreX - p.Scale * v.Z, p.CentreY - p.Scale * v.Y};
}

// The first grid line at or after from on the grid through origin with step.
double FirstGridLine(double origin, double step, double from) {
    return origin + std::ceil((from - origin) / step) * step;
}

void DrawFrame(DrawingSurface& view, const Viewport& v) {
    const double width = v.Width, height = v.Height;
    if (v.GridStep >= 1.0 && std::isfinite(v.GridStep) && std::isfinite(v.CentreX) &&
        std::isfinite(v.CentreY)) {
        // Rows and columns alternate, one pair per step, as the small preview draws them.
        const double firstX = FirstGridLine(v.CentreX, v.GridStep, 0.0);
        const double firstY = FirstGridLine(v.CentreY, v.GridStep, 0.0);
        const std::int64_t lines =
            static_cast<std::int64_t>(std::max(width, height) / v.GridStep) + 2;
        for (std::int64_t k = 0; k < lines; ++k) {
            const double x = firstX + static_cast<double>(k) * v.GridStep;
            const double y = firstY + static_cast<double>(k) * v.GridStep;
            if (x > width && y > height) break;
            if (y <= height) ElementLine(view, 0, y, width, y, ElementGrid());
            if (x <= width) ElementLine(view, x, 0, x, height, ElementGrid());
        }
    }
    ElementLine(view, v.CentreX, 0, v.CentreX, height, ElementAxis());
    ElementLine(view, 0, v.CentreY, width, v.CentreY, ElementAxis());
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

void DrawElementView(const element::ElementRecord& element, const geometry::ElementCurve& curve,
                     ViewSide view, const Viewport& viewport, DrawingSurface& surface) {
    surface.Clear(kBackground);
    surface.SetLineWidth(1);
    DrawFrame(surface, viewport);

    const auto place = [&](const Vector3& v) {
        return view == ViewSide::Plan ? Plan(v, viewport) : Side(v, viewport);
    };
    const std::vector<Vector3>& p = curve.ElemCurvePoints;
    const std::int64_t last =
        std::min<std::int64_t>(curve.ElemCurvePointLast, static_cast<std::int64_t>(p.size()) - 1);
    const Rgb curveColour = kElementPalette[0];
    for (std::int64_t i = 0; i < last; ++i) {
        const ViewPoint a = place(p[static_cast<std::size_t>(i)]);
        const ViewPoint b = place(p[static_cast<std::size_t>(i + 1)]);
        ElementLine(surface, a.X, a.Y, b.X, b.Y, curveColour);
    }

    surface.SetLineWidth(3);
    // Nodes 0 .. ElemNodeCount that the vector holds; none for a negative count.
    const std::size_t nodes =
        common::UsedCount(std::int64_t{element.ElemNodeCount} + 1, element.ElemNodes);
    for (std::size_t k = 0; k < nodes; ++k) {
        const ViewPoint at = place(element.ElemNodes[k].Pos);
        surface.Point(static_cast<float>(at.X), static_cast<float>(at.Y),
                      kElementPalette[k == 0 ? 2 : 1]);
    }
}

void DrawElementPreview(const element::ElementRecord& element, const geometry::ElementCurve& curve,
                        DrawingSurface& plan, DrawingSurface& side) {
    const Viewport viewport = ElementPreviewViewport(curve);
    DrawElementView(element, curve, ViewSide::Plan, viewport, plan);
    DrawElementView(element, curve, ViewSide::Side, viewport, side);
}

}  // namespace railkit::preview
