// A drawing surface backed by RGB pixels in memory: the picture the window shows and the CLI
// writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "preview/drawing_surface.h"

namespace railkit::preview {

// The size of one preview box in pixels.
inline constexpr int kPreviewSize = 220;

// width x height pixels, 3 bytes each (R, G, B), row after row from the top, no padding: the
// layout of QImage::Format_RGB888 with a stride of 3 * width. Starts black.
class RasterSurface : public DrawingSurface {
  public:
    // A black surface of width x height pixels (a negative size counts as 0).
    explicit RasterSurface(int width = kPreviewSize, int height = kPreviewSize);

    // The size in pixels.
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Bytes per row (3 * Width()).
    int Stride() const { return 3 * width_; }
    // The pixel bytes, Stride() * Height() of them.
    const std::uint8_t* Data() const { return pixels_.data(); }
    // The same bytes as a vector.
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    // The colour of pixel (x, y); black outside the area.
    Rgb PixelAt(int x, int y) const;
    // The pen width last set, in pixels (1 to start with).
    int LineWidth() const { return lineWidth_; }

    // The drawing operations of DrawingSurface; SetLineWidth keeps 1 to 64 pixels.
    void Clear(Rgb colour) override;
    void SetLineWidth(int pixels) override;
    void Line(float x1, float y1, float x2, float y2, Rgb colour) override;
    void Point(float x, float y, Rgb colour) override;
    void FillRect(float x, float y, float width, float height, Rgb colour) override;

    // Copies source onto this surface with its top left pixel at (left, top), clipped.
    void Blit(const RasterSurface& source, int left, int top);

  private:
    void SetPixel(long long x, long long y, Rgb colour);
    void Dab(long long x, long long y, Rgb colour);  // one pen-sized square centred on (x, y)

    int width_;
    int height_;
    int lineWidth_ = 1;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace railkit::preview
