#include "preview/svg_surface.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace railkit::preview {
namespace {

// The shortest text that reads back as the same float.
std::string Number(double v) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(v));
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string Colour(Rgb c) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text = "#";
    for (std::uint8_t v : {c.R, c.G, c.B}) {
        text += kHex[v >> 4];
        text += kHex[v & 15];
    }
    return text;
}

std::string Rect(double x, double y, double width, double height, Rgb colour) {
    return "<rect x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" width=\"" + Number(width) +
           "\" height=\"" + Number(height) + "\" fill=\"" + Colour(colour) + "\"/>\n";
}

bool Finite(float a, float b) { return std::isfinite(a) && std::isfinite(b); }

}  // namespace

SvgSurface::SvgSurface(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {}

void SvgSurface::Clear(Rgb colour) { body_ = Rect(0, 0, width_, height_, colour); }

void SvgSurface::SetLineWidth(int pixels) { lineWidth_ = std::clamp(pixels, 1, 64); }

void SvgSurface::Line(float x1, float y1, float x2, float y2, Rgb colour) {
    if (!Finite(x1, y1) || !Finite(x2, y2)) return;
    // Pixel (x, y) covers x .. x + 1, so a line through pixel centres sits half a unit in; square
    // caps include both end pixels, as the raster does.
    body_ += "<line x1=\"" + Number(x1 + 0.5) + "\" y1=\"" + Number(y1 + 0.5) + "\" x2=\"" +
             Number(x2 + 0.5) + "\" y2=\"" + Number(y2 + 0.5) + "\" stroke=\"" + Colour(colour) +
             "\" stroke-width=\"" + std::to_string(lineWidth_) + "\" stroke-linecap=\"square\"/>\n";
}

void SvgSurface::Point(float x, float y, Rgb colour) {
    if (!Finite(x, y)) return;
    const double half = lineWidth_ / 2.0;
    body_ += Rect(x + 0.5 - half, y + 0.5 - half, lineWidth_, lineWidth_, colour);
}

void SvgSurface::FillRect(float x, float y, float width, float height, Rgb colour) {
    if (!Finite(x, y) || !Finite(width, height) || width <= 0 || height <= 0) return;
    body_ += Rect(x, y, width, height, colour);
}

std::string SvgDocument(int width, int height, Rgb background, const std::vector<SvgView>& views) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    text += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
            "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) +
            " " + std::to_string(height) + "\" shape-rendering=\"crispEdges\">\n";
    text += Rect(0, 0, width, height, background);
    for (std::size_t i = 0; i < views.size(); ++i) {
        const SvgSurface* view = views[i].Surface;
        if (!view) continue;
        const std::string id = "view" + std::to_string(i);
        text += "<clipPath id=\"" + id + "\"><rect x=\"0\" y=\"0\" width=\"" +
                std::to_string(view->Width()) + "\" height=\"" + std::to_string(view->Height()) +
                "\"/></clipPath>\n";
        text += "<g transform=\"translate(" + std::to_string(views[i].Left) + ",0)\">\n";
        text += "<g clip-path=\"url(#" + id + ")\">\n";
        text += view->Body();
        text += "</g>\n</g>\n";
    }
    text += "</svg>\n";
    return text;
}

}  // namespace railkit::preview
