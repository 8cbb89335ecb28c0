#include "app/large_view.h"

#include "common/ansi_text.h"
#include "preview/png_encoder.h"

namespace railkit::app {

preview::ViewPair FitLargeView(const Document& doc, int width, int height) {
    if (doc.DocumentKind == kElementDocument) {
        return {preview::FitElementView(doc.ElementCurve, preview::ViewSide::Plan, width, height),
                preview::FitElementView(doc.ElementCurve, preview::ViewSide::Side, width, height)};
    }
    return {preview::FitTrackView(doc.TrackCurve, preview::ViewSide::Plan, width, height),
            preview::FitTrackView(doc.TrackCurve, preview::ViewSide::Side, width, height)};
}

void DrawLargeView(const Document& doc, preview::ViewSide view, const preview::Viewport& viewport,
                   preview::DrawingSurface& surface) {
    if (doc.DocumentKind == kElementDocument) {
        preview::DrawElementView(doc.Element, doc.ElementCurve, view, viewport, surface);
    } else if (doc.DocumentKind == kTrackDocument) {
        preview::DrawTrackView(doc.Track, doc.TrackCurve, view, viewport, surface);
    } else {
        // No document: an empty view with its grid, as before a file is opened.
        preview::DrawTrackView(track::TrackRecord{}, geometry::TrackCurve{}, view, viewport,
                               surface);
    }
}

common::Status ExportLargeView(const Document& doc, const preview::ViewPair& views,
                               const std::string& path) {
    if (doc.DocumentKind != kTrackDocument && doc.DocumentKind != kElementDocument) {
        return common::Status::Failure("There is no document to export.");
    }
    const bool element = doc.DocumentKind == kElementDocument;
    if (common::EndsWithNoCase(path, ".svg")) {
        // Written as it is drawn: a large picture is never whole in memory.
        return common::WriteFileAtomicStreamed(path, [&](const common::ByteSink& sink) {
            if (element) {
                preview::WriteElementViewsSvg(doc.Element, doc.ElementCurve, views, sink);
            } else {
                preview::WriteTrackViewsSvg(doc.Track, doc.TrackCurve, views, sink);
            }
        });
    }
    if (common::EndsWithNoCase(path, ".png")) {
        const std::vector<std::uint8_t> png =
            element ? preview::ElementViewsPng(doc.Element, doc.ElementCurve, views)
                    : preview::TrackViewsPng(doc.Track, doc.TrackCurve, views);
        if (png.empty()) return common::Status::Failure("This build cannot write PNG pictures.");
        return common::WriteFileAtomic(path, png);
    }
    return common::Status::Failure("Export as a name ending in .png or .svg.");
}

}  // namespace railkit::app
