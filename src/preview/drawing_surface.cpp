#include "preview/drawing_surface.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace railkit::preview {

void DrawingSurface::Polyline(const std::vector<PointF>& points, Rgb colour) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        Line(points[i - 1].X, points[i - 1].Y, points[i].X, points[i].Y, colour);
    }
}

void DrawingSurface::FillPolygon(const std::vector<PointF>& points, Rgb colour) {
    if (points.size() < 3) return;
    float top = points[0].Y;
    float bottom = points[0].Y;
    for (const PointF& p : points) {
        if (!std::isfinite(p.X) || !std::isfinite(p.Y)) return;
        top = std::min(top, p.Y);
        bottom = std::max(bottom, p.Y);
    }
    std::vector<double> crossings;
    for (double y = std::ceil(top); y <= std::floor(bottom); y += 1.0) {
        crossings.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const PointF& a = points[i];
            const PointF& b = points[(i + 1) % points.size()];
            // Each edge counts from its upper end up to, not including, its lower end.
            const bool down = a.Y <= y && y < b.Y;
            const bool up = b.Y <= y && y < a.Y;
            if (!down && !up) continue;
            crossings.push_back(a.X + (y - a.Y) * (b.X - a.X) / (b.Y - a.Y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const double left = std::ceil(crossings[i]);
            const double right = std::ceil(crossings[i + 1]);
            if (right > left) {
                FillRect(static_cast<float>(left), static_cast<float>(y),
                         static_cast<float>(right - left), 1.0f, colour);
            }
        }
    }
}

}  // namespace railkit::preview
