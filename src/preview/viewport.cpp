#include "preview/viewport.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "preview/element_preview.h"
#include "preview/png_encoder.h"
#include "preview/preview_sheet.h"
#include "preview/svg_surface.h"
#include "preview/track_preview.h"

namespace railkit::preview {
namespace {

constexpr double kMargin = 0.05;        // of the surface on each side when fitting
constexpr double kEmptyExtent = 10.0;   // metres framed for a curve without extent
constexpr double kMinGridPixels = 5.0;  // grid lines stand 5 to 100 pixels apart
constexpr double kMaxGridPixels = 100.0;

double ClampScale(double scale) { return std::clamp(scale, kMinViewScale, kMaxViewScale); }

// The bounds of points in view coordinates (metres; u across, v down the picture).
struct Bounds {
    double MinU = std::numeric_limits<double>::infinity();
    double MaxU = -std::numeric_limits<double>::infinity();
    double MinV = std::numeric_limits<double>::infinity();
    double MaxV = -std::numeric_limits<double>::infinity();
    void Add(double u, double v) {
        if (!std::isfinite(u) || !std::isfinite(v)) return;
        MinU = std::min(MinU, u);
        MaxU = std::max(MaxU, u);
        MinV = std::min(MinV, v);
        MaxV = std::max(MaxV, v);
    }
    bool Empty() const { return !(MinU <= MaxU); }
};

Viewport Frame(const Bounds& bounds, int width, int height) {
    Viewport view;
    view.Width = std::max(width, 1);
    view.Height = std::max(height, 1);
    const double w = view.Width, h = view.Height;
    double midU = 0, midV = 0, extentU = kEmptyExtent, extentV = kEmptyExtent;
    if (!bounds.Empty()) {
        midU = (bounds.MinU + bounds.MaxU) / 2;
        midV = (bounds.MinV + bounds.MaxV) / 2;
        extentU = bounds.MaxU - bounds.MinU;
        extentV = bounds.MaxV - bounds.MinV;
        if (!(extentU > 0) && !(extentV > 0)) extentU = extentV = kEmptyExtent;
    }
    const double room = 1.0 - 2 * kMargin;
    double scale = std::numeric_limits<double>::infinity();
    if (extentU > 0) scale = std::min(scale, room * w / extentU);
    if (extentV > 0) scale = std::min(scale, room * h / extentV);
    view.Scale = ClampScale(scale);
    view.CentreX = w / 2 - view.Scale * midU;
    view.CentreY = h / 2 - view.Scale * midV;
    view.GridStep = GridStepFor(view.Scale);
    return view;
}

// The samples a view draws: indexes 0 .. last that the vector holds.
std::size_t SampleCount(std::int64_t last, std::size_t size) {
    if (last < 0) return 0;
    return std::min<std::size_t>(static_cast<std::size_t>(last) + 1, size);
}

template <typename Draw>
std::vector<std::uint8_t> ViewsPng(const ViewPair& views, Draw draw) {
    RasterSurface plan(views.Plan.Width, views.Plan.Height);
    RasterSurface side(views.Side.Width, views.Side.Height);
    draw(ViewSide::Plan, views.Plan, plan);
    draw(ViewSide::Side, views.Side, side);
    return EncodePng(RasterSheet(plan, side));
}

template <typename Draw>
bool WriteViewsSvg(const ViewPair& views, Draw draw, const common::ByteSink& sink) {
    return WriteSvgSheet({views.Plan.Width, views.Plan.Height,
                          [&](SvgSurface& s) { draw(ViewSide::Plan, views.Plan, s); }},
                         {views.Side.Width, views.Side.Height,
                          [&](SvgSurface& s) { draw(ViewSide::Side, views.Side, s); }},
                         sink);
}

// The bytes a writer hands on, gathered into one text.
template <typename Write>
std::string Gathered(Write write) {
    std::string text;
    write([&](const std::uint8_t* data, std::size_t size) {
        text.append(reinterpret_cast<const char*>(data), size);
        return true;
    });
    return text;
}

}  // namespace

Viewport TrackPreviewViewport() { return Viewport{}; }

Viewport ElementPreviewViewport(const geometry::ElementCurve& curve) {
    const ElementScale scale = ElementPreviewScale(curve);
    Viewport view;
    view.Scale = scale.Scale;
    view.GridStep = scale.GridStep;
    return view;
}

double GridStepFor(double scale) {
    if (!(scale > 0) || !std::isfinite(scale)) return 0;
    double metres = 10.0;
    for (int i = 0; i < 30 && metres * scale < kMinGridPixels; ++i) metres *= 10.0;
    for (int i = 0; i < 30 && metres * scale > kMaxGridPixels; ++i) metres /= 10.0;
    return metres * scale;
}

Viewport FitTrackView(const geometry::TrackCurve& curve, ViewSide view, int width, int height) {
    Bounds bounds;
    const std::size_t count = SampleCount(curve.CurvePointLast, curve.CurvePoints.size());
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3& p = curve.CurvePoints[i];
        if (view == ViewSide::Plan) {
            bounds.Add(p.X, p.Z);
        } else {
            bounds.Add(p.X, -static_cast<double>(p.Y));
        }
    }
    if (view == ViewSide::Side && !bounds.Empty()) bounds.Add(bounds.MinU, 0.0);  // the ground
    return Frame(bounds, width, height);
}

Viewport FitElementView(const geometry::ElementCurve& curve, ViewSide view, int width, int height) {
    Bounds bounds;
    const std::size_t count = SampleCount(curve.ElemCurvePointLast, curve.ElemCurvePoints.size());
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3& p = curve.ElemCurvePoints[i];
        if (view == ViewSide::Plan) {
            bounds.Add(p.X, p.Z);
        } else {
            bounds.Add(-static_cast<double>(p.Z), -static_cast<double>(p.Y));
        }
    }
    return Frame(bounds, width, height);
}

Viewport ZoomAbout(const Viewport& view, double factor, double x, double y) {
    if (!(factor > 0) || !std::isfinite(factor) || !(view.Scale > 0)) return view;
    Viewport zoomed = view;
    zoomed.Scale = ClampScale(view.Scale * factor);
    const double applied = zoomed.Scale / view.Scale;
    zoomed.CentreX = x - (x - view.CentreX) * applied;
    zoomed.CentreY = y - (y - view.CentreY) * applied;
    zoomed.GridStep = GridStepFor(zoomed.Scale);
    return zoomed;
}

Viewport Pan(const Viewport& view, double dx, double dy) {
    Viewport moved = view;
    if (std::isfinite(dx)) moved.CentreX += dx;
    if (std::isfinite(dy)) moved.CentreY += dy;
    return moved;
}

Viewport Resize(const Viewport& view, int width, int height) {
    Viewport resized = view;
    resized.Width = std::max(width, 1);
    resized.Height = std::max(height, 1);
    resized.CentreX += (resized.Width - view.Width) / 2.0;
    resized.CentreY += (resized.Height - view.Height) / 2.0;
    return resized;
}

std::vector<std::uint8_t> TrackViewsPng(const track::TrackRecord& track,
                                        const geometry::TrackCurve& curve, const ViewPair& views) {
    return ViewsPng(views, [&](ViewSide side, const Viewport& v, DrawingSurface& s) {
        DrawTrackView(track, curve, side, v, s);
    });
}

bool WriteTrackViewsSvg(const track::TrackRecord& track, const geometry::TrackCurve& curve,
                        const ViewPair& views, const common::ByteSink& sink) {
    return WriteViewsSvg(
        views,
        [&](ViewSide side, const Viewport& v, DrawingSurface& s) {
            DrawTrackView(track, curve, side, v, s);
        },
        sink);
}

std::string TrackViewsSvg(const track::TrackRecord& track, const geometry::TrackCurve& curve,
                          const ViewPair& views) {
    return Gathered(
        [&](const common::ByteSink& sink) { WriteTrackViewsSvg(track, curve, views, sink); });
}

std::vector<std::uint8_t> ElementViewsPng(const element::ElementRecord& element,
                                          const geometry::ElementCurve& curve,
                                          const ViewPair& views) {
    return ViewsPng(views, [&](ViewSide side, const Viewport& v, DrawingSurface& s) {
        DrawElementView(element, curve, side, v, s);
    });
}

bool WriteElementViewsSvg(const element::ElementRecord& element,
                          const geometry::ElementCurve& curve, const ViewPair& views,
                          const common::ByteSink& sink) {
    return WriteViewsSvg(
        views,
        [&](ViewSide side, const Viewport& v, DrawingSurface& s) {
            DrawElementView(element, curve, side, v, s);
        },
        sink);
}

std::string ElementViewsSvg(const element::ElementRecord& element,
                            const geometry::ElementCurve& curve, const ViewPair& views) {
    return Gathered(
        [&](const common::ByteSink& sink) { WriteElementViewsSvg(element, curve, views, sink); });
}

}  // namespace railkit::preview
