#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/cli/cli_paths.h"
#include "tests/support/chunk_builder.h"
#include "tests/support/run_cli.h"
#include "track/track_io.h"

namespace railkit::cli {
namespace {

using testing::RunCli;

TEST(CliDump, JsonHoldsEveryFieldUnderItsRecordName) {
    const auto r = RunCli(kCli, {"dump", kSampleTrack, "--json"}, false);
    ASSERT_EQ(r.ExitCode, 0);
    const auto j = nlohmann::json::parse(r.Out);
    EXPECT_EQ(j["NodeCount"], 12);
    EXPECT_EQ(j["Nodes"].size(), 12u);
    EXPECT_EQ(j["Segments"][7]["Tunnel"], true);
    EXPECT_EQ(j["Segments"][0]["Station"]["Num11"], -1.0);
    EXPECT_EQ(j["Objects"][1]["FileName"], "Tree.3DS");
    EXPECT_EQ(j["TerrainHeights"].size(), 9u);  // columns
    EXPECT_EQ(j["PreferredEnv"], "Sunny Day");
    EXPECT_TRUE(j.contains("FileVersion"));
    EXPECT_TRUE(j.contains("EnvcLength"));
}

TEST(CliDump, FloatsReadBackExactlyAndTextIsUtf8) {
    testing::TempDir dir;
    track::TrackRecord t;
    t.NodeCount = 1;
    t.Nodes.resize(1);
    t.Nodes[0].Pos = {0.1f, -0.0f, 16777217.0f};
    t.Nodes[0].Roll = 1e-40f;          // subnormal
    t.AuthorComment = "Caf\xE9 \x80";  // Windows-1252 e-acute and the euro sign
    ASSERT_TRUE(track::WriteTrackFile(dir.File("f.nltrack"), t));
    const auto r = RunCli(kCli, {"dump", dir.File("f.nltrack"), "--json"}, false);
    ASSERT_EQ(r.ExitCode, 0);
    EXPECT_NE(r.Out.find("\"AuthorComment\": \"Caf\xC3\xA9 \xE2\x82\xAC\""), std::string::npos);
    const auto j = nlohmann::json::parse(r.Out);
    EXPECT_EQ(j["Nodes"][0]["Pos"]["X"].get<float>(), 0.1f);
    const float negativeZero = j["Nodes"][0]["Pos"]["Y"].get<float>();
    EXPECT_EQ(negativeZero, 0.0f);
    EXPECT_TRUE(std::signbit(negativeZero));
    EXPECT_EQ(j["Nodes"][0]["Roll"].get<float>(), 1e-40f);

    const auto text = RunCli(kCli, {"dump", dir.File("f.nltrack")}, false);
    EXPECT_NE(text.Out.find("Nodes[0].Pos.Y = -0\n"), std::string::npos);
    EXPECT_NE(text.Out.find("Nodes[0].Pos.X = 0.1\n"), std::string::npos);
}

TEST(CliDump, ElementListsEveryNode) {
    const auto r = RunCli(kCli, {"dump", kSampleElement, "--json"}, false);
    ASSERT_EQ(r.ExitCode, 0);
    const auto j = nlohmann::json::parse(r.Out);
    EXPECT_EQ(j["ElemNodeCount"], 3);
    EXPECT_EQ(j["ElemNodes"].size(), 4u);
}

TEST(CliConvert, WritesAsSaveAsDoes) {
    testing::TempDir dir;
    const auto r = RunCli(kCli, {"convert", kSampleTrack, "-o", dir.File("copy")});
    ASSERT_EQ(r.ExitCode, 0) << r.Out;
    EXPECT_EQ(testing::ReadBytes(dir.File("copy.nltrack")), testing::ReadBytes(kSampleTrack));
    const auto e = RunCli(kCli, {"convert", kSampleElement, "-o", dir.File("piece.NLELEM")});
    ASSERT_EQ(e.ExitCode, 0) << e.Out;
    EXPECT_EQ(testing::ReadBytes(dir.File("piece.NLELEM")), testing::ReadBytes(kSampleElement));
}

TEST(CliExitCodes, FailuresAndUsageErrors) {
    testing::TempDir dir;
    testing::WriteBytes(dir.File("bad.nltrack"), {'X', 'X', 'X', 'X'});
    testing::WriteBytes(dir.File("notes.txt"), {'h', 'i'});
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {{"dump", dir.File("missing.nltrack")}, 1, "Error Loading Track File!"},
        {{"dump", dir.File("bad.nltrack")}, 1, "Error Loading Track File!"},
        {{"dump", dir.File("missing.nlelem")}, 1, "Error Loading Element File!"},
        {{"dump", dir.File("notes.txt")}, 1, "Unknown File Type!"},
        // The window's messages: the kind of file that could not be saved is named.
        {{"convert", kSampleTrack, "-o", dir.File("no/folder/x.nltrack")},
         1,
         "Error Saving Track File!"},
        {{"convert", kSampleElement, "-o", dir.File("no/folder/x.nlelem")},
         1,
         "Error Saving Element File!"},
        {{"convert", kSampleTrack}, 2, "missing option -o"},
        {{"dump"}, 2, "usage"},
        {{"dump", kSampleTrack, "--bogus"}, 2, "unknown option"},
        {{"frobnicate"}, 2, "unknown command"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
        const auto r = RunCli(kCli, c.args);
        EXPECT_EQ(r.ExitCode, c.exitCode);
        EXPECT_NE(r.Out.find(c.message), std::string::npos) << r.Out;
    }
}

}  // namespace
}  // namespace railkit::cli
