#include "preview/svg_surface.h"

#include <gtest/gtest.h>

#include <limits>

#include "preview/preview_sheet.h"
#include "preview/track_preview.h"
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

}  // namespace
}  // namespace railkit::preview
