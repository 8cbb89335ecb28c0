/*
 * Keeps the state of a two-pane view, plan and side, and turns size changes, wheel turns, drags
 * and keys into new viewports. A pane stays fitted to the document until a zoom, a pan or
 * ShowPlace takes it over, and Fit hands it back; Resize and DocumentChanged refit just the panes
 * that still follow. The viewports, read back through View or Views, are what the drawing and
 * export functions work from. A fit uses the size already stored in the pane's viewport, so Resize
 * has to come first.
 */
#include "app/large_view.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "common/ansi_text.h"
#include "preview/png_encoder.h"

namespace railkit::app {

std::string LargeViewTitle(const Document& doc) {
    if (doc.DocumentKind != kTrackDocument && doc.DocumentKind != kElementDocument) {
        return kLargeViewTitle;
    }
    return std::string(kLargeViewTitle) + " - " + DocumentFileName(doc.DocumentPath);
}

std::optional<LargeViewKey> LargeViewCharacterKey(char32_t typed) {
    switch (typed) {
        case U'+':
        case U'=':
            return LargeViewKey::ZoomIn;
        case U'-':
            return LargeViewKey::ZoomOut;
        case U'0':
            return LargeViewKey::Fit;
        default:
            return std::nullopt;
    }
}

namespace {

// The letter after a caption's single "&", upper case, or 0.
char AccessLetter(std::string_view caption) {
    // Stops one short of the end, so caption[i + 1] exists; a lone "&" as the last character
    // counts as no access key.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] != '&') {
            const char c = caption[i + 1];
            return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
        // Steps over the second "&" of a pair, which would otherwise be read as the start of an
        // access key: "A&&B&C" gives 'C', not 'B'.
        ++i;
    }
    return 0;
}

}  // namespace

std::optional<LargeViewKey> LargeViewAltKey(char letter) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    // AccessLetter answers 0 for a caption without an access key, so a letter of 0 has to be
    // turned away before the comparisons or it would match such a caption.
    if (letter == 0) return std::nullopt;
    if (letter == AccessLetter(kLargeFitCaption)) return LargeViewKey::Fit;
    if (letter == AccessLetter(kLargeExportCaption)) return LargeViewKey::Export;
    return std::nullopt;
}

// Fits both views at this pane's size and keeps the one that belongs to it. The whole viewport is
// replaced, so an earlier zoom or pan of the pane is lost.
void LargeViewModel::FitPane(const Document& doc, int index) {
    Pane& pane = panes_[index];
    const preview::ViewPair fitted = FitLargeView(doc, pane.View.Width, pane.View.Height);
    pane.View = index == 0 ? fitted.Plan : fitted.Side;
    pane.FollowsFit = true;
}

void LargeViewModel::Resize(const Document& doc, int pane, int width, int height) {
    const int index = Index(pane);
    Pane& target = panes_[index];
    // A collapsed pane can report a size of 0; the fit and the resize below then work with 1 pixel
    // instead.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (target.FollowsFit) {
        // The new size is stored first because FitPane takes it from the viewport.
        target.View.Width = width;
        target.View.Height = height;
        FitPane(doc, index);
    } else {
        target.View = preview::Resize(target.View, width, height);
    }
}

// A pane the user has zoomed or panned keeps its viewport, and a marked place stays marked.
void LargeViewModel::DocumentChanged(const Document& doc) {
    for (int index = 0; index < 2; ++index) {
        if (panes_[index].FollowsFit) FitPane(doc, index);
    }
}

void LargeViewModel::Fit(const Document& doc) {
    for (int index = 0; index < 2; ++index) FitPane(doc, index);
    place_.reset();
}

void DrawPlaceMark(preview::ViewSide view, const preview::Viewport& viewport, const Vector3& place,
                   preview::DrawingSurface& surface) {
    // With Scale 8 and both centres at 100, X = 5 lands at 140. In the side view Y = 2 lands at
    // 84, since pixels count downwards and heights upwards.
    const double x = viewport.Scale * place.X + viewport.CentreX;
    const double y = view == preview::ViewSide::Plan ? viewport.Scale * place.Z + viewport.CentreY
                                                     : viewport.CentreY - viewport.Scale * place.Y;
    // Tests the results, not the inputs, so a NaN or an infinity from either the place or the
    // viewport draws nothing.
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
    surface.SetLineWidth(2);
    surface.Line(fx - 9, fy - 9, fx + 9, fy + 9, kPlaceColour);
    surface.Line(fx - 9, fy + 9, fx + 9, fy - 9, kPlaceColour);
    // Leaves the surface at width 1, not at the width it had on entry.
    surface.SetLineWidth(1);
}

void LargeViewModel::ShowPlace(const Vector3& point) {
    place_ = point;
    for (int index = 0; index < 2; ++index) {
        Pane& pane = panes_[index];
        preview::Viewport& v = pane.View;
        // Written as a negation so that a NaN scale is replaced too; a closer zoom than
        // kPlaceScale is kept.
        if (!(v.Scale >= kPlaceScale)) {
            v.Scale = kPlaceScale;
            v.GridStep = preview::GridStepFor(kPlaceScale);
        }
        // Plan: (X, Z) at (s X + cx, s Z + cy); side: (X, Y) at (s X + cx, cy - s Y).
        const double u = point.X;
        const double w = index == 0 ? static_cast<double>(point.Z) : -static_cast<double>(point.Y);
        // Solves Scale * u + CentreX = Width / 2 for CentreX. With Width 400, Scale 8 and u = 10
        // it gives 120, and 8 * 10 + 120 is the middle, 200.
        v.CentreX = v.Width / 2.0 - v.Scale * u;
        v.CentreY = v.Height / 2.0 - v.Scale * w;
        // If the pane still followed the fit, the next Resize or DocumentChanged would move the
        // place out of the middle.
        pane.FollowsFit = false;
    }
}

void LargeViewModel::Wheel(int pane, double notches, double x, double y) {
    // Returning here keeps a fitted pane fitted when the wheel reports no movement.
    if (notches == 0) return;
    Pane& target = panes_[Index(pane)];
    // Notches multiply: 2 give 1.5625, -1 gives 0.8, and two half notches equal a whole one.
    target.View = preview::ZoomAbout(target.View, std::pow(kLargeViewNotchZoom, notches), x, y);
    target.FollowsFit = false;
}

// Only records the start; a click without movement leaves the pane following the fit.
void LargeViewModel::Press(int pane, int x, int y) {
    dragged_ = Index(pane);
    lastX_ = x;
    lastY_ = y;
}

bool LargeViewModel::Drag(int x, int y) {
    if (dragged_ < 0) return false;
    if (x == lastX_ && y == lastY_) return false;
    Pane& target = panes_[dragged_];
    // Pans by the step since the last call, not since Press, so lastX_ and lastY_ must move along:
    // from x = 10, drags to 13 and 15 pan by 3 and then 2.
    target.View = preview::Pan(target.View, x - lastX_, y - lastY_);
    target.FollowsFit = false;
    lastX_ = x;
    lastY_ = y;
    return true;
}

LargeViewReply LargeViewModel::Key(const Document& doc, LargeViewKey key) {
    // A zoom left at 1.0 marks the key as a pan for the loop below. Close, Export and Fit return
    // before that loop, so they never switch off FollowsFit there.
    double zoom = 1.0;
    double dx = 0;
    double dy = 0;
    switch (key) {
        case LargeViewKey::Close:
            return LargeViewReply::Close;
        case LargeViewKey::Export:
            return LargeViewReply::Export;
        case LargeViewKey::Fit:
            Fit(doc);
            return LargeViewReply::Redraw;
        case LargeViewKey::ZoomIn:
            zoom = kLargeViewNotchZoom;
            break;
        case LargeViewKey::ZoomOut:
            zoom = 1.0 / kLargeViewNotchZoom;
            break;
        // Showing what lies to the left moves the picture to the right.
        case LargeViewKey::PanLeft:
            dx = kLargeViewKeyPan;
            break;
        case LargeViewKey::PanRight:
            dx = -kLargeViewKeyPan;
            break;
        case LargeViewKey::PanUp:
            dy = kLargeViewKeyPan;
            break;
        case LargeViewKey::PanDown:
            dy = -kLargeViewKeyPan;
            break;
    }
    for (Pane& pane : panes_) {
        if (zoom != 1.0) {
            pane.View =
                preview::ZoomAbout(pane.View, zoom, pane.View.Width / 2.0, pane.View.Height / 2.0);
        } else {
            pane.View = preview::Pan(pane.View, dx, dy);
        }
        pane.FollowsFit = false;
    }
    return LargeViewReply::Redraw;
}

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
    // Has to come before the choice below, where everything that is not an element is written as a
    // track.
    if (doc.DocumentKind != kTrackDocument && doc.DocumentKind != kElementDocument) {
        return common::Status::Failure("There is no document to export.");
    }
    const bool element = doc.DocumentKind == kElementDocument;
    if (common::EndsWithNoCase(path, ".svg")) {
        // Written as it is drawn: a large picture is never whole in memory.
        return common::WriteFileAtomicStreamed(path, [&](const common::ByteSink& sink) {
            const bool written =
                element ? preview::WriteElementViewsSvg(doc.Element, doc.ElementCurve, views, sink)
                        : preview::WriteTrackViewsSvg(doc.Track, doc.TrackCurve, views, sink);
            return written ? common::Status::Success()
                           : common::Status::Failure("The drawing could not be written.");
        });
    }
    if (common::EndsWithNoCase(path, ".png")) {
        // The picture is encoded before any file is touched, so an empty result leaves an existing
        // file at path as it was.
        const std::vector<std::uint8_t> png =
            element ? preview::ElementViewsPng(doc.Element, doc.ElementCurve, views)
                    : preview::TrackViewsPng(doc.Track, doc.TrackCurve, views);
        if (png.empty()) return common::Status::Failure("This build cannot write PNG pictures.");
        return common::WriteFileAtomic(path, png);
    }
    return common::Status::Failure("Export as a name ending in .png or .svg.");
}

bool AskAndExportLargeView(Services& ask, OwnerHandle owner, const Document& doc,
                           const preview::ViewPair& views) {
    const auto request = AskExportName(ask, owner, kExportTitle, kExportFilter, "png");
    // No name means nothing to write and no message; a failed export also returns false, but after
    // telling the user.
    if (!request) return false;
    const common::Status written = ExportLargeView(doc, views, request->FileName);
    if (!written) TellExportFailure(ask, owner, kExportTitle, written.Message);
    return written.Ok;
}

}  // namespace railkit::app
