// The drawing operations the previews need, so that the window, the raster image and the SVG
// output all show the same picture.
#pragma once

#include <cstdint>
#include <vector>

namespace railkit::preview {

// A colour as red, green and blue, 0 to 255 each.
struct Rgb {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A point in pixel units (see DrawingSurface for the axes).
struct PointF {
    float X = 0;
    float Y = 0;
};

// A drawing area in pixel units: origin at the top left, x to the right, y downwards. Coordinates
// are pixel centres (x = 3 is the fourth column); anything outside the area is clipped.
class DrawingSurface {
  public:
    virtual ~DrawingSurface() = default;

    // Fills the whole area with colour.
    virtual void Clear(Rgb colour) = 0;

    // Sets the pen width in pixels (at least 1) for the following lines and points.
    virtual void SetLineWidth(int pixels) = 0;

    // A straight line from (x1, y1) to (x2, y2), both ends included, in the pen width.
    virtual void Line(float x1, float y1, float x2, float y2, Rgb colour) = 0;

    // A dot at (x, y), as wide as the pen (a square of width x width pixels).
    virtual void Point(float x, float y, Rgb colour) = 0;

    // Fills the rectangle of width by height pixels whose top left pixel is (x, y).
    virtual void FillRect(float x, float y, float width, float height, Rgb colour) = 0;

    // Straight lines in the pen width through points in turn (nothing for fewer than two).
    virtual void Polyline(const std::vector<PointF>& points, Rgb colour);

    // Fills the polygon through points (closed, even-odd rule): on each row of pixel centres y,
    // the pixels whose centres lie in [left, right) of each span between two crossings.
    virtual void FillPolygon(const std::vector<PointF>& points, Rgb colour);
};

}  // namespace railkit::preview
