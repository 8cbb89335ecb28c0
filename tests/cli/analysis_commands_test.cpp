// railkit-cli analyze: the report's forms, the exact JSON and CSV names, the options reaching the
// model, the graph files, several inputs, and usage errors.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/cli/cli_paths.h"
#include "tests/support/chunk_builder.h"
#include "tests/support/file_text.h"
#include "tests/support/run_cli.h"
#include "track/track_io.h"

namespace railkit::cli {
namespace {

using testing::RunCli;

using railkit::testing::ReadText;

// ordered_json hands back its members in the order the text had them, so a comparison with this
// list checks the order of the names as well as the names. A plain nlohmann::json would sort them
// and hide a changed order.
std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

// A straight drop of 20 m over 20 m, one segment, written as a track file.
std::string WriteDrop(const testing::TempDir& dir) {
    // Both control points lie on the line through the nodes: (0, 20) has its outgoing one at
    // (6.67, 13.33) and (20, 0) its incoming one at (13.33, 6.67). The piece is therefore straight
    // and 20 * sqrt(2) = 28.28 m long, which lets the tests work out speeds by hand.
    track::TrackRecord t;
    auto node = [](float x, float y) {
        track::TrackNode n;
        n.Pos = {x, y, 0};
        n.CtrlIn = {x - 20.0f / 3, y + 20.0f / 3, 0};
        n.CtrlOut = {x + 20.0f / 3, y - 20.0f / 3, 0};
        return n;
    };
    t.Nodes = {node(0, 20), node(20, 0)};
    // The counts are fields of their own beside the vectors, so each is set to match the size of
    // its vector.
    t.NodeCount = 2;
    t.Segments.resize(1);
    t.SegmentCount = 1;
    const std::string path = dir.File("drop.nltrack");
    // ASSERT_TRUE works only in functions returning void, so a failed write is recorded here and
    // the path is returned all the same.
    EXPECT_TRUE(track::WriteTrackFile(path, t));
    return path;
}

TEST(AnalyzeCommand, JsonHasExactlyTheDocumentedNames) {
    // The limit of 1.2 g is there to give the sample at least one hot spot, as the names inside a
    // hot spot can't be checked without one.
    const auto r =
        RunCli(kCli, {"analyze", kSampleTrack, "--json", "--max-vertical", "1.2"}, false);
    ASSERT_EQ(r.ExitCode, 0) << r.Out;
    const auto j = nlohmann::ordered_json::parse(r.Out);
    EXPECT_EQ(Keys(j), (std::vector<std::string>{"settings", "summary", "points"}));
    EXPECT_EQ(
        Keys(j["summary"]),
        (std::vector<std::string>{"length_m", "max_speed_ms", "max_speed_at_m", "max_vertical_g",
                                  "min_vertical_g", "max_lateral_g", "airtime_s", "hot_spots"}));
    // With an empty list the loop below would pass without having checked anything.
    ASSERT_FALSE(j["summary"]["hot_spots"].empty());
    for (const auto& spot : j["summary"]["hot_spots"]) {
        EXPECT_EQ(Keys(spot), (std::vector<std::string>{"kind", "from_m", "to_m", "peak"}));
        const std::string kind = spot["kind"];
        EXPECT_TRUE(kind == "vertical_high" || kind == "vertical_low" || kind == "lateral");
        EXPECT_LE(spot["from_m"].get<double>(), spot["to_m"].get<double>());
    }
    const auto& points = j["points"];
    // 187 m in 0.1 m steps is about 1870 points, so the bound has room to spare. Being an ASSERT,
    // it also keeps points[0] and points.back() from being reached on an empty array.
    ASSERT_GT(points.size(), 1000u);  // 0.1 m steps over the sample's 187 m
    EXPECT_EQ(Keys(points[0]),
              (std::vector<std::string>{"distance_m", "x", "y", "z", "speed_ms", "vertical_g",
                                        "lateral_g", "longitudinal_g", "roll_deg", "pitch_deg",
                                        "radius_m"}));
    EXPECT_EQ(j["settings"]["mode"], "estimate");
    EXPECT_NE(j["settings"]["description"].get<std::string>().find("speed estimate"),
              std::string::npos);
    // The summary agrees with the points it sums up.
    double top = 0;
    // The top speed must be that of a listed point: a summary peak worked out between two points
    // would differ from the largest speed_ms here.
    for (const auto& p : points) top = std::max(top, p["speed_ms"].get<double>());
    EXPECT_DOUBLE_EQ(j["summary"]["max_speed_ms"].get<double>(), top);
    // This holds only if the last point is the very end of the track, even where the step doesn't
    // divide the length evenly.
    EXPECT_DOUBLE_EQ(j["summary"]["length_m"].get<double>(),
                     points.back()["distance_m"].get<double>());
}

TEST(AnalyzeCommand, CsvHasTheSameRowsAsTheJsonPoints) {
    // Both runs use the same element and step, so row n of the CSV and point n of the JSON are the
    // same place.
    const auto json = RunCli(kCli, {"analyze", kSampleElement, "--json", "--step", "0.5"}, false);
    const auto csv = RunCli(kCli, {"analyze", kSampleElement, "--csv", "--step", "0.5"}, false);
    ASSERT_EQ(csv.ExitCode, 0) << csv.Out;
    const auto j = nlohmann::ordered_json::parse(json.Out);
    std::istringstream lines(csv.Out);
    std::string line;
    // The header is taken off first, so that rows counts data lines only and can serve as the
    // index into points.
    std::getline(lines, line);
    EXPECT_EQ(line,
              "distance_m,x,y,z,speed_ms,vertical_g,lateral_g,longitudinal_g,roll_deg,"
              "pitch_deg,radius_m");
    std::size_t rows = 0;
    while (std::getline(lines, line)) {
        // A CSV with too many rows stops here, before points is indexed past its end; one with too
        // few is caught by the count after the loop.
        ASSERT_LT(rows, j["points"].size());
        const auto& p = j["points"][rows];
        std::istringstream cells(line);
        std::string cell;
        std::getline(cells, cell, ',');
        EXPECT_DOUBLE_EQ(std::stod(cell), p["distance_m"].get<double>());
        ++rows;
    }
    EXPECT_EQ(rows, j["points"].size());
}

TEST(AnalyzeCommand, OptionsReachTheModel) {
    testing::TempDir dir;
    const std::string drop = WriteDrop(dir);
    // This is the gravity the text report shows when --gravity isn't given, so the cases without
    // that option are worked out with it.
    const double g = 9.80665;
    struct Case {
        std::vector<std::string> Options;
        double EndSpeed;
    };
    // The length of the slope, 28.28 m. Friction costs mu * g for each metre of path, whatever the
    // slope: at 0.05 that is 0.05 * 28.28 = 1.41 m of the 20 m height, leaving sqrt(2 * 9.81 *
    // 18.59) = 19.10 m/s.
    const double s = 20 * std::sqrt(2.0);
    const Case cases[] = {
        {{"--friction", "0", "--drag", "0"}, std::sqrt(2 * g * 20)},
        {{"--friction", "0", "--drag", "0", "--start-speed", "5"}, std::sqrt(25 + 2 * g * 20)},
        {{"--friction", "0.05", "--drag", "0", "--gravity", "9.81"},
         std::sqrt(2 * 9.81 * (20 - 0.05 * s))},
        {{"--speed", "17.5"}, 17.5},
    };
    for (const Case& c : cases) {
        // Heartline 0 replaces the default of 1.1 m, as the expected speeds are worked out for the
        // track line itself.
        std::vector<std::string> args{"analyze", drop, "--json", "--heartline", "0"};
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        const auto r = RunCli(kCli, args, false);
        ASSERT_EQ(r.ExitCode, 0) << r.Out;
        const auto j = nlohmann::ordered_json::parse(r.Out);
        // The tolerance is far below the gap between the cases: without losses the drop ends at
        // 19.81 m/s, and at 20.43 m/s with a start speed of 5. An option that was ignored would
        // show.
        EXPECT_NEAR(j["points"].back()["speed_ms"].get<double>(), c.EndSpeed, 1.5e-3)
            << c.Options[0];
    }
    // Thresholds make hot spots: a straight drop at 17.5 m/s is 0.707 g all along.
    const auto r = RunCli(
        kCli,
        {"analyze", drop, "--json", "--speed", "17.5", "--max-vertical", "0.5", "--step", "1"},
        false);
    const auto j = nlohmann::ordered_json::parse(r.Out);
    // Every point is above the 0.5 g limit, so neighbouring points must join into one spot instead
    // of giving one each.
    ASSERT_EQ(j["summary"]["hot_spots"].size(), 1u);
    EXPECT_EQ(j["summary"]["hot_spots"][0]["kind"], "vertical_high");
    EXPECT_NEAR(j["summary"]["hot_spots"][0]["peak"].get<double>(), std::sqrt(0.5), 1e-4);
    // The steps from 0 to 28 m make 29 points, and the end at 28.28 m is the thirtieth.
    EXPECT_EQ(j["points"].size(), 30u);  // 28.28 m at 1 m steps and the end node
    // The text report names the spot's kind in words.
    const auto text = RunCli(
        kCli, {"analyze", drop, "--speed", "17.5", "--max-vertical", "0.5", "--step", "1"}, false);
    EXPECT_NE(text.Out.find("g): 1\n  vertical above from "), std::string::npos) << text.Out;
    EXPECT_NE(text.Out.find(", peak 0.71 g\n"), std::string::npos) << text.Out;
}

TEST(AnalyzeCommand, TextReportAndGraphFiles) {
    testing::TempDir dir;
    const std::string png = dir.File("ride.png"), svg = dir.File("ride.svg");
    auto r = RunCli(kCli, {"analyze", kSampleTrack, "--graph", svg});
    ASSERT_EQ(r.ExitCode, 0) << r.Out;
    // The expected text breaks off at "start", so the start speed that follows is left open.
    EXPECT_NE(r.Out.find("Ride analysis of Sample Coaster.nltrack\nspeed estimate (point mass; "
                         "mu 0.03, k 2e-05/m, g 9.80665 m/s^2, heartline 1.1 m, start"),
              std::string::npos)
        << r.Out;
    EXPECT_NE(r.Out.find("Saved " + svg), std::string::npos);
    const std::string drawing = ReadText(svg);
    EXPECT_NE(drawing.find("<svg"), std::string::npos);
    EXPECT_NE(drawing.find("</svg>"), std::string::npos);
    // Here Out holds the standard output alone, so a saved line printed there would make the whole
    // text invalid as JSON.
    r = RunCli(kCli, {"analyze", kSampleTrack, "--json", "--graph", png}, false);
    ASSERT_EQ(r.ExitCode, 0);
    // The report stays pure JSON on the standard output; the saved line goes to the error
    // output.
    EXPECT_TRUE(nlohmann::json::accept(r.Out));
    const std::string picture = ReadText(png);
    ASSERT_GT(picture.size(), 8u);
    // A PNG file opens with an 8-byte signature whose second to fourth bytes are the letters PNG;
    // the size check above makes sure those bytes exist.
    EXPECT_EQ(picture.substr(1, 3), "PNG");
}

TEST(AnalyzeCommand, SeveralInputsIntoAFolder) {
    testing::TempDir dir;
    const std::string out = dir.File("out");
    // With --out-dir, --graph takes a format instead of a file name, and each output is named
    // after its input. The folder doesn't exist yet, so the command has to create it.
    const auto r = RunCli(kCli, {"analyze", kSampleTrack, kSampleElement, "--out-dir", out, "--csv",
                                 "--graph", "svg", "--step", "0.5"});
    ASSERT_EQ(r.ExitCode, 0) << r.Out;
    for (const char* name :
         {"Sample Coaster.csv", "Sample Coaster.svg", "Sample Element.csv", "Sample Element.svg"}) {
        EXPECT_TRUE(std::filesystem::exists(out + "/" + name)) << name;
    }
    EXPECT_EQ(ReadText(out + "/Sample Element.csv").rfind("distance_m,x,", 0), 0u);
    // A missing input fails alone; the other is still written.
    const auto partial = RunCli(kCli, {"analyze", dir.File("none.nltrack"), kSampleElement,
                                       "--out-dir", dir.File("out2"), "--json"});
    // Exit code 1 means that an input failed; 2 is kept for usage errors, as the next test checks.
    EXPECT_EQ(partial.ExitCode, 1);
    EXPECT_TRUE(std::filesystem::exists(dir.File("out2") + "/Sample Element.json"));
}

TEST(AnalyzeCommand, UsageErrors) {
    struct Case {
        std::vector<std::string> Args;
        const char* Says;
    };
    // The inputs are the good samples throughout, so each refusal can come only from the options
    // or from how they are combined.
    const Case cases[] = {
        {{"analyze", kSampleTrack, "--json", "--csv"}, "--json or --csv"},
        {{"analyze", kSampleTrack, "--speed", "20", "--friction", "0"}, "--friction is for"},
        {{"analyze", kSampleTrack, "--step", "0"}, "--step takes a number from 0.01 to 10"},
        {{"analyze", kSampleTrack, "--drag", "fast"}, "--drag takes a number"},
        {{"analyze", kSampleTrack, "--speed", "-3"}, "--speed takes a number"},
        {{"analyze", kSampleTrack, "--graph", "ride.gif"}, "must end in .png or .svg"},
        {{"analyze", kSampleTrack, kSampleElement}, "usage: railkit-cli analyze"},
        {{"analyze", kSampleTrack, "--out-dir", "x", "--graph", "x.svg"}, "--graph is png or svg"},
    };
    for (const Case& c : cases) {
        const auto r = RunCli(kCli, c.Args);
        EXPECT_EQ(r.ExitCode, 2) << c.Says << "\n" << r.Out;
        EXPECT_NE(r.Out.find(c.Says), std::string::npos) << r.Out;
    }
}

}  // namespace
}  // namespace railkit::cli
