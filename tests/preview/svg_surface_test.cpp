#include "preview/svg_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "preview/palette.h"
#include "preview/preview_sheet.h"
#include "preview/track_preview.h"
#include "preview/viewport.h"
#include "tests/support/track_builder.h"

namespace railkit::preview {
namespace {

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(SvgSurface, RecordsEachOperationInPixelUnits) {
    SvgSurface s;
    s.Clear({0, 0, 0});
    s.Line(0, 110, 220, 110, {64, 64, 64});
    s.SetLineWidth(3);
    s.Point(10, 20, {255, 255, 0});
    EXPECT_EQ(s.Body(),
              "<rect x=\"0\" y=\"0\" width=\"220\" height=\"220\" fill=\"#000000\"/>\n"
              "<line x1=\"0.5\" y1=\"110.5\" x2=\"220.5\" y2=\"110.5\" stroke=\"#404040\" "
              "stroke-width=\"1\" stroke-linecap=\"square\"/>\n"
              "<rect x=\"9\" y=\"19\" width=\"3\" height=\"3\" fill=\"#ffff00\"/>\n");
    s.Clear({1, 2, 3});
    EXPECT_EQ(Count(s.Body(), "<"), 1u);
}

TEST(SvgSurface, SkipsWhatCannotBeDrawn) {
    SvgSurface s;
    s.Line(std::numeric_limits<float>::quiet_NaN(), 0, 1, 1, {});
    s.FillRect(0, 0, -5, 5, {});
    EXPECT_EQ(s.Body(), "");
}

TEST(SvgSheet, PlacesBothViewsSideBySideEachClipped) {
    const track::TrackRecord t = testing::MakeSampleTrack();
    SvgSurface plan, side;
    DrawTrackPreview(t, geometry::SampleTrackCurve(t), plan, side);
    const std::string svg = SvgSheet(plan, side);
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("width=\"444\" height=\"220\""), std::string::npos);
    EXPECT_NE(svg.find("translate(224,0)"), std::string::npos);
    EXPECT_EQ(Count(svg, "<clipPath"), 2u);
    EXPECT_EQ(Count(svg, "<line"), Count(plan.Body(), "<line") + Count(side.Body(), "<line"));
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

// The polylines and lines of a body, each as its colour and its corners (pixel units, as written).
struct Stroke {
    std::string Colour;
    std::vector<std::pair<float, float>> Corners;
};

std::vector<Stroke> Strokes(const std::string& body) {
    std::vector<Stroke> strokes;
    auto attribute = [](const std::string& element, const std::string& name) {
        const std::size_t at = element.find(" " + name + "=\"");
        if (at == std::string::npos) return std::string();
        const std::size_t from = at + name.size() + 3;
        return element.substr(from, element.find('"', from) - from);
    };
    std::size_t at = 0;
    while ((at = body.find('<', at)) != std::string::npos) {
        const std::string element = body.substr(at, body.find('>', at) - at);
        at += element.size();
        Stroke s;
        s.Colour = attribute(element, "stroke");
        if (element.rfind("<line", 0) == 0) {
            s.Corners = {
                {std::stof(attribute(element, "x1")), std::stof(attribute(element, "y1"))},
                {std::stof(attribute(element, "x2")), std::stof(attribute(element, "y2"))}};
        } else if (element.rfind("<polyline", 0) == 0) {
            std::istringstream points(attribute(element, "points"));
            float x, y;
            char comma;
            while (points >> x >> comma >> y) s.Corners.push_back({x, y});
        } else {
            continue;
        }
        strokes.push_back(s);
    }
    return strokes;
}

// Lines that join end to end in one colour and pen are one polyline; a change of colour or pen,
// a gap or a point in between starts the next element.
TEST(SvgSurface, JoinedLinesBecomeOnePolylinePerRun) {
    const Rgb red{255, 0, 0}, blue{0, 0, 255};
    struct Case {
        const char* What;
        std::function<void(SvgSurface&)> Draw;
        std::vector<std::size_t> Corners;  // per element
    };
    const std::vector<Case> cases = {
        {"one run",
         [&](SvgSurface& s) {
             s.Line(10, 10, 20, 10, red);
             s.Line(20, 10, 20, 30, red);
             s.Line(20, 30, 40, 40, red);
         },
         {4}},
        {"a change of colour",
         [&](SvgSurface& s) {
             s.Line(10, 10, 20, 10, red);
             s.Line(20, 10, 20, 30, red);
             s.Line(20, 30, 40, 40, blue);
         },
         {3, 2}},
        {"a gap",
         [&](SvgSurface& s) {
             s.Line(10, 10, 20, 10, red);
             s.Line(21, 10, 30, 10, red);
         },
         {2, 2}},
        {"a change of pen",
         [&](SvgSurface& s) {
             s.Line(10, 10, 20, 10, red);
             s.SetLineWidth(3);
             s.Line(20, 10, 30, 10, red);
         },
         {2, 2}},
        {"a point between",
         [&](SvgSurface& s) {
             s.Line(10, 10, 20, 10, red);
             s.Point(50, 50, blue);
             s.Line(20, 10, 30, 10, red);
         },
         {2, 2}},
    };
    for (const Case& c : cases) {
        SvgSurface s;
        c.Draw(s);
        std::vector<std::size_t> corners;
        for (const Stroke& stroke : Strokes(s.Body())) corners.push_back(stroke.Corners.size());
        EXPECT_EQ(corners, c.Corners) << c.What << ":\n" << s.Body();
    }
    SvgSurface s;
    s.Line(10, 10, 20, 10, red);
    s.Line(20, 10, 20, 30, red);
    s.Line(20, 30, 40, 40, blue);
    const std::vector<Stroke> strokes = Strokes(s.Body());
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0].Colour, "#ff0000");
    EXPECT_EQ(strokes[0].Corners, (std::vector<std::pair<float, float>>{
                                      {10.5f, 10.5f}, {20.5f, 10.5f}, {20.5f, 30.5f}}));
    EXPECT_EQ(strokes[1].Colour, "#0000ff");
    EXPECT_NE(s.Body().find("stroke-linecap=\"square\""), std::string::npos);
}

// Corners less than a pixel from the last one kept are left out; the run's last end is always
// kept, and a run that never leaves its first pixel is one short line.
TEST(SvgSurface, StepsShorterThanAPixelAreMerged) {
    const Rgb c{0, 128, 255};
    SvgSurface s;
    float x = 10;
    for (int i = 0; i < 40; ++i, x += 0.25f) s.Line(x, 20, x + 0.25f, 20, c);
    const std::vector<Stroke> strokes = Strokes(s.Body());
    ASSERT_EQ(strokes.size(), 1u);
    const auto& corners = strokes[0].Corners;
    // 10 pixels in quarter steps: a corner at each whole pixel.
    ASSERT_EQ(corners.size(), 11u);
    EXPECT_EQ(corners.front(), std::make_pair(10.5f, 20.5f));
    EXPECT_EQ(corners.back(), std::make_pair(20.5f, 20.5f));
    for (std::size_t i = 1; i < corners.size(); ++i) {
        EXPECT_GE(std::hypot(corners[i].first - corners[i - 1].first,
                             corners[i].second - corners[i - 1].second),
                  1.0f);
    }

    SvgSurface tiny;
    tiny.Line(5, 5, 5.25f, 5.5f, c);
    tiny.Line(5.25f, 5.5f, 5.5f, 5.25f, c);
    EXPECT_EQ(Strokes(tiny.Body()).size(), 1u);
    EXPECT_EQ(Strokes(tiny.Body())[0].Corners,
              (std::vector<std::pair<float, float>>{{5.5f, 5.5f}, {6.0f, 5.75f}}));
}

// A line wholly beyond one edge is left out; one that reaches into the surface is kept whole.
TEST(SvgSurface, LinesOutsideTheSurfaceAreLeftOut) {
    const Rgb c{255, 255, 255};
    SvgSurface s(100, 50);
    s.Line(-50, 10, -10, 10, c);   // left of it
    s.Line(10, 60, 90, 70, c);     // below it
    s.Line(150, -10, 150, 80, c);  // right of it
    s.Line(-50, 20, 50, 20, c);    // across the left edge
    s.Line(50, 20, 50, -200, c);   // across the top
    const std::vector<Stroke> strokes = Strokes(s.Body());
    ASSERT_EQ(strokes.size(), 1u) << s.Body();
    EXPECT_EQ(strokes[0].Corners, (std::vector<std::pair<float, float>>{
                                      {-49.5f, 20.5f}, {50.5f, 20.5f}, {50.5f, -199.5f}}));
}

// A streamed sheet has the bytes of the one made in memory, handed on in pieces of about 64 KiB,
// and stops handing on once the sink fails.
TEST(SvgSheet, StreamsTheSameDocumentInPieces) {
    const track::TrackRecord t = testing::MakeLargeTrack({3000, 0, 0, 0});
    const geometry::TrackCurve curve = geometry::SampleTrackCurve(t);
    // A view of much of the track at 8 pixels per metre: many corners.
    Viewport view = TrackPreviewViewport();
    view.Width = view.Height = 4000;
    view.Scale = 8;
    view.CentreX = view.CentreY = 2000;
    SvgSurface plan(view.Width, view.Height), side(view.Width, view.Height);
    DrawTrackView(t, curve, ViewSide::Plan, view, plan);
    DrawTrackView(t, curve, ViewSide::Side, view, side);
    const std::string whole = SvgSheet(plan, side);
    ASSERT_GT(whole.size(), 200000u);

    std::vector<std::size_t> pieces;
    std::string streamed;
    auto draw = [&](ViewSide which) {
        return [&, which](SvgSurface& s) { DrawTrackView(t, curve, which, view, s); };
    };
    const bool ok = WriteSvgSheet({view.Width, view.Height, draw(ViewSide::Plan)},
                                  {view.Width, view.Height, draw(ViewSide::Side)},
                                  [&](const std::uint8_t* data, std::size_t size) {
                                      pieces.push_back(size);
                                      streamed.append(reinterpret_cast<const char*>(data), size);
                                      return true;
                                  });
    EXPECT_TRUE(ok);
    EXPECT_EQ(streamed, whole);
    ASSERT_GT(pieces.size(), 2u);
    EXPECT_LT(*std::max_element(pieces.begin(), pieces.end()), 80u * 1024);

    std::size_t calls = 0;
    EXPECT_FALSE(WriteSvgSheet({view.Width, view.Height, draw(ViewSide::Plan)},
                               {view.Width, view.Height, draw(ViewSide::Side)},
                               [&](const std::uint8_t*, std::size_t) {
                                   ++calls;
                                   return false;
                               }));
    EXPECT_EQ(calls, 1u);
}

bool IsTrack(Rgb c) { return c != kTrackPalette[kPaletteGrid] && c != kTrackPalette[kPaletteAxis]; }

// Every corner of the sample track's picture is the end of a line the drawing asked for, and the
// track is drawn with one element per colour run, far fewer than its lines.
TEST(SvgSurface, SampleTrackCornersAreEndsOfTheDrawnLines) {
    // Records the ends of every line it is asked to draw, beside the SVG surface.
    struct Recorder : DrawingSurface {
        SvgSurface Svg;
        std::set<std::pair<float, float>> Ends;
        std::size_t TrackLines = 0;
        void Clear(Rgb c) override { Svg.Clear(c); }
        void SetLineWidth(int w) override { Svg.SetLineWidth(w); }
        void Line(float x1, float y1, float x2, float y2, Rgb c) override {
            Ends.insert({x1 + 0.5f, y1 + 0.5f});
            Ends.insert({x2 + 0.5f, y2 + 0.5f});
            TrackLines += IsTrack(c) ? 1 : 0;
            Svg.Line(x1, y1, x2, y2, c);
        }
        void Point(float x, float y, Rgb c) override { Svg.Point(x, y, c); }
        void FillRect(float x, float y, float w, float h, Rgb c) override {
            Svg.FillRect(x, y, w, h, c);
        }
    };
    const track::TrackRecord t = testing::MakeSampleTrack();
    const geometry::TrackCurve curve = geometry::SampleTrackCurve(t);
    auto colourText = [](Rgb c) {
        char text[8];
        std::snprintf(text, sizeof text, "#%02x%02x%02x", c.R, c.G, c.B);
        return std::string(text);
    };
    for (ViewSide side : {ViewSide::Plan, ViewSide::Side}) {
        Recorder r;
        DrawTrackView(t, curve, side, TrackPreviewViewport(), r);
        std::size_t corners = 0, trackStrokes = 0;
        for (const Stroke& s : Strokes(r.Svg.Body())) {
            for (const auto& corner : s.Corners) {
                EXPECT_TRUE(r.Ends.count(corner)) << corner.first << "," << corner.second;
                ++corners;
            }
            trackStrokes += s.Colour != colourText(kTrackPalette[kPaletteGrid]) &&
                                    s.Colour != colourText(kTrackPalette[kPaletteAxis])
                                ? 1
                                : 0;
        }
        EXPECT_GT(trackStrokes, 0u);
        EXPECT_LT(trackStrokes * 4, r.TrackLines);
        EXPECT_GT(corners, 10u);
    }
}

}  // namespace
}  // namespace railkit::preview
