// The plan and side views of an element.
#pragma once

#include <cstdint>

#include "element/element_record.h"
#include "geometry/element_curve.h"
#include "preview/drawing_surface.h"

namespace railkit::preview {

// The scale and grid the element views use.
struct ElementScale {
    float Scale = 0.0f;          // pixels per metre
    std::int32_t GridStep = 0;   // pixels between grid lines (always > 0)
    std::int32_t FirstLine = 0;  // pixel of the first grid line (one line passes through 110)
};

// The scale for curve: the largest extent of its points rounded to whole metres decides it; an
// element without extent, or too large for the usual rule, gets a scale that fits it into the
// view and a grid step of at least 5 pixels. Never divides by zero.
ElementScale ElementPreviewScale(const geometry::ElementCurve& curve);

// Clears both views and draws the grid, the axes, the curve (every sample) and the node markers
// (start node yellow, the others white, 3 pixels across) into plan (from above) and side (from
// the east, north to the right). Leaves both surfaces with a pen width of 3. Never fails.
// The same drawing at any size, scale and centre: DrawElementView (preview/viewport.h) with
// ElementPreviewViewport(curve).
void DrawElementPreview(const element::ElementRecord& element, const geometry::ElementCurve& curve,
                        DrawingSurface& plan, DrawingSurface& side);

}  // namespace railkit::preview
