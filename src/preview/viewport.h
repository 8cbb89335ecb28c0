// Where a view is drawn: the size of its surface, its scale and the pixel where the world's
// origin stands. The small previews use fixed viewports; the large view fits, zooms and pans.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/file_io.h"
#include "element/element_record.h"
#include "geometry/element_curve.h"
#include "geometry/track_curve.h"
#include "preview/drawing_surface.h"
#include "preview/raster_surface.h"
#include "track/track_record.h"

namespace railkit::preview {

// The scales a viewport can take, in pixels per metre.
inline constexpr double kMinViewScale = 1.0e-3;
inline constexpr double kMaxViewScale = 1.0e3;

// One view's drawing area and the mapping from metres to its pixels. A point at view
// coordinates (u, v) in metres (plan: east, south; side: across, down) stands at pixel
// (CentreX + Scale * u, CentreY + Scale * v).
struct Viewport {
    int Width = kPreviewSize;  // pixels
    int Height = kPreviewSize;
    double Scale = 0.5;      // pixels per metre
    double CentreX = 110.0;  // the pixel where the world's origin is drawn
    double CentreY = 110.0;
    double GridStep = 5.0;  // pixels between grid lines (a grid is drawn only when > 0)
    friend bool operator==(const Viewport&, const Viewport&) = default;
};

// Which of the two views of a document.
enum class ViewSide { Plan, Side };

// The viewport of the small track previews (0.5 pixel per metre around (110, 110), grid lines
// 5 pixels apart, on 220 x 220 pixels).
Viewport TrackPreviewViewport();

// The viewport of the small element previews for curve: the scale and grid of
// ElementPreviewScale around (110, 110) on 220 x 220 pixels.
Viewport ElementPreviewViewport(const geometry::ElementCurve& curve);

// The pixels between grid lines at scale: 10 m, or 10 m times or divided by a power of ten, so
// that lines stand 5 to 100 pixels apart (5 at the previews' 0.5 pixel per metre).
double GridStepFor(double scale);

// The viewport of width x height pixels whose scale and centre frame every sample of curve
// (side view: and the ground line) with a margin of 5 % on each side. A curve without extent
// is shown at its place at a scale that would frame 10 m. A size below 1 counts as 1.
Viewport FitTrackView(const geometry::TrackCurve& curve, ViewSide view, int width, int height);
Viewport FitElementView(const geometry::ElementCurve& curve, ViewSide view, int width, int height);

// view zoomed by factor (> 1 closer) about pixel (x, y): the point under (x, y) stays there.
// The scale stays within kMinViewScale .. kMaxViewScale; the grid follows GridStepFor. A factor
// that is not a positive number changes nothing.
Viewport ZoomAbout(const Viewport& view, double factor, double x, double y);

// view moved by (dx, dy) pixels (what was at (x, y) is then at (x + dx, y + dy)).
Viewport Pan(const Viewport& view, double dx, double dy);

// view on a surface of width x height pixels, keeping what stood at the middle there.
Viewport Resize(const Viewport& view, int width, int height);

// Clears surface and draws one view of the track (grid, axes, every fourth sample in the colour
// of its segment) as DrawTrackPreview does, through viewport. The side view's grid reaches
// 150 m above the ground line. Never fails.
void DrawTrackView(const track::TrackRecord& track, const geometry::TrackCurve& curve,
                   ViewSide view, const Viewport& viewport, DrawingSurface& surface);

// Clears surface and draws one view of the element (grid, axes, curve, node markers) as
// DrawElementPreview does, through viewport. Leaves the pen 3 pixels wide. Never fails.
void DrawElementView(const element::ElementRecord& element, const geometry::ElementCurve& curve,
                     ViewSide view, const Viewport& viewport, DrawingSurface& surface);

// The viewports of both views of a large view.
struct ViewPair {
    Viewport Plan;
    Viewport Side;
};

// Both views side by side (plan left), as railkit-cli preview lays them out: a PNG file's bytes
// (empty when PNG cannot be written in this build) or an SVG document.
std::vector<std::uint8_t> TrackViewsPng(const track::TrackRecord& track,
                                        const geometry::TrackCurve& curve, const ViewPair& views);
std::string TrackViewsSvg(const track::TrackRecord& track, const geometry::TrackCurve& curve,
                          const ViewPair& views);
std::vector<std::uint8_t> ElementViewsPng(const element::ElementRecord& element,
                                          const geometry::ElementCurve& curve,
                                          const ViewPair& views);
std::string ElementViewsSvg(const element::ElementRecord& element,
                            const geometry::ElementCurve& curve, const ViewPair& views);

// The SVG documents above handed to sink piece by piece as they are drawn, for a file written
// as it is made (common::WriteFileAtomicStreamed); false when the sink failed.
bool WriteTrackViewsSvg(const track::TrackRecord& track, const geometry::TrackCurve& curve,
                        const ViewPair& views, const common::ByteSink& sink);
bool WriteElementViewsSvg(const element::ElementRecord& element,
                          const geometry::ElementCurve& curve, const ViewPair& views,
                          const common::ByteSink& sink);

}  // namespace railkit::preview
