#include "preview/raster_surface.h"

#include <algorithm>
#include <cmath>

namespace railkit::preview {
namespace {

// Far enough outside any surface that clamping cannot change which pixels are inside, and small
// enough to convert to an integer safely.
constexpr double kFar = 1.0e9;

double Clamp(double v) { return std::clamp(v, -kFar, kFar); }

bool Finite(float a, float b) { return std::isfinite(a) && std::isfinite(b); }

}  // namespace

RasterSurface::RasterSurface(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3, 0) {}

Rgb RasterSurface::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const std::size_t at = (static_cast<std::size_t>(y) * width_ + x) * 3;
    return {pixels_[at], pixels_[at + 1], pixels_[at + 2]};
}

void RasterSurface::SetPixel(long long x, long long y, Rgb colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const std::size_t at = (static_cast<std::size_t>(y) * width_ + static_cast<std::size_t>(x)) * 3;
    pixels_[at] = colour.R;
    pixels_[at + 1] = colour.G;
    pixels_[at + 2] = colour.B;
}

void RasterSurface::Dab(long long x, long long y, Rgb colour) {
    const int before = (lineWidth_ - 1) / 2;
    const int after = lineWidth_ / 2;
    for (long long py = y - before; py <= y + after; ++py) {
        for (long long px = x - before; px <= x + after; ++px) SetPixel(px, py, colour);
    }
}

void RasterSurface::Clear(Rgb colour) {
    for (std::size_t at = 0; at < pixels_.size(); at += 3) {
        pixels_[at] = colour.R;
        pixels_[at + 1] = colour.G;
        pixels_[at + 2] = colour.B;
    }
}

void RasterSurface::SetLineWidth(int pixels) { lineWidth_ = std::clamp(pixels, 1, 64); }

void RasterSurface::Line(float x1, float y1, float x2, float y2, Rgb colour) {
    if (!Finite(x1, y1) || !Finite(x2, y2)) return;
    // Both ends snap to their pixels; the line then steps one pixel at a time along its longer
    // direction. Only the steps that can touch the surface are visited, so a line reaching far
    // outside costs no more than one across it.
    const double ax = Clamp(std::nearbyint(static_cast<double>(x1)));
    const double ay = Clamp(std::nearbyint(static_cast<double>(y1)));
    const double bx = Clamp(std::nearbyint(static_cast<double>(x2)));
    const double by = Clamp(std::nearbyint(static_cast<double>(y2)));
    const double dx = bx - ax;
    const double dy = by - ay;
    if (dx == 0.0 && dy == 0.0) {
        Dab(static_cast<long long>(ax), static_cast<long long>(ay), colour);
        return;
    }
    const bool alongX = std::fabs(dx) >= std::fabs(dy);
    const double start = alongX ? ax : ay;
    const double end = alongX ? bx : by;
    const double crossStart = alongX ? ay : ax;
    const double slope = alongX ? dy / dx : dx / dy;
    const double limit = (alongX ? width_ : height_) - 1;
    const double margin = lineWidth_;
    const double lo = std::max(std::min(start, end), -margin);
    const double hi = std::min(std::max(start, end), limit + margin);
    for (double m = lo; m <= hi; m += 1.0) {
        const double cross = Clamp(std::nearbyint(crossStart + (m - start) * slope));
        const auto major = static_cast<long long>(m);
        const auto minor = static_cast<long long>(cross);
        if (alongX) {
            Dab(major, minor, colour);
        } else {
            Dab(minor, major, colour);
        }
    }
}

void RasterSurface::Point(float x, float y, Rgb colour) {
    if (!Finite(x, y)) return;
    Dab(static_cast<long long>(Clamp(std::nearbyint(static_cast<double>(x)))),
        static_cast<long long>(Clamp(std::nearbyint(static_cast<double>(y)))), colour);
}

void RasterSurface::FillRect(float x, float y, float width, float height, Rgb colour) {
    if (!Finite(x, y) || !Finite(width, height)) return;
    const double left = std::max(std::nearbyint(static_cast<double>(x)), 0.0);
    const double top = std::max(std::nearbyint(static_cast<double>(y)), 0.0);
    const double right =
        std::min(std::nearbyint(static_cast<double>(x) + width), static_cast<double>(width_));
    const double bottom =
        std::min(std::nearbyint(static_cast<double>(y) + height), static_cast<double>(height_));
    for (double py = top; py < bottom; py += 1.0) {
        for (double px = left; px < right; px += 1.0) {
            SetPixel(static_cast<long long>(px), static_cast<long long>(py), colour);
        }
    }
}

void RasterSurface::Blit(const RasterSurface& source, int left, int top) {
    for (int y = 0; y < source.height_; ++y) {
        for (int x = 0; x < source.width_; ++x) {
            SetPixel(static_cast<long long>(left) + x, static_cast<long long>(top) + y,
                     source.PixelAt(x, y));
        }
    }
}

}  // namespace railkit::preview
