#include "preview/raster_surface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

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
    if (lineWidth_ == 1) {
        SetPixel(x, y, colour);
        return;
    }
    const int before = (lineWidth_ - 1) / 2;
    const int after = lineWidth_ / 2;
    for (long long py = y - before; py <= y + after; ++py) {
        for (long long px = x - before; px <= x + after; ++px) SetPixel(px, py, colour);
    }
}

void RasterSurface::Clear(Rgb colour) {
    if (pixels_.empty()) return;
    pixels_[0] = colour.R;
    pixels_[1] = colour.G;
    pixels_[2] = colour.B;
    // Doubling copies: the filled part is copied onto the part after it.
    for (std::size_t filled = 3; filled < pixels_.size(); filled *= 2) {
        const std::size_t n = std::min(filled, pixels_.size() - filled);
        std::memcpy(pixels_.data() + filled, pixels_.data(), n);
    }
}

void RasterSurface::SetLineWidth(int pixels) { lineWidth_ = std::clamp(pixels, 1, 64); }

void RasterSurface::Line(float x1, float y1, float x2, float y2, Rgb colour) {
    if (!Finite(x1, y1) || !Finite(x2, y2)) return;
    // A line wholly beyond one edge (with room for the pen) touches nothing.
    const float reach = static_cast<float>(lineWidth_) + 1.0f;
    if ((x1 < -reach && x2 < -reach) || (y1 < -reach && y2 < -reach) ||
        (x1 > width_ + reach && x2 > width_ + reach) ||
        (y1 > height_ + reach && y2 > height_ + reach)) {
        return;
    }
    // Both ends snap to their pixels; the line then steps one pixel at a time along its longer
    // direction, the other coordinate rounded exactly (ties to even) in integers. Only the steps
    // that can touch the surface are visited, so a line reaching far outside costs no more than
    // one across it. std::rint gives std::nearbyint's values (ties to even) in the default
    // rounding mode, which the program never changes, without nearbyint's cost of keeping the
    // inexact flag untouched (a large part of a preview's time in some runtimes).
    const auto ax = static_cast<long long>(Clamp(std::rint(static_cast<double>(x1))));
    const auto ay = static_cast<long long>(Clamp(std::rint(static_cast<double>(y1))));
    const auto bx = static_cast<long long>(Clamp(std::rint(static_cast<double>(x2))));
    const auto by = static_cast<long long>(Clamp(std::rint(static_cast<double>(y2))));
    if (ax == bx && ay == by) {
        Dab(ax, ay, colour);
        return;
    }
    const bool alongX = std::llabs(bx - ax) >= std::llabs(by - ay);
    // Walk from the end with the smaller major coordinate.
    long long start = alongX ? ax : ay, end = alongX ? bx : by;
    long long crossStart = alongX ? ay : ax, crossEnd = alongX ? by : bx;
    if (start > end) {
        std::swap(start, end);
        std::swap(crossStart, crossEnd);
    }
    const long long run = end - start;  // > 0
    const long long rise = crossEnd - crossStart;
    const long long limit = (alongX ? width_ : height_) - 1;
    const long long crossLimit = (alongX ? height_ : width_) - 1;
    const long long lo = std::max(start, -static_cast<long long>(lineWidth_));
    const long long hi = std::min(end, limit + lineWidth_);
    if (lo > hi) return;
    if (rise == 0 && lineWidth_ == 1) {
        // Grid lines and axes: straight along a row or a column.
        const long long from = std::max(lo, 0LL);
        const long long to = std::min(hi, limit);
        if (crossStart < 0 || crossStart > crossLimit || from > to) return;
        const auto first = static_cast<std::size_t>(from);
        const auto last = static_cast<std::size_t>(to);
        const std::size_t across = static_cast<std::size_t>(crossStart);
        const std::size_t step = alongX ? 3 : 3 * static_cast<std::size_t>(width_);
        std::uint8_t* pixel =
            pixels_.data() + (alongX ? across * static_cast<std::size_t>(width_) + first
                                     : first * static_cast<std::size_t>(width_) + across) *
                                 3;
        for (std::size_t m = first; m <= last; ++m, pixel += step) {
            pixel[0] = colour.R;
            pixel[1] = colour.G;
            pixel[2] = colour.B;
        }
        return;
    }
    // rise * (m - start) / run as a quotient q and remainder 0 <= r < run, advanced step by step
    // (one division per line, not per pixel).
    auto floorDivide = [](long long num, long long den, long long& q, long long& r) {
        q = num / den;
        r = num % den;
        if (r < 0) {
            r += den;
            --q;
        }
    };
    long long q, r, stepQ, stepR;
    floorDivide(rise * (lo - start), run, q, r);
    floorDivide(rise, run, stepQ, stepR);
    for (long long m = lo; m <= hi; ++m) {
        // Rounded to the nearest integer, ties to even.
        const bool up = 2 * r > run || (2 * r == run && (q & 1));
        const long long cross = crossStart + q + (up ? 1 : 0);
        if (lineWidth_ > 1) {
            Dab(alongX ? m : cross, alongX ? cross : m, colour);
        } else if (m >= 0 && m <= limit && cross >= 0 && cross <= crossLimit) {
            // The common one-pixel pen, written directly.
            const std::size_t x = static_cast<std::size_t>(alongX ? m : cross);
            const std::size_t y = static_cast<std::size_t>(alongX ? cross : m);
            std::uint8_t* pixel = pixels_.data() + (y * static_cast<std::size_t>(width_) + x) * 3;
            pixel[0] = colour.R;
            pixel[1] = colour.G;
            pixel[2] = colour.B;
        }
        q += stepQ;
        r += stepR;
        if (r >= run) {
            r -= run;
            ++q;
        }
    }
}

void RasterSurface::Point(float x, float y, Rgb colour) {
    if (!Finite(x, y)) return;
    Dab(static_cast<long long>(Clamp(std::rint(static_cast<double>(x)))),
        static_cast<long long>(Clamp(std::rint(static_cast<double>(y)))), colour);
}

void RasterSurface::FillRect(float x, float y, float width, float height, Rgb colour) {
    if (!Finite(x, y) || !Finite(width, height)) return;
    const double left = std::max(std::rint(static_cast<double>(x)), 0.0);
    const double top = std::max(std::rint(static_cast<double>(y)), 0.0);
    const double right =
        std::min(std::rint(static_cast<double>(x) + width), static_cast<double>(width_));
    const double bottom =
        std::min(std::rint(static_cast<double>(y) + height), static_cast<double>(height_));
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
