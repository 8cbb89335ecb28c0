// The large view of the document: both views at any size and scale, fitted, zoomed and panned,
// drawn by the core, and exported as PNG or SVG. LargeViewModel keeps what the user did to the
// two panes; the views forward their wheel, drag, size and keys to it and draw what it says.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/document.h"
#include "app/layout.h"
#include "app/services.h"
#include "common/file_io.h"
#include "preview/raster_surface.h"
#include "preview/viewport.h"

namespace railkit::app {

// The title of the large view's window without a document.
inline constexpr const char* kLargeViewTitle = "Large View";
// The buttons above the two views.
inline constexpr const char* kLargeFitCaption = "&Fit";
inline constexpr const char* kLargeExportCaption = "&Export...";
// The export dialog's title and filter.
inline constexpr const char* kExportTitle = "Export View...";
inline constexpr const char* kExportFilter =
    "PNG Pictures (*.png)|*.png|SVG Drawings (*.svg)|*.svg";

// The zoom of one wheel notch or one press of "+".
inline constexpr double kLargeViewNotchZoom = 1.25;
// The least scale (pixels per metre) at which the large view shows a place of the check.
inline constexpr double kPlaceScale = 8.0;
// The pixels one press of an arrow key moves the views by.
inline constexpr int kLargeViewKeyPan = 40;

// The title of the large view's window: "Large View - <file name>", or "Large View" without a
// document.
std::string LargeViewTitle(const Document& doc);

// The keys the large view answers besides its buttons' own (Tab, Space and Enter, Alt+F for
// Fit, Alt+E for Export...).
enum class LargeViewKey : std::uint8_t {
    ZoomIn,    // "+" (and "=", the same key without Shift on many keyboards)
    ZoomOut,   // "-"
    Fit,       // "0"
    PanLeft,   // the arrow keys: the views move to show what lies that way
    PanRight,  //
    PanUp,     //
    PanDown,   //
    Close,     // Escape
    Export,    // Alt with the Export... button's access key
};

// The key a typed character stands for ('+', '=', '-', '0'), or nothing.
std::optional<LargeViewKey> LargeViewCharacterKey(char32_t typed);

// The button a letter pressed with Alt stands for (the access keys of the captions, any case:
// 'F' Fit, 'E' Export...), or nothing.
std::optional<LargeViewKey> LargeViewAltKey(char letter);

// What a view does after the model took a key.
enum class LargeViewReply : std::uint8_t { None, Redraw, Close, Export };

// The state of the large view's two panes: each pane's viewport and whether it still follows the
// fit (it frames the whole document at every size and after every change until the user zooms
// or pans it), and the drag under way.
class LargeViewModel {
  public:
    static constexpr int kPlanPane = 0;
    static constexpr int kSidePane = 1;

    // Pane's size in pixels changed: a pane that follows the fit frames the document anew,
    // another keeps its scale and the point at its middle.
    void Resize(const Document& doc, int pane, int width, int height);
    // The document changed: each pane that follows the fit frames it anew.
    void DocumentChanged(const Document& doc);
    // Both panes frame the whole document and follow the fit again.
    void Fit(const Document& doc);
    // Zooms pane by notches wheel notches (positive closer) about its pixel (x, y), which stays
    // where it is; the pane stops following the fit.
    void Wheel(int pane, double notches, double x, double y);
    // A drag with the left button: Press starts it in pane at (x, y); Drag moves that pane with
    // the pointer (true when it moved); Release ends it. Any one coordinate system will do, as
    // long as the three calls use the same one.
    void Press(int pane, int x, int y);
    bool Drag(int x, int y);
    void Release() { dragged_ = -1; }
    bool Dragging() const { return dragged_ >= 0; }
    // A key: zooms both panes about their middles, moves them or fits them (Redraw), or asks
    // the view to close or to export.
    LargeViewReply Key(const Document& doc, LargeViewKey key);

    // Shows point (metres) in the middle of both panes, at a scale of at least kPlaceScale
    // pixels per metre, and marks it (Place); the panes stop following the fit.
    void ShowPlace(const Vector3& point);
    // The point ShowPlace marked, until Fit.
    const std::optional<Vector3>& Place() const { return place_; }

    // The viewport of pane (kPlanPane or kSidePane).
    const preview::Viewport& View(int pane) const { return panes_[Index(pane)].View; }
    preview::ViewPair Views() const { return {panes_[0].View, panes_[1].View}; }
    bool FollowsFit(int pane) const { return panes_[Index(pane)].FollowsFit; }

  private:
    struct Pane {
        preview::Viewport View{};
        bool FollowsFit = true;
    };
    static int Index(int pane) { return pane == kSidePane ? 1 : 0; }
    void FitPane(const Document& doc, int index);

    Pane panes_[2]{};
    std::optional<Vector3> place_;
    int dragged_ = -1;
    int lastX_ = 0;
    int lastY_ = 0;
};

// Both views fitted to panes of width x height pixels (the document's kind decides which
// drawing; without a document the track rule frames an empty view).
preview::ViewPair FitLargeView(const Document& doc, int width, int height);
// One of them: view fitted to a pane of width x height pixels, as FitLargeView fits it.
preview::Viewport FitLargeView(const Document& doc, preview::ViewSide view, int width, int height);

// Draws one view of the document through viewport into surface (of the viewport's size).
void DrawLargeView(const Document& doc, preview::ViewSide view, const preview::Viewport& viewport,
                   preview::DrawingSurface& surface);

// The colour of the mark of a place in the large view.
inline constexpr preview::Rgb kPlaceColour{255, 0, 255};

// Draws a cross 9 pixels each way, 2 pixels wide, over place (metres) in one view.
void DrawPlaceMark(preview::ViewSide view, const preview::Viewport& viewport, const Vector3& place,
                   preview::DrawingSurface& surface);

// Writes both views side by side to path: a PNG picture for a name ending in ".png", an SVG
// drawing for ".svg" (any case), replacing the file atomically. Fails with a sentence for the
// user for another ending, without a document, or when the file cannot be written.
common::Status ExportLargeView(const Document& doc, const preview::ViewPair& views,
                               const std::string& path);

// "Export...": asks ask for a file name (the PNG and SVG filter, owned by owner) and writes both
// views there, telling of a failure in a message box. True when a file was written.
bool AskAndExportLargeView(Services& ask, OwnerHandle owner, const Document& doc,
                           const preview::ViewPair& views);

}  // namespace railkit::app
