#include "preview/svg_surface.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace railkit::preview {
namespace {

// Appends the shortest text that reads back as the same float.
void AppendNumber(std::string& out, double v) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(v));
    if (ec == std::errc()) {
        out.append(buffer, end);
    } else {
        out += '0';
    }
}

void AppendColour(std::string& out, Rgb c) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '#';
    for (std::uint8_t v : {c.R, c.G, c.B}) {
        out += kHex[v >> 4];
        out += kHex[v & 15];
    }
}

void AppendRect(std::string& out, double x, double y, double width, double height, Rgb colour) {
    out += "<rect x=\"";
    AppendNumber(out, x);
    out += "\" y=\"";
    AppendNumber(out, y);
    out += "\" width=\"";
    AppendNumber(out, width);
    out += "\" height=\"";
    AppendNumber(out, height);
    out += "\" fill=\"";
    AppendColour(out, colour);
    out += "\"/>\n";
}

// The stroke of a line or polyline: colour, pen width and square caps. Pixel (x, y) covers x ..
// x + 1, so a line through pixel centres sits half a unit in; square caps include both end
// pixels, as the raster does.
void AppendStroke(std::string& out, Rgb colour, int width) {
    out += "stroke=\"";
    AppendColour(out, colour);
    out += "\" stroke-width=\"";
    out += std::to_string(width);
    out += "\" stroke-linecap=\"square\"";
}

bool BothFinite(float a, float b) { return std::isfinite(a) && std::isfinite(b); }

std::string DocumentHead(int width, int height, Rgb background) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    text += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
            "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) +
            " " + std::to_string(height) + "\" shape-rendering=\"crispEdges\">\n";
    AppendRect(text, 0, 0, width, height, background);
    return text;
}

std::string ViewHead(std::size_t index, int left, int width, int height) {
    const std::string id = "view" + std::to_string(index);
    return "<clipPath id=\"" + id + "\"><rect x=\"0\" y=\"0\" width=\"" + std::to_string(width) +
           "\" height=\"" + std::to_string(height) + "\"/></clipPath>\n" +
           "<g transform=\"translate(" + std::to_string(left) + ",0)\">\n" +
           "<g clip-path=\"url(#" + id + ")\">\n";
}

constexpr std::string_view kViewTail = "</g>\n</g>\n";
constexpr std::string_view kDocumentTail = "</svg>\n";

}  // namespace

void SvgOutput::Flush() {
    if (ok_ && !text_.empty()) {
        ok_ = sink_(reinterpret_cast<const std::uint8_t*>(text_.data()), text_.size());
    }
    text_.clear();
}

SvgSurface::SvgSurface(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {}

SvgSurface::SvgSurface(int width, int height, SvgOutput& out) : SvgSurface(width, height) {
    stream_ = &out;
}

std::string& SvgSurface::Out() { return stream_ ? stream_->Text() : body_; }

void SvgSurface::Passed() {
    if (stream_) stream_->Pass();
}

const std::string& SvgSurface::Body() {
    Finish();
    return body_;
}

void SvgSurface::Emit(const Corner& c) {
    std::string& out = Out();
    AppendNumber(out, c.X + 0.5);
    out += ',';
    AppendNumber(out, c.Y + 0.5);
}

void SvgSurface::Finish() {
    if (!open_) return;
    open_ = false;
    if (pending_) {
        // The run's last end is always drawn, however close to the corner before it.
        Keep(end_);
    }
    std::string& out = Out();
    if (corners_ >= 3) {
        out += "\"/>\n";
    } else {
        // A run of one line, or of lines that all stayed within a pixel: one line.
        const Corner& to = corners_ == 2 ? second_ : first_;
        out += "<line x1=\"";
        AppendNumber(out, first_.X + 0.5);
        out += "\" y1=\"";
        AppendNumber(out, first_.Y + 0.5);
        out += "\" x2=\"";
        AppendNumber(out, to.X + 0.5);
        out += "\" y2=\"";
        AppendNumber(out, to.Y + 0.5);
        out += "\" ";
        AppendStroke(out, colour_, runWidth_);
        out += "/>\n";
    }
    Passed();
}

void SvgSurface::Keep(const Corner& c) {
    pending_ = false;
    last_ = c;
    ++corners_;
    if (corners_ == 2) {
        second_ = c;
    } else if (corners_ == 3) {
        std::string& out = Out();
        out += "<polyline fill=\"none\" ";
        AppendStroke(out, colour_, runWidth_);
        out += " points=\"";
        Emit(first_);
        out += ' ';
        Emit(second_);
        out += ' ';
        Emit(c);
    } else if (corners_ > 3) {
        Out() += ' ';
        Emit(c);
        Passed();
    }
}

void SvgSurface::Extend(const Corner& to) {
    end_ = to;
    const double dx = static_cast<double>(to.X) - last_.X;
    const double dy = static_cast<double>(to.Y) - last_.Y;
    if (dx * dx + dy * dy >= 1.0) {
        Keep(to);
    } else {
        pending_ = true;
    }
}

void SvgSurface::Clear(Rgb colour) {
    if (stream_) {
        // What is already handed on cannot be taken back: paint over it.
        Finish();
    } else {
        open_ = false;
        body_.clear();
    }
    AppendRect(Out(), 0, 0, width_, height_, colour);
    Passed();
}

void SvgSurface::SetLineWidth(int pixels) { lineWidth_ = std::clamp(pixels, 1, 64); }

void SvgSurface::Line(float x1, float y1, float x2, float y2, Rgb colour) {
    if (!BothFinite(x1, y1) || !BothFinite(x2, y2)) return;
    // A line wholly beyond one edge (with room for the pen) shows nothing: it is left out, and
    // the run of lines ends there.
    const float reach = static_cast<float>(lineWidth_) + 1.0f;
    if ((x1 < -reach && x2 < -reach) || (y1 < -reach && y2 < -reach) ||
        (x1 > width_ + reach && x2 > width_ + reach) ||
        (y1 > height_ + reach && y2 > height_ + reach)) {
        Finish();
        return;
    }
    if (open_ && colour == colour_ && lineWidth_ == runWidth_ && x1 == end_.X && y1 == end_.Y) {
        Extend({x2, y2});
        return;
    }
    Finish();
    open_ = true;
    colour_ = colour;
    runWidth_ = lineWidth_;
    first_ = last_ = end_ = {x1, y1};
    corners_ = 1;
    pending_ = false;
    Extend({x2, y2});
}

void SvgSurface::Point(float x, float y, Rgb colour) {
    if (!BothFinite(x, y)) return;
    Finish();
    const double half = lineWidth_ / 2.0;
    AppendRect(Out(), x + 0.5 - half, y + 0.5 - half, lineWidth_, lineWidth_, colour);
    Passed();
}

void SvgSurface::FillRect(float x, float y, float width, float height, Rgb colour) {
    if (!BothFinite(x, y) || !BothFinite(width, height) || width <= 0 || height <= 0) return;
    Finish();
    AppendRect(Out(), x, y, width, height, colour);
    Passed();
}

std::string SvgDocument(int width, int height, Rgb background, const std::vector<SvgView>& views) {
    std::string text = DocumentHead(width, height, background);
    for (std::size_t i = 0; i < views.size(); ++i) {
        SvgSurface* view = views[i].Surface;
        if (!view) continue;
        text += ViewHead(i, views[i].Left, view->Width(), view->Height());
        text += view->Body();
        text += kViewTail;
    }
    text += kDocumentTail;
    return text;
}

void WriteSvgDocument(int width, int height, Rgb background,
                      const std::vector<SvgStreamView>& views, SvgOutput& out) {
    out.Append(DocumentHead(width, height, background));
    for (std::size_t i = 0; i < views.size(); ++i) {
        const SvgStreamView& view = views[i];
        out.Append(ViewHead(i, view.Left, std::max(view.Width, 0), std::max(view.Height, 0)));
        SvgSurface surface(view.Width, view.Height, out);
        if (view.Draw) view.Draw(surface);
        surface.Finish();
        out.Append(kViewTail);
        out.Pass();
    }
    out.Append(kDocumentTail);
    out.Flush();
}

}  // namespace railkit::preview
