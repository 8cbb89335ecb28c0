// "-" as standard input and output, files read by their tag, and apply's word for a mistyped step.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/cli_paths.h"
#include "tests/support/chunk_builder.h"
#include "tests/support/run_cli.h"
#include "tools/track/mirror_track.h"
#include "track/track_io.h"

namespace railkit::cli {
namespace {

using railkit::testing::RunCli;
using railkit::testing::RunCliOnTerminal;
using railkit::testing::TempDir;

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// "-o -" writes the file's bytes, and nothing else, to standard output; "-" as the input reads
// standard input by its tag. Each row's output is the same file -o FILE writes.
TEST(CliStandardStreams, DashIsStandardInputAndOutput) {
    struct Case {
        std::vector<std::string> Command;  // before IN -o OUT
        std::string Input;
        std::vector<std::string> Options;  // after IN -o OUT
    };
    const Case cases[] = {
        {{"convert"}, kSampleTrack, {}},
        {{"mirror"}, kSampleTrack, {"--axis", "ns"}},
        {{"convert"}, kSampleElement, {}},
        {{"rotate"}, kSampleElement, {"--axis", "y", "--degrees", "45"}},
        {{"apply"}, kSampleTrack, {"mirror:ew", "rotate:90"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string extension = c.Input == kSampleTrack ? ".nltrack" : ".nlelem";
        const std::string reference = dir.File("reference" + extension);
        auto words = [&](const std::string& in, const std::string& out) {
            std::vector<std::string> w = c.Command;
            w.push_back(in);
            w.push_back("-o");
            w.push_back(out);
            w.insert(w.end(), c.Options.begin(), c.Options.end());
            return w;
        };
        const std::string line = c.Command[0] + " " + c.Input;
        ASSERT_EQ(RunCli(kCli, words(c.Input, reference)).ExitCode, 0) << line;
        const std::string expected = ReadBytes(reference);

        const auto toStdout = RunCli(kCli, words(c.Input, "-"), false);
        EXPECT_EQ(toStdout.ExitCode, 0) << line;
        EXPECT_EQ(toStdout.Out, expected) << line;
        const auto fromStdin =
            RunCli(kCli, words("-", dir.File("piped" + extension)), true, c.Input);
        EXPECT_EQ(fromStdin.ExitCode, 0) << line << "\n" << fromStdin.Out;
        EXPECT_EQ(ReadBytes(dir.File("piped" + extension)), expected) << line;
        const auto both = RunCli(kCli, words("-", "-"), false, c.Input);
        EXPECT_EQ(both.Out, expected) << line;
        // No file named after the dash.
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            EXPECT_NE(entry.path().filename().string()[0], '-') << entry.path();
        EXPECT_FALSE(std::filesystem::exists("-" + extension));
    }
}

// The reports read standard input too; what is no document is said so.
TEST(CliStandardStreams, ReportsReadStandardInput) {
    const auto file = RunCli(kCli, {"overview", kSampleTrack, "--json"}, false);
    const auto piped = RunCli(kCli, {"overview", "-", "--json"}, false, kSampleTrack);
    EXPECT_EQ(piped.ExitCode, 0);
    // The same report, named "-", with the size of what was read.
    std::string expected = file.Out;
    expected.replace(expected.find("\"Sample Coaster\""), 16, "\"-\"");
    EXPECT_EQ(piped.Out, expected);
    const auto dump = RunCli(kCli, {"dump", "-"}, false, kSampleElement);
    EXPECT_EQ(dump.Out, RunCli(kCli, {"dump", kSampleElement}, false).Out);

    TempDir dir;
    std::ofstream(dir.File("notes.txt")) << "NLI is not the tag\n";
    const auto notes = RunCli(kCli, {"dump", "-"}, true, dir.File("notes.txt"));
    EXPECT_EQ(notes.ExitCode, 1);
    EXPECT_TRUE(Contains(notes.Out, "Unknown File Type!")) << notes.Out;
    EXPECT_TRUE(Contains(notes.Out, "standard input")) << notes.Out;
}

// preview -o - writes the picture to standard output, of the kind --format names; the same
// bytes as the file -o writes.
TEST(CliStandardStreams, PreviewToStandardOutput) {
    for (const std::string format : {"svg", "png"}) {
        TempDir dir;
        const std::string file = dir.File("view." + format);
        const auto written = RunCli(kCli, {"preview", kSampleTrack, "-o", file});
        if (written.ExitCode == 1 && format == "png") continue;  // a build without PNG output
        ASSERT_EQ(written.ExitCode, 0) << written.Out;
        const auto piped =
            RunCli(kCli, {"preview", "-", "-o", "-", "--format", format}, false, kSampleTrack);
        EXPECT_EQ(piped.ExitCode, 0) << format;
        EXPECT_EQ(piped.Out, ReadBytes(file)) << format;
    }
    const auto noFormat = RunCli(kCli, {"preview", kSampleTrack, "-o", "-"});
    EXPECT_EQ(noFormat.ExitCode, 2);
    EXPECT_TRUE(Contains(noFormat.Out, "needs --format png or svg")) << noFormat.Out;
}

// A track is never poured onto a terminal, and standard input goes with -o only.
TEST(CliStandardStreams, RefusedForms) {
    const auto terminal = RunCliOnTerminal(kCli, {"convert", kSampleTrack, "-o", "-"});
    EXPECT_EQ(terminal.ExitCode, 1);
    EXPECT_TRUE(Contains(terminal.Out, "not written to a terminal")) << terminal.Out;
    EXPECT_FALSE(Contains(terminal.Out, "NLIM"));
    // Nor a picture, though it streams as it is drawn.
    const auto picture =
        RunCliOnTerminal(kCli, {"preview", kSampleTrack, "-o", "-", "--format", "svg"});
    EXPECT_EQ(picture.ExitCode, 1);
    EXPECT_TRUE(Contains(picture.Out, "not written to a terminal")) << picture.Out;
    EXPECT_FALSE(Contains(picture.Out, "<svg"));

    TempDir dir;
    const auto outDir = RunCli(kCli, {"mirror", "-", "--axis", "ns", "--out-dir", dir.File("out")},
                               true, kSampleTrack);
    EXPECT_EQ(outDir.ExitCode, 2);
    EXPECT_TRUE(Contains(outDir.Out, "standard input (-)")) << outDir.Out;
    EXPECT_FALSE(std::filesystem::exists(dir.File("out")));
}

// A file named without .nltrack or .nlelem is read by its tag, as the file manager knows it.
TEST(CliStandardStreams, FileWithoutExtensionReadByTag) {
    TempDir dir;
    std::filesystem::copy_file(kSampleTrack, dir.File("ride"));
    std::filesystem::copy_file(kSampleElement, dir.File("piece"));
    const auto track = RunCli(kCli, {"overview", dir.File("ride")});
    EXPECT_EQ(track.ExitCode, 0) << track.Out;
    EXPECT_TRUE(Contains(track.Out, "Track Length")) << track.Out;
    const auto element = RunCli(kCli, {"rotate", dir.File("piece"), "-o", dir.File("turned"),
                                       "--axis", "x", "--degrees", "90"});
    EXPECT_EQ(element.ExitCode, 0) << element.Out;
    EXPECT_TRUE(std::filesystem::exists(dir.File("turned.nlelem")));
    const auto mirrored =
        RunCli(kCli, {"mirror", dir.File("ride"), "-o", dir.File("m"), "--axis", "ns"});
    ASSERT_EQ(mirrored.ExitCode, 0) << mirrored.Out;
    track::TrackRecord expected;
    ASSERT_TRUE(track::ReadTrackFile(kSampleTrack, expected));
    tools::MirrorTrack(expected, tools::kMirrorNorthSouth, true);
    EXPECT_EQ(ReadBytes(dir.File("m.nltrack")),
              std::string(reinterpret_cast<const char*>(track::EncodeTrack(expected).data()),
                          track::EncodeTrack(expected).size()));
}

// A mistyped step is named, with every step there is, before anything is read or written.
TEST(CliStandardStreams, MistypedStepIsNamed) {
    const std::vector<std::vector<std::string>> cases = {
        {"mirorr:ns"},
        {"mirror:ns", "smoth"},
        {"rotat:90", "mirror:ew"},
    };
    for (const auto& steps : cases) {
        TempDir dir;
        std::vector<std::string> words = {"apply", kSampleTrack, "-o", dir.File("out.nltrack")};
        words.insert(words.end(), steps.begin(), steps.end());
        const auto r = RunCli(kCli, words);
        std::string typo;
        for (const auto& s : steps) {
            if (s != "mirror:ns" && s != "mirror:ew") typo = s;
        }
        EXPECT_EQ(r.ExitCode, 2) << typo;
        EXPECT_TRUE(Contains(r.Out, "unknown step \"" + typo + "\"")) << r.Out;
        EXPECT_TRUE(Contains(r.Out,
                             "remove, move, scale, rotate, mirror, tunnel, shuttle, "
                             "backwards, smooth, rename-3ds, rename-3ds-one, reverse"))
            << r.Out;
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    }
    // A second input that exists is still an input.
    TempDir dir;
    std::filesystem::copy_file(kSampleTrack, dir.File("second"));
    const auto r = RunCli(kCli, {"apply", kSampleTrack, dir.File("second"), "--out-dir",
                                 dir.File("out"), "mirror:ns"});
    EXPECT_EQ(r.ExitCode, 0) << r.Out;
    EXPECT_TRUE(std::filesystem::exists(dir.File("out/second.nltrack")));
}

}  // namespace
}  // namespace railkit::cli
