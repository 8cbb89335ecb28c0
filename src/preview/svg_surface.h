// A drawing surface that records SVG elements, for a preview that scales without blurring.
#pragma once

#include <string>
#include <vector>

#include "preview/drawing_surface.h"
#include "preview/raster_surface.h"

namespace railkit::preview {

// Records every drawing operation as SVG markup in pixel units (lines on pixel centres, one unit
// per pixel). Clear() forgets what was drawn before.
class SvgSurface : public DrawingSurface {
  public:
    // An empty drawing of width x height pixels.
    explicit SvgSurface(int width = kPreviewSize, int height = kPreviewSize);

    // The size in pixels.
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The recorded elements, one per line, without the enclosing <svg>.
    const std::string& Body() const { return body_; }

    void Clear(Rgb colour) override;
    void SetLineWidth(int pixels) override;
    void Line(float x1, float y1, float x2, float y2, Rgb colour) override;
    void Point(float x, float y, Rgb colour) override;
    void FillRect(float x, float y, float width, float height, Rgb colour) override;

  private:
    int width_;
    int height_;
    int lineWidth_ = 1;
    std::string body_;
};

// A view to place in a combined SVG document: its surface and the x of its left edge.
struct SvgView {
    const SvgSurface* Surface = nullptr;
    int Left = 0;
};

// A complete SVG document of width x height pixels with a background colour, each view placed at
// its Left and clipped to its own area.
std::string SvgDocument(int width, int height, Rgb background, const std::vector<SvgView>& views);

}  // namespace railkit::preview
