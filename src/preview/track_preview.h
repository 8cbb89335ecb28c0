// The plan and side views of a track.
#pragma once

#include "geometry/track_curve.h"
#include "preview/drawing_surface.h"
#include "track/track_record.h"

namespace railkit::preview {

// Clears both views and draws the grid, the axes and every fourth sample of curve, at 0.5 pixel
// per metre around the centre (110, 110) of a 220 x 220 area: plan (from above, north up) into
// plan, side (from the south, ground at y = 110) into side. Each line piece takes the colour of
// the segment type (track.Segments) of its first sample. Lines are one pixel wide. Never fails.
// The same drawing at any size, scale and centre: DrawTrackView (preview/viewport.h) with
// TrackPreviewViewport().
void DrawTrackPreview(const track::TrackRecord& track, const geometry::TrackCurve& curve,
                      DrawingSurface& plan, DrawingSurface& side);

}  // namespace railkit::preview
