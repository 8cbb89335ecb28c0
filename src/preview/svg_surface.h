// A drawing surface that records SVG elements, for a preview that scales without blurring.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_io.h"
#include "preview/drawing_surface.h"
#include "preview/raster_surface.h"

namespace railkit::preview {

// SVG text on its way out: gathered in a buffer and handed to a sink in pieces of about 64 KiB,
// so that a picture of any size needs no more memory than that.
class SvgOutput {
  public:
    explicit SvgOutput(common::ByteSink sink) : sink_(std::move(sink)) {}
    SvgOutput(const SvgOutput&) = delete;
    SvgOutput& operator=(const SvgOutput&) = delete;

    // The buffer to append to; Pass() hands it on once it is large enough.
    std::string& Text() { return text_; }
    void Append(std::string_view text) { text_ += text; }
    void Pass() {
        if (text_.size() >= kPiece) Flush();
    }
    // Hands on whatever is gathered. After the sink has failed, nothing more is handed on.
    void Flush();
    // False once the sink has failed.
    bool Ok() const { return ok_; }

  private:
    static constexpr std::size_t kPiece = 64 * 1024;
    common::ByteSink sink_;
    std::string text_;
    bool ok_ = true;
};

// Records every drawing operation as SVG markup in pixel units (lines on pixel centres, one unit
// per pixel). Lines that join end to end in one colour and pen become one polyline; a corner
// less than a pixel from the last one kept is left out, which the picture cannot show, and so is
// a line wholly outside the surface. Clear()
// forgets what was drawn before when the markup is kept in memory, and paints over it when it
// streams.
class SvgSurface : public DrawingSurface {
  public:
    // An empty drawing of width x height pixels, its markup kept in memory (Body()).
    explicit SvgSurface(int width = kPreviewSize, int height = kPreviewSize);
    // The same, its markup appended to out as it is drawn (out must outlive the surface).
    SvgSurface(int width, int height, SvgOutput& out);
    SvgSurface(const SvgSurface&) = delete;
    SvgSurface& operator=(const SvgSurface&) = delete;

    // The size in pixels.
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The recorded elements, one per line, without the enclosing <svg>; empty when the surface
    // streams. Ends the polyline being drawn.
    const std::string& Body();
    // Ends the polyline being drawn, so that everything drawn is in the markup.
    void Finish();

    void Clear(Rgb colour) override;
    void SetLineWidth(int pixels) override;
    void Line(float x1, float y1, float x2, float y2, Rgb colour) override;
    void Point(float x, float y, Rgb colour) override;
    void FillRect(float x, float y, float width, float height, Rgb colour) override;

  private:
    struct Corner {
        float X = 0, Y = 0;
    };
    std::string& Out();
    void Passed();
    void Emit(const Corner& c);
    void Keep(const Corner& c);
    void Extend(const Corner& to);

    int width_;
    int height_;
    int lineWidth_ = 1;
    std::string body_;
    SvgOutput* stream_ = nullptr;

    // The run of lines being drawn: its colour and pen, the end of its last line (where the next
    // one must start to join it), the corners written, the last corner left out.
    bool open_ = false;
    Rgb colour_;
    int runWidth_ = 1;
    Corner end_;
    Corner first_, second_;
    std::size_t corners_ = 0;  // corners kept so far (polyline written from the third on)
    Corner last_;              // the last corner kept
    bool pending_ = false;     // end_ was left out and is not yet written
};

// A view to place in a combined SVG document: its surface and the x of its left edge.
struct SvgView {
    SvgSurface* Surface = nullptr;
    int Left = 0;
};

// A complete SVG document of width x height pixels with a background colour, each view placed at
// its Left and clipped to its own area.
std::string SvgDocument(int width, int height, Rgb background, const std::vector<SvgView>& views);

// A view of a streamed document: its size, the x of its left edge and what draws it.
struct SvgStreamView {
    int Width = 0;
    int Height = 0;
    int Left = 0;
    std::function<void(SvgSurface&)> Draw;
};

// The document SvgDocument makes, handed to out as each view is drawn in turn; flushed at the
// end.
void WriteSvgDocument(int width, int height, Rgb background,
                      const std::vector<SvgStreamView>& views, SvgOutput& out);

}  // namespace railkit::preview
