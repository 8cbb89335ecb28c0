#include <gtest/gtest.h>

#include "export/exports.h"
#include "tests/export/export_fixtures.h"

namespace railkit::exports {
namespace {

using namespace fixtures;

struct Row {
    double Values[12];
};

// The Blender add-on's reading: rows split at tabs, any row whose columns 1 to 12 do not all
// read as numbers (the header among them) skipped.
std::vector<Row> ReadLikeBlender(const std::string& text) {
    std::vector<Row> rows;
    for (const std::string& line : Lines(text)) {
        const std::vector<std::string> fields = Split(line, '\t');
        if (fields.size() < 13) continue;
        Row row{};
        bool ok = true;
        for (int c = 0; c < 12 && ok; ++c) ok = PythonFloat(fields[c + 1], row.Values[c]);
        if (ok) rows.push_back(row);
    }
    return rows;
}

// The Fusion 360 add-on's reading: the text as UTF-8 with an optional BOM, the first line
// skipped, then every line up to the end split at tabs and columns 1 to 3 and 7 to 9 read as
// numbers; a line that does not read is an error there (false here).
bool ReadLikeFusion(std::string text, std::vector<Row>& rows) {
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    std::vector<std::string> lines = Lines(text);
    if (lines.empty()) return false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> fields = Split(lines[i], '\t');
        if (fields.size() < 10) return false;
        Row row{};
        for (int c : {0, 1, 2, 6, 7, 8}) {
            if (!PythonFloat(fields[static_cast<std::size_t>(c + 1)], row.Values[c])) return false;
        }
        rows.push_back(row);
    }
    return true;
}

struct CsvCase {
    std::string Name;
    bool Element;
    track::TrackRecord Track;
    double Step;
    double Heartline;
};

class SplineCsv : public ::testing::TestWithParam<CsvCase> {};

// Both public importers read every frame back, in order, as the frames say: the position
// (moved along up by the heartline) and the three unit vectors.
TEST_P(SplineCsv, ImportersReadTheFrames) {
    const CsvCase& c = GetParam();
    const element::ElementRecord element = TurningElement();
    ExportDocument document;
    if (c.Element) {
        document.Element = &element;
    } else {
        document.Track = &c.Track;
    }
    ExportOptions options;
    options.Step = c.Step;
    options.Heartline = c.Heartline;
    std::string text;
    ASSERT_TRUE(WriteSplineCsv(document, options, StringSink(text)));
    const std::vector<geometry::Frame> frames =
        c.Element ? geometry::SampleElementFrames(element, {.Step = c.Step})
                  : geometry::SampleTrackFrames(c.Track, {.Step = c.Step});

    EXPECT_EQ(Lines(text).front(),
              "\"No.\"\t\"PosX\"\t\"PosY\"\t\"PosZ\"\t\"FrontX\"\t\"FrontY\"\t\"FrontZ\"\t"
              "\"LeftX\"\t\"LeftY\"\t\"LeftZ\"\t\"UpX\"\t\"UpY\"\t\"UpZ\"");
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find("\n\n"), std::string::npos);
    EXPECT_EQ(text.find(','), std::string::npos);

    const std::vector<Row> blender = ReadLikeBlender(text);
    std::vector<Row> fusion;
    ASSERT_TRUE(ReadLikeFusion(text, fusion));
    std::vector<Row> withBom;
    ASSERT_TRUE(ReadLikeFusion("\xEF\xBB\xBF" + text, withBom));
    ASSERT_EQ(blender.size(), frames.size());
    ASSERT_EQ(fusion.size(), frames.size());
    ASSERT_EQ(withBom.size(), frames.size());

    const std::vector<std::string> lines = Lines(text);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        const geometry::Frame& f = frames[i];
        EXPECT_EQ(Split(lines[i + 1], '\t')[0], std::to_string(i + 1));
        const double expected[12] = {f.Position.X + c.Heartline * f.Up.X,
                                     f.Position.Y + c.Heartline * f.Up.Y,
                                     f.Position.Z + c.Heartline * f.Up.Z,
                                     f.Front.X,
                                     f.Front.Y,
                                     f.Front.Z,
                                     f.Left.X,
                                     f.Left.Y,
                                     f.Left.Z,
                                     f.Up.X,
                                     f.Up.Y,
                                     f.Up.Z};
        for (int k = 0; k < 12; ++k) EXPECT_NEAR(blender[i].Values[k], expected[k], 5.1e-7) << k;
        for (int k : {0, 1, 2, 6, 7, 8}) EXPECT_EQ(fusion[i].Values[k], blender[i].Values[k]);
        // The rails the Fusion add-on builds stand one metre either side, level with the spine
        // where the track is not banked.
        const double leftLength = std::sqrt(blender[i].Values[6] * blender[i].Values[6] +
                                            blender[i].Values[7] * blender[i].Values[7] +
                                            blender[i].Values[8] * blender[i].Values[8]);
        EXPECT_NEAR(leftLength, 1.0, 2e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, SplineCsv,
                         ::testing::Values(CsvCase{"Circuit", false, BankedCircuit(), 0.5, 0.0},
                                           CsvCase{"CircuitHeartline", false, BankedCircuit(), 2.0,
                                                   1.1},
                                           CsvCase{"OpenCurve", false, OpenCurve(), 0.25, -0.5},
                                           CsvCase{"Element", true, {}, 1.0, 0.0}),
                         [](const auto& info) { return info.param.Name; });

// The output reaches the sink in pieces of bounded size, however long the track: the export
// streams; a sink that fails stops it with a failure.
TEST(SplineCsvStreaming, PiecesStayBoundedAndFailuresStop) {
    const track::TrackRecord track = BankedCircuit();
    ExportOptions options;
    options.Step = 0.01;
    std::size_t pieces = 0, largest = 0, total = 0;
    ASSERT_TRUE(WriteSplineCsv({.Track = &track}, options, [&](std::string_view piece) {
        ++pieces;
        largest = std::max(largest, piece.size());
        total += piece.size();
        return true;
    }));
    EXPECT_GT(total, 2'000'000u);
    EXPECT_GT(pieces, 20u);
    EXPECT_LE(largest, 64u * 1024 + 512);

    std::size_t calls = 0;
    EXPECT_FALSE(WriteSplineCsv({.Track = &track}, options, [&](std::string_view) {
        ++calls;
        return false;
    }));
    EXPECT_EQ(calls, 1u);
}

}  // namespace
}  // namespace railkit::exports
