#include "app/small_previews.h"

#include <algorithm>

#include "app/large_view.h"
#include "preview/element_preview.h"
#include "preview/track_preview.h"

namespace railkit::app {

preview::Viewport SmallPreviewViewport(const Document& doc, preview::ViewSide view,
                                       const PreviewPixels& pixels, bool fit) {
    const int width = std::max(pixels.Width, 1);
    const int height = std::max(pixels.Height, 1);
    if (fit) {
        const preview::ViewPair views = FitLargeView(doc, width, height);
        return view == preview::ViewSide::Plan ? views.Plan : views.Side;
    }
    preview::Viewport viewport = doc.DocumentKind == kElementDocument
                                     ? preview::ElementPreviewViewport(doc.ElementCurve)
                                     : preview::TrackPreviewViewport();
    const double scale = pixels.Scale > 0 ? pixels.Scale : 1.0;
    // The design's origin stands in the middle of its 220 x 220 pixels.
    viewport.CentreX = viewport.CentreX * width / preview::kPreviewSize;
    viewport.CentreY = viewport.CentreY * height / preview::kPreviewSize;
    viewport.Width = width;
    viewport.Height = height;
    viewport.Scale *= scale;
    viewport.GridStep *= scale;
    return viewport;
}

void DrawSmallPreviews(const Document& doc, const PreviewPair& pixels, bool fit,
                       std::array<preview::RasterSurface, 2>& previews) {
    for (std::size_t i = 0; i < 2; ++i) {
        previews[i] =
            preview::RasterSurface(std::max(pixels[i].Width, 1), std::max(pixels[i].Height, 1));
    }
    const bool track = doc.DocumentKind == kTrackDocument;
    if (!track && doc.DocumentKind != kElementDocument) return;
    const bool design = pixels == PreviewPair{} && !fit;
    if (design && track) {
        preview::DrawTrackPreview(doc.Track, doc.TrackCurve, previews[0], previews[1]);
    } else if (design) {
        preview::DrawElementPreview(doc.Element, doc.ElementCurve, previews[0], previews[1]);
    } else {
        for (const preview::ViewSide view : {preview::ViewSide::Plan, preview::ViewSide::Side}) {
            const std::size_t i = view == preview::ViewSide::Plan ? 0 : 1;
            DrawLargeView(doc, view, SmallPreviewViewport(doc, view, pixels[i], fit), previews[i]);
        }
    }
}

}  // namespace railkit::app
