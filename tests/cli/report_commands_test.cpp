/*
 * Runs the overview and preview commands on the sample files and checks exit codes, printed text
 * and written pictures. The fixture fixes the locale before each test, because the expected report
 * text contains formatted numbers. Each test then starts the program through RunCli and looks at
 * its exit code, and preview results are read back from a temporary folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/cli/cli_paths.h"
#include "tests/support/chunk_builder.h"
#include "tests/support/file_text.h"
#include "tests/support/run_cli.h"

namespace railkit::cli {
namespace {

using testing::RunCli;

using railkit::testing::ReadText;

class ReportCommands : public ::testing::Test {
  protected:
    // Numbers in the C locale use "," and ".", as the checked text does.
    void SetUp() override { setenv("LC_ALL", "C", 1); }
    void TearDown() override { unsetenv("LC_ALL"); }
};

TEST_F(ReportCommands, OverviewOfTheSampleIsTheCheckedTextWithLineFeeds) {
    const auto r = RunCli(kCli, {"overview", kSampleTrack}, false);
    ASSERT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Out, ReadText(std::string(RAILKIT_TEST_DATA_DIR) + "/overview/sample_coaster.txt"));
}

TEST_F(ReportCommands, OverviewWithCrlfKeepsTheReportsLineEnds) {
    const auto r = RunCli(kCli, {"overview", kSampleTrack, "--crlf"}, false);
    ASSERT_EQ(r.ExitCode, 0);
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(r.Out.rfind("File Name...: Sample Coaster\r\nFile Size...: 4,056 bytes.\r\n", 0), 0u);
    const std::string end = "Sample coaster: station, lift, drop, turns, tunnel and brake run.\r\n";
    EXPECT_EQ(r.Out.substr(r.Out.size() - end.size()), end);
    for (std::size_t i = 0; i < r.Out.size(); ++i) {
        if (r.Out[i] == '\n') {
            // The i > 0 test keeps a line feed in the first byte from reading before the string.
            ASSERT_TRUE(i > 0 && r.Out[i - 1] == '\r') << "bare LF at " << i;
        }
    }
}

TEST_F(ReportCommands, OverviewIsForTracksOnly) {
    const auto r = RunCli(kCli, {"overview", kSampleElement});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_NE(r.Out.find("track"), std::string::npos);
}

TEST_F(ReportCommands, PreviewWritesPngAndSvgForTracksAndElements) {
    testing::TempDir dir;
    for (const std::string& input : {kSampleTrack, kSampleElement}) {
        const auto png = RunCli(kCli, {"preview", input, "-o", dir.File("view.png")});
        ASSERT_EQ(png.ExitCode, 0) << png.Out;
        const testing::Bytes bytes = testing::ReadBytes(dir.File("view.png"));
        // Stops here on a short file, since byte 19 is read below.
        ASSERT_GT(bytes.size(), 24u);
        EXPECT_EQ(bytes[1], 'P');
        // PNG stores the width big-endian in bytes 16 to 19. 444 is 0x1BC, so byte 19 holds 0xBC
        // (188); the higher bytes are not compared.
        EXPECT_EQ(bytes[19], 444 & 0xFF);  // width 444: two views and the gap

        // The capitals check that the picture format is chosen from the extension whatever its
        // case.
        const auto svg = RunCli(kCli, {"preview", input, "-o", dir.File("view.SVG")});
        ASSERT_EQ(svg.ExitCode, 0) << svg.Out;
        const std::string text = ReadText(dir.File("view.SVG"));
        EXPECT_EQ(text.rfind("<?xml", 0), 0u);
        EXPECT_NE(text.find("<line"), std::string::npos);
        // The curve is drawn as polylines, one per colour run.
        EXPECT_NE(text.find("<polyline"), std::string::npos);
        EXPECT_EQ(text.substr(text.size() - 7), "</svg>\n");
    }
}

TEST_F(ReportCommands, FailuresAndUsageErrors) {
    testing::TempDir dir;
    testing::WriteBytes(dir.File("bad.nltrack"), {'X', 'X', 'X', 'X'});
    struct Case {
        std::vector<std::string> Args;
        int Exit;
    };
    // Exit 2 is for a command line that is wrong in itself, including an output extension with no
    // picture format; exit 1 is for a well-formed command whose file cannot be read or written.
    const Case cases[] = {
        {{"overview"}, 2},
        {{"overview", kSampleTrack, "--bogus"}, 2},
        {{"overview", dir.File("missing.nltrack")}, 1},
        {{"overview", dir.File("bad.nltrack")}, 1},
        {{"preview", kSampleTrack}, 2},
        {{"preview", kSampleTrack, "-o", dir.File("view.bmp")}, 2},
        {{"preview", dir.File("bad.nltrack"), "-o", dir.File("view.png")}, 1},
        {{"preview", kSampleTrack, "-o", dir.File("no/such/folder/view.svg")}, 1},
    };
    for (const Case& c : cases) {
        const auto r = RunCli(kCli, c.Args);
        EXPECT_EQ(r.ExitCode, c.Exit)
            << c.Args[0] << " " << (c.Args.size() > 1 ? c.Args.back() : "");
    }
    // The bad.nltrack row names this output, so a refused input must leave no picture behind.
    EXPECT_FALSE(std::ifstream(dir.File("view.png")).good());
}

}  // namespace
}  // namespace railkit::cli
