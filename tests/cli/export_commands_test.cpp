#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "element/element_io.h"
#include "export/exports.h"
#include "export/track_check.h"
#include "tests/cli/cli_paths.h"
#include "tests/support/chunk_builder.h"
#include "tests/support/file_text.h"
#include "tests/support/folder_listing.h"
#include "tests/support/run_cli.h"
#include "track/track_io.h"

namespace railkit::cli {
namespace {

using testing::RunCli;

using railkit::testing::ReadText;

// What the command writes is what the export layer writes for the same document and options,
// the element's description naming the source and the version.
TEST(ExportCommand, WritesEachFormatAsTheLibraryDoes) {
    testing::TempDir dir;
    track::TrackRecord track;
    ASSERT_TRUE(track::ReadTrackFile(kSampleTrack, track));
    struct Case {
        std::string File;
        std::vector<std::string> Options;
        exports::ExportOptions Expected;
    };
    exports::ExportOptions csv;
    csv.Step = 2.0;
    csv.Heartline = 1.1;
    exports::ExportOptions obj;
    obj.Gauge = 1.2;
    obj.RailRadius = 0.04;
    obj.Sides = 5;
    exports::ExportOptions element;
    element.Description =
        "Exported from Sample Coaster.nltrack by NoLimits Rail-Kit " RAILKIT_VERSION;
    for (const Case& c :
         {Case{"a.csv", {"--step", "2", "--heartline", "1.1"}, csv},
          Case{"a.obj", {"--gauge", "1.2", "--rail-radius", "0.04", "--sides", "5"}, obj},
          Case{"a.nl2elem", {}, element}}) {
        std::vector<std::string> args{"export", kSampleTrack, "-o", dir.File(c.File)};
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        const auto r = RunCli(kCli, args);
        ASSERT_EQ(r.ExitCode, 0) << r.Out;
        std::string expected;
        const exports::ExportDocument doc{.Track = &track};
        if (c.File == "a.csv")
            exports::WriteSplineCsv(doc, c.Expected, exports::StringSink(expected));
        if (c.File == "a.obj")
            exports::WriteObjMesh(doc, c.Expected, exports::StringSink(expected));
        if (c.File == "a.nl2elem") {
            exports::WriteNl2Element(doc, c.Expected, exports::StringSink(expected));
        }
        EXPECT_EQ(ReadText(dir.File(c.File)), expected) << c.File;
    }
    EXPECT_EQ(testing::NamesIn(dir.Path()),
              (std::vector<std::string>{"a.csv", "a.nl2elem", "a.obj", "a.sections.txt"}));
}

// Several inputs go into a folder under their own names with the format's extension.
TEST(ExportCommand, SeveralInputsIntoAFolder) {
    testing::TempDir dir;
    const auto r = RunCli(kCli, {"export", kSampleTrack, kSampleElement, "--out-dir",
                                 dir.File("out"), "--format", "nl2elem"});
    ASSERT_EQ(r.ExitCode, 0) << r.Out;
    EXPECT_EQ(testing::NamesIn(dir.File("out")),
              (std::vector<std::string>{"Sample Coaster.nl2elem", "Sample Coaster.sections.txt",
                                        "Sample Element.nl2elem", "Sample Element.sections.txt"}));
}

// Wrong usage exits 2 and writes nothing.
TEST(ExportCommand, UsageErrors) {
    testing::TempDir dir;
    const std::vector<std::vector<std::string>> cases = {
        {"export", kSampleTrack, "-o", dir.File("a.txt")},
        {"export", kSampleTrack, "-o", dir.File("a.csv"), "--step", "0"},
        {"export", kSampleTrack, "-o", dir.File("a.csv"), "--step", "fast"},
        {"export", kSampleTrack, "-o", dir.File("a.csv"), "--gauge", "1"},
        {"export", kSampleTrack, "-o", dir.File("a.obj"), "--heartline", "1"},
        {"export", kSampleTrack, "-o", dir.File("a.obj"), "--sides", "2"},
        {"export", kSampleTrack, "-o", dir.File("a.obj"), "--sides", "4.5"},
        {"export", kSampleTrack, "--out-dir", dir.File("o"), "--format", "stl"},
        {"export", kSampleTrack, "-o", dir.File("a.csv"), "--format", "csv"},
        {"check", kSampleTrack, "--min-radius", "-1"},
        {"check"},
    };
    for (const auto& args : cases) {
        const auto r = RunCli(kCli, args);
        EXPECT_EQ(r.ExitCode, 2) << args.back() << ": " << r.Out;
    }
    EXPECT_TRUE(testing::NamesIn(dir.Path()).empty());
}

// The check: no error on the samples (exit 0); a broken file gives its errors and exit 1; the
// JSON form carries the same findings.
TEST(CheckCommand, ExitCodeFollowsTheErrors) {
    testing::TempDir dir;
    for (const std::string& sample : {kSampleTrack, kSampleElement}) {
        const auto r = RunCli(kCli, {"check", sample});
        EXPECT_EQ(r.ExitCode, 0) << r.Out;
        EXPECT_NE(r.Out.find("0 errors"), std::string::npos) << r.Out;
    }
    track::TrackRecord track;
    ASSERT_TRUE(track::ReadTrackFile(kSampleTrack, track));
    track.Segments[3].SegType = 9;
    track.Nodes[4].Pos.Y = std::numeric_limits<float>::quiet_NaN();
    const std::string broken = dir.File("broken.nltrack");
    ASSERT_TRUE(track::WriteTrackFile(broken, track));

    const auto text = RunCli(kCli, {"check", broken}, false);
    EXPECT_EQ(text.ExitCode, 1);
    EXPECT_NE(text.Out.find("error: Node 4 holds a number that is not finite. [node 4]"),
              std::string::npos)
        << text.Out;
    EXPECT_NE(text.Out.find("error: Segment 3 has the type 9"), std::string::npos) << text.Out;

    const auto json = RunCli(kCli, {"check", broken, "--json"}, false);
    EXPECT_EQ(json.ExitCode, 1);
    const auto j = nlohmann::json::parse(json.Out);
    track::TrackRecord reread;
    ASSERT_TRUE(track::ReadTrackFile(broken, reread));
    const std::vector<exports::Finding> findings = exports::CheckTrack(reread);
    ASSERT_EQ(j["Findings"].size(), findings.size());
    EXPECT_EQ(j["Errors"], 2);
    for (std::size_t i = 0; i < findings.size(); ++i) {
        EXPECT_EQ(j["Findings"][i]["Text"], findings[i].Text);
        EXPECT_EQ(j["Findings"][i]["Severity"], exports::SeverityName(findings[i].Level));
        EXPECT_EQ(j["Findings"][i]["Kind"], exports::FindingKindName(findings[i].Kind));
    }

    // The curvature limit is the user's.
    const auto strict =
        RunCli(kCli, {"check", kSampleTrack, "--json", "--min-radius", "500"}, false);
    EXPECT_NE(strict.Out.find("tight-curve"), std::string::npos);
    const auto loose = RunCli(kCli, {"check", kSampleTrack, "--json", "--min-radius", "0"}, false);
    EXPECT_EQ(loose.Out.find("tight-curve"), std::string::npos);
}

}  // namespace
}  // namespace railkit::cli
