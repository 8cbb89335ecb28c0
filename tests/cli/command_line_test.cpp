// The command line's own forms: version, help, several inputs, overview --json, file names as
// typed, text for a terminal, and dump output kept byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "common/number_format.h"
#include "tests/cli/cli_paths.h"
#include "tests/support/chunk_builder.h"
#include "tests/support/file_text.h"
#include "tests/support/run_cli.h"
#include "tests/support/track_builder.h"
#include "tools/track/mirror_track.h"
#include "track/track_io.h"

namespace railkit::cli {
namespace {

using testing::RunCli;

// The folder holds both the special inputs and the kept dump outputs. The slash at the end lets
// file names be appended directly.
const std::string kDumpData = std::string(RAILKIT_TEST_DATA_DIR) + "/dump/";

using railkit::testing::ReadText;

// The locale is set in the test's own environment, which the program inherits when it is started.
// LC_ALL overrides the other locale variables, so the settings of the machine don't change the
// separators in the checked texts.
class CommandLine : public ::testing::Test {
  protected:
    // Numbers in the C locale use "," and ".", as the checked texts do.
    void SetUp() override { setenv("LC_ALL", "C", 1); }
    void TearDown() override { unsetenv("LC_ALL"); }
    // GoogleTest builds a new fixture object for each test, so every test starts with a folder of
    // its own and file names such as a.nltrack can be used again.
    testing::TempDir dir_;
};

// Usage, help and version: what each form prints and its exit code.
TEST_F(CommandLine, UsageHelpAndVersionTable) {
    struct Case {
        std::vector<std::string> Args;
        int Exit;
        std::vector<std::string> Shows;  // each must be in the output
        bool FromStart = false;          // Shows[0] is the start of the output
    };
    // Help that was asked for exits with 0, while the same usage text shown because no command was
    // given exits with 2.
    const Case cases[] = {
        {{"--version"}, 0, {std::string("railkit-cli ") + RAILKIT_VERSION + "\n"}, true},
        {{"help"}, 0, {"usage: railkit-cli COMMAND", "  mirror ", "  associate "}, true},
        {{"--help"}, 0, {"usage: railkit-cli COMMAND", "  dump "}, true},
        {{"/?"}, 0, {"usage: railkit-cli COMMAND", "  overview "}, true},
        {{}, 2, {"usage: railkit-cli COMMAND"}, true},
        {{"help", "mirror"},
         0,
         {"usage: railkit-cli mirror IN -o OUT --axis ns|ew [--no-supports]\n"
          "       railkit-cli mirror IN... --out-dir DIR --axis ns|ew [--no-supports]\n",
          "--out-dir DIR", "--axis ns|ew", "--no-supports"},
         true},
        {{"mirror", "--help"}, 0, {"usage: railkit-cli mirror IN -o OUT"}, true},
        {{"move", "a.nltrack", "-h"},
         0,
         {"usage: railkit-cli move", "metres, any amount from 0", "(default 5.00)"},
         true},
        {{"help", "scale"}, 0, {"in percent, any amount from 0", "(default 100.00)"}},
        {{"help", "rotate"}, 0, {"degrees, any amount and sign", "--axis x|y|z"}},
        {{"help", "overview"}, 0, {"--json", "--crlf"}},
        {{"help", "rename-3ds"}, 0, {"counting from 1", "Windows-1252"}},
        {{"help", "apply"}, 0, {"rotate:AXIS:D", ":no-supports", "--out-dir DIR"}},
        {{"help", "associate"}, 0, {"--double-click ride|edit|terraform", "--icon"}},
        {{"help", "frobnicate"}, 2, {"unknown command \"frobnicate\""}},
        {{"mirror", "a.nltrack", "--axis", "up", "-o", "b.nltrack"},
         2,
         {"railkit-cli mirror: mirror axis is ns or ew", "usage: railkit-cli mirror IN -o OUT",
          "       railkit-cli mirror IN... --out-dir DIR"},
         true},
    };
    for (const Case& c : cases) {
        std::string line;
        // The joined arguments label a failure with its row of the table; the row without
        // arguments gives an empty label.
        for (const auto& a : c.Args) line += a + " ";
        SCOPED_TRACE(line);
        const auto r = RunCli(kCli, c.Args);
        EXPECT_EQ(r.ExitCode, c.Exit) << r.Out;
        for (const std::string& part : c.Shows) EXPECT_TRUE(Contains(r.Out, part)) << r.Out;
        if (c.FromStart) {
            // rfind with position 0 can match only at the very start, so nothing may be printed
            // before the expected text.
            EXPECT_EQ(r.Out.rfind(c.Shows[0], 0), 0u) << r.Out;
        }
    }
}

TEST_F(CommandLine, EveryCommandsHelpIsTheSameBothWaysAndOnStandardOutput) {
    const auto list = RunCli(kCli, {"help"});
    // "commands:\n" is 10 characters long, so the list begins right behind the heading. Everything
    // from there to the end is read as commands, so the list must stay the last part of the help.
    std::istringstream lines(list.Out.substr(list.Out.find("commands:\n") + 10));
    std::string line;
    int commands = 0;
    while (std::getline(lines, line)) {
        // 79 characters leave the last column of an 80-column terminal free.
        EXPECT_LE(line.size(), 79u) << line;
        // Each line is indented by two spaces and the name ends at the next space. For "  mirror
        // ..." that space is at 8, so 8 - 2 = 6 characters are taken from position 2.
        const std::string name = line.substr(2, line.find(' ', 2) - 2);
        SCOPED_TRACE(name);
        // Asked-for help belongs on the standard output, and the error output is left out here, so
        // help printed there would come back empty and fail.
        const auto help = RunCli(kCli, {"help", name}, false);
        EXPECT_EQ(help.ExitCode, 0);
        EXPECT_EQ(help.Out.rfind("usage: railkit-cli " + name, 0), 0u) << help.Out;
        EXPECT_EQ(RunCli(kCli, {name, "--help"}, false).Out, help.Out);
        // Option texts are wrapped for an 80-column terminal; only the synopsis may be longer.
        std::istringstream helpLines(help.Out);
        std::string helpLine;
        while (std::getline(helpLines, helpLine)) {
            // Synopsis lines are known by the program's name followed by the command's, so an
            // option text with those words in it would escape the width check too.
            if (helpLine.find("railkit-cli " + name) != std::string::npos) continue;
            EXPECT_LE(helpLine.size(), 79u) << helpLine;
        }
        ++commands;
    }
    // The number must be raised or lowered with the list of commands. It also catches a list that
    // was read as empty, for which the loop would check nothing.
    EXPECT_EQ(commands, 23);
}

// A track with two inputs and an element, mirrored into a folder in one run.
TEST_F(CommandLine, SeveralInputsWriteOneFileEachIntoTheFolder) {
    track::TrackRecord second = testing::MakeSampleTrack();
    // Moving one node makes the two inputs differ, so results written under each other's names
    // would be noticed.
    second.Nodes[0].Pos.X += 3.0f;
    ASSERT_TRUE(track::WriteTrackFile(dir_.File("b.nltrack"), second));
    std::filesystem::copy_file(kSampleTrack, dir_.File("a.nltrack"));
    const std::string out = dir_.File("mirrored");

    // The folder is given with a slash at its end, yet the saved lines expected below have a
    // single slash before the file name.
    const auto r = RunCli(kCli, {"mirror", dir_.File("a.nltrack"), dir_.File("b.nltrack"), "--axis",
                                 "ns", "--out-dir", out + "/"});
    ASSERT_EQ(r.ExitCode, 0) << r.Out;
    // The whole output is compared, which fixes the order of the lines to that of the inputs and
    // rules out any further text.
    EXPECT_EQ(r.Out, "Saved " + out + "/a.nltrack\nSaved " + out + "/b.nltrack\n");
    for (const std::string name : {"a", "b"}) {
        track::TrackRecord expected;
        ASSERT_TRUE(track::ReadTrackFile(dir_.File(name + ".nltrack"), expected));
        // The expected file is made with the library's own reader, mirror and writer, so a
        // difference in bytes points to what the command does around them.
        tools::MirrorTrack(expected, tools::kMirrorNorthSouth, true);
        ASSERT_TRUE(track::WriteTrackFile(dir_.File(name + "-expected.nltrack"), expected));
        EXPECT_EQ(testing::ReadBytes(out + "/" + name + ".nltrack"),
                  testing::ReadBytes(dir_.File(name + "-expected.nltrack")));
    }
}

TEST_F(CommandLine, PreviewsOfSeveralInputsAreTheSinglePictures) {
    std::filesystem::copy_file(kSampleTrack, dir_.File("a.nltrack"));
    // The extension in capitals checks that the kind of file is recognised whatever the case of
    // its letters.
    std::filesystem::copy_file(kSampleElement, dir_.File("e.NLELEM"));
    for (const std::string format : {"svg", "png"}) {
        SCOPED_TRACE(format);
        const std::string out = dir_.File("views-" + format);
        const auto r = RunCli(kCli, {"preview", dir_.File("a.nltrack"), dir_.File("e.NLELEM"),
                                     "--out-dir", out, "--format", format});
        ASSERT_EQ(r.ExitCode, 0) << r.Out;
        EXPECT_EQ(r.Out,
                  "Saved " + out + "/a." + format + "\nSaved " + out + "/e." + format + "\n");
        for (const std::string name : {"a.nltrack", "e.NLELEM"}) {
            const std::string single = dir_.File("single." + format);
            ASSERT_EQ(RunCli(kCli, {"preview", dir_.File(name), "-o", single}).ExitCode, 0);
            // The inputs have one-letter names, so the first character is the whole name without
            // its extension. The file single is overwritten on each pass and must be compared
            // before the next.
            EXPECT_EQ(testing::ReadBytes(out + "/" + name.substr(0, 1) + "." + format),
                      testing::ReadBytes(single));
        }
    }
    // a.nltrack and a.nlelem would both be drawn into a.svg.
    std::filesystem::copy_file(kSampleElement, dir_.File("a.nlelem"));
    // The two inputs differ only in their extension, which the picture's own extension replaces.
    // Drawing both would leave just the later one, so the run is refused as a usage error.
    const auto clash = RunCli(kCli, {"preview", dir_.File("a.nltrack"), dir_.File("a.nlelem"),
                                     "--out-dir", dir_.File("v"), "--format", "svg"});
    EXPECT_EQ(clash.ExitCode, 2) << clash.Out;
    EXPECT_TRUE(Contains(clash.Out, "would both be drawn into")) << clash.Out;
    const auto noFormat =
        RunCli(kCli, {"preview", dir_.File("a.nltrack"), "--out-dir", dir_.File("v")});
    // A folder name has no extension to tell the picture format from, so --format is required with
    // --out-dir.
    EXPECT_EQ(noFormat.ExitCode, 2) << noFormat.Out;
    // Both refused runs were given this folder, so its absence shows that the arguments are
    // checked before anything is created.
    EXPECT_FALSE(std::filesystem::exists(dir_.File("v")));
}

TEST_F(CommandLine, AFailedInputIsOneLineAndTheOthersAreStillDone) {
    std::filesystem::copy_file(kSampleTrack, dir_.File("good.nltrack"));
    // The file exists but ends after five bytes, so it fails while being read; missing.nltrack
    // below covers the file that can't be opened at all.
    testing::WriteBytes(dir_.File("bad.nltrack"), {'N', 'L', 'I', 'M', 1});
    std::filesystem::copy_file(kSampleElement, dir_.File("piece.nlelem"));
    const std::string out = dir_.File("out");
    struct Case {
        std::vector<std::string> Args;
        std::vector<std::string> Written;  // below out/
        std::vector<std::string> Failed;   // inputs reported
    };
    // Each case writes to a numbered folder of its own, so a file left by one can't pass for the
    // output of another.
    const Case cases[] = {
        {{"convert", dir_.File("bad.nltrack"), dir_.File("good.nltrack"), "--out-dir", out + "/1"},
         {"1/good.nltrack"},
         {"bad.nltrack"}},
        {{"smooth", dir_.File("missing.nltrack"), dir_.File("good.nltrack"),
          dir_.File("bad.nltrack"), "--out-dir", out + "/2"},
         {"2/good.nltrack"},
         {"missing.nltrack", "bad.nltrack"}},
        // A track tool given an element: that file fails, the track is still done.
        {{"apply", dir_.File("piece.nlelem"), dir_.File("good.nltrack"), "--out-dir", out + "/3",
          "mirror:ew", "rotate:90"},
         {"3/good.nltrack"},
         {"piece.nlelem"}},
        {{"rotate", dir_.File("good.nltrack"), dir_.File("piece.nlelem"), "--degrees", "90",
          "--out-dir", out + "/4"},
         {},
         {}},  // the element needs --axis: a usage error before anything is written
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args[0] + " " + c.Args.back());
        const auto r = RunCli(kCli, c.Args);
        // An empty Written marks the usage error, which exits with 2. The other cases mix good and
        // bad inputs, and one failed input is enough for exit code 1.
        EXPECT_EQ(r.ExitCode, c.Written.empty() ? 2 : 1) << r.Out;
        for (const std::string& name : c.Written) {
            EXPECT_TRUE(std::filesystem::exists(out + "/" + name)) << r.Out;
            EXPECT_TRUE(Contains(r.Out, "Saved " + out + "/" + name + "\n")) << r.Out;
        }
        std::size_t lines = 0;
        for (char ch : r.Out) lines += ch == '\n';
        if (!c.Written.empty()) {
            // Each input gives exactly one line, saved or failed: the smooth case has one saved
            // and two failed, so three lines. The usage error is left out, as it isn't a report on
            // each file.
            EXPECT_EQ(lines, c.Written.size() + c.Failed.size()) << r.Out;
        }
        for (const std::string& name : c.Failed) {
            EXPECT_TRUE(Contains(r.Out, dir_.File(name) + ": ")) << r.Out;
        }
    }
    // The track listed first could have been rotated, yet it isn't written either: the missing
    // option is found for all inputs before the first is processed.
    EXPECT_FALSE(std::filesystem::exists(out + "/4"));
}

TEST_F(CommandLine, OutputFormsThatAreRefused) {
    std::filesystem::copy_file(kSampleTrack, dir_.File("a.nltrack"));
    std::filesystem::create_directories(dir_.File("other"));
    // The names differ only in case. They can stand side by side in some file systems but not in
    // others, so inputs that share one output folder are compared without regard to case.
    std::filesystem::copy_file(kSampleTrack, dir_.File("other/A.nltrack"));
    struct Case {
        std::vector<std::string> Args;
        const char* Message;
    };
    const Case cases[] = {
        {{"mirror", dir_.File("a.nltrack"), dir_.File("a.nltrack"), "--axis", "ns", "-o",
          dir_.File("x.nltrack")},
         "several inputs need --out-dir"},
        {{"mirror", dir_.File("a.nltrack"), "--axis", "ns", "-o", dir_.File("x.nltrack"),
          "--out-dir", dir_.File("o")},
         "not both"},
        {{"convert", dir_.File("a.nltrack"), dir_.File("other/A.nltrack"), "--out-dir",
          dir_.File("o")},
         "two inputs are named"},
        {{"convert", "--out-dir", dir_.File("o")}, "at least one input"},
        {{"apply", dir_.File("a.nltrack"), "--out-dir", dir_.File("o")}, "at least one step"},
        {{"shuttle", dir_.File("a.nltrack")}, "missing option -o"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        const auto r = RunCli(kCli, c.Args);
        EXPECT_EQ(r.ExitCode, 2) << r.Out;
        EXPECT_TRUE(Contains(r.Out, c.Message)) << r.Out;
    }
    // No refused form may leave anything behind, neither the folder nor the single output file.
    // One check after the loop covers all the cases, since they share these two names.
    EXPECT_FALSE(std::filesystem::exists(dir_.File("o")));
    EXPECT_FALSE(std::filesystem::exists(dir_.File("x.nltrack")));
}

// The figures of overview --json are the ones the text report shows.
TEST_F(CommandLine, OverviewJsonHoldsTheReportsFiguresAsNumbers) {
    const auto text = RunCli(kCli, {"overview", kSampleTrack}, false);
    const auto r = RunCli(kCli, {"overview", kSampleTrack, "--json"}, false);
    ASSERT_EQ(r.ExitCode, 0) << r.Out;
    const auto j = nlohmann::json::parse(r.Out);
    // The line break is part of the search, so the figure has to end the line: a count of 1 in the
    // JSON wouldn't match a 12 in the text.
    auto shows = [&](const std::string& line) {
        EXPECT_TRUE(Contains(text.Out, line + "\n")) << line << "\n" << text.Out;
    };
    // The JSON holds plain numbers, and each is brought into the report's form before the search,
    // with grouped thousands and two decimals: 1234.5 becomes 1,234.50.
    auto metres = [](const nlohmann::json& v, const char* pattern = "###,##0.00") {
        return common::FormatNumber(v.get<double>(), pattern);
    };
    EXPECT_EQ(j["FileName"], "Sample Coaster");
    shows("File Size...: " + common::FormatNumber(j["FileSize"].get<double>(), "###,###,##0") +
          " bytes.");
    shows("File Version: " + j["FileVersion"].get<std::string>());
    ASSERT_TRUE(j["TrackType"]["Code"].is_number_integer());
    shows("Track Type..........: " + j["TrackType"]["Name"].get<std::string>());
    ASSERT_TRUE(j["TrackLength"].is_number());
    shows("Track Length........: " + metres(j["TrackLength"], "###,###,##0.00") + " meters.");
    // Labels are matched letter for letter, so their spelling and dots here must follow those of
    // the report.
    shows("Complete Circut.....: " + std::string(j["CompleteCircuit"].get<bool>() ? "Yes" : "No"));
    shows("Number of Trains....: " + j["Trains"].dump());
    shows("Lowest Track Height.: " + metres(j["TrackHeight"]["Lowest"]) + " meters.");
    shows("Highest Track Height: " + metres(j["TrackHeight"]["Highest"]) + " meters.");
    // The report gives the area in the order X, Z, Y, while the JSON names each axis.
    shows("Area Track Requires.: " + metres(j["Area"]["X"]) + " x " + metres(j["Area"]["Z"]) +
          " x " + metres(j["Area"]["Y"]) + " cubic meters.");
    shows("Total Segments...: " + j["Segments"]["Total"].dump());
    shows("   Station..: " + j["Segments"]["Station"].dump());
    shows("   Brake....: " + j["Segments"]["Brake"].dump());
    shows("Tunneled Segments: " + j["Tunnels"]["TunneledSegments"].dump());
    shows("Actual Tunnels...: " + j["Tunnels"]["Tunnels"].dump());
    shows("Total Free Nodes.......: " + j["FreeNodes"].dump());
    shows("Total Support Beams: " + j["SupportBeams"]["Total"].dump());
    shows("   Small...: " + j["SupportBeams"]["Small"].dump());
    shows("   'H' Beam: " + j["SupportBeams"]["HBeam"].dump());
    shows("Total Wood Catwalks: " + j["Catwalks"].dump());
    shows("Total Pre-Fabricated Supports: " + j["PrefabSupports"]["Total"].dump());
    shows("   Complex.......: " + j["PrefabSupports"]["Complex"].dump());
    shows("Total Trees: " + j["Trees"]["Total"].dump());
    shows("   Type B: " + j["Trees"]["TypeB"].dump());
    shows("Total Objects: " + j["Objects"]["Total"].dump());
    // The report counts objects from 1 and the array from 0, so Object 002 is entry 1.
    shows("   Object 002: " + j["Objects"]["Files"][1].get<std::string>());
    shows("Terrain Grid Size.....: " + j["Terrain"]["Cols"].dump() + " x " +
          j["Terrain"]["Rows"].dump());
    shows("Highest Terrain Height: " +
          common::FormatShortTwoDecimals(j["Terrain"]["Highest"].get<double>()) + " meters.");
    shows("Prefered Environment: " + j["PreferredEnvironment"].get<std::string>());
    shows(j["Comment"].get<std::string>());
    // Two zeros would agree as well, so these checks make sure that the sample really has
    // something to count.
    EXPECT_GT(j["Segments"]["Total"].get<int>(), 0);
    EXPECT_GT(j["SupportBeams"]["Total"].get<int>(), 0);

    // --crlf is about the line ends of the text report, so together with --json it is a usage
    // error.
    const auto both = RunCli(kCli, {"overview", kSampleTrack, "--json", "--crlf"});
    EXPECT_EQ(both.ExitCode, 2);
}

// The overview's name line shows the file's name as typed, whatever its characters.
TEST_F(CommandLine, OverviewShowsTheFileNameAsTyped) {
    // The names are UTF-8 bytes. A program that passed them through Windows-1252 could still get
    // the first right but would lose every letter of the second.
    const std::string names[] = {
        "Caf\xC3\xA9 \xE2\x80\x93 \xE2\x82\xAC",  // Café – € (all in Windows-1252)
        "\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0",       // Ёлка (none in Windows-1252)
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::filesystem::copy_file(kSampleTrack, dir_.File(name + ".nltrack"));
        const auto r = RunCli(kCli, {"overview", dir_.File(name + ".nltrack")}, false);
        ASSERT_EQ(r.ExitCode, 0);
        // The match starts at the first byte of the output, so the name has to be in the first
        // line, directly followed by the size line.
        EXPECT_EQ(r.Out.rfind("File Name...: " + name + "\nFile Size...: 4,056 bytes.\n", 0), 0u)
            << r.Out.substr(0, 80);
        const auto j = RunCli(kCli, {"overview", dir_.File(name + ".nltrack"), "--json"}, false);
        EXPECT_EQ(nlohmann::json::parse(j.Out)["FileName"], name);
    }
}

// Text from a file reaches a terminal with its control characters shown, not acted on; to a
// pipe it stays byte for byte.
TEST_F(CommandLine, ControlCharactersFromAFileAreEscapedOnATerminalOnly) {
    track::TrackRecord t = testing::MakeSampleTrack();
    // The comment mixes terminal sequences, a tab, a full line end, a lone carriage return and the
    // bytes 0x7F and 0x9D. The literal is split after \x9D because a hex escape takes in every hex
    // digit that follows, and the 2 would become part of it.
    t.AuthorComment =
        "red \x1B]0;owned\x07 \x1B[31mtext\tand\r\nnext\rover \x7F \x9D"
        "2J end";
    t.Objects[0].FileName = "Obj\x1B[2J.3ds";
    ASSERT_TRUE(track::WriteTrackFile(dir_.File("c.nltrack"), t));

    const auto pipe = RunCli(kCli, {"overview", dir_.File("c.nltrack"), "--crlf"}, false);
    ASSERT_EQ(pipe.ExitCode, 0);
    // The single byte 0x9D of the file comes out as C2 9D, which is the same character in UTF-8;
    // the control characters around it pass through unchanged.
    EXPECT_TRUE(Contains(pipe.Out,
                         "red \x1B]0;owned\x07 \x1B[31mtext\tand\r\nnext\rover \x7F "
                         "\xC2\x9D"
                         "2J end\r\n"));

    const auto tty =
        testing::RunCliOnTerminal(kCli, {"overview", dir_.File("c.nltrack"), "--crlf"});
    ASSERT_EQ(tty.ExitCode, 0) << tty.Out;
    // Tabs and full line ends still act on the terminal. The carriage return without a line feed
    // is shown as \x0D, since it would let later text overwrite the start of the line.
    EXPECT_TRUE(Contains(tty.Out,
                         "red \\x1B]0;owned\\x07 \\x1B[31mtext\tand\r\nnext\\x0Dover "
                         "\\x7F \\x9D"
                         "2J end\r\n"))
        << tty.Out;
    EXPECT_TRUE(Contains(tty.Out, "   Object 001: Obj\\x1B[2J.3ds\r\n")) << tty.Out;
    for (char c : tty.Out) {
        // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20, so
        // UTF-8 text would be reported as raw controls.
        const auto b = static_cast<unsigned char>(c);
        EXPECT_FALSE(b < 0x20 && b != '\t' && b != '\r' && b != '\n') << "raw control " << int(b);
    }
    // The rest of the report is as on a pipe.
    EXPECT_EQ(tty.Out.substr(0, 200), pipe.Out.substr(0, 200));
}

// dump writes the text it always wrote: checked against outputs kept from before it streamed.
TEST_F(CommandLine, DumpOutputIsByteForByteTheKeptOne) {
    // The second name is the stem of the kept outputs: sample_track-like inputs are matched with
    // NAME.dump.txt for the flat form and NAME.dump.json for --json.
    const std::pair<std::string, std::string> files[] = {
        {kSampleTrack, "sample_coaster"},
        {kSampleElement, "sample_element"},
        {kDumpData + "special_track.nltrack", "special_track"},
        {kDumpData + "special_element.nlelem", "special_element"},
    };
    for (const auto& [input, name] : files) {
        SCOPED_TRACE(name);
        const auto flat = RunCli(kCli, {"dump", input}, false);
        ASSERT_EQ(flat.ExitCode, 0);
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two complete dumps; the
        // trace gives the name of the file.
        EXPECT_TRUE(flat.Out == ReadText(kDumpData + name + ".dump.txt"));
        const auto json = RunCli(kCli, {"dump", input, "--json"}, false);
        ASSERT_EQ(json.ExitCode, 0);
        EXPECT_TRUE(json.Out == ReadText(kDumpData + name + ".dump.json"));
    }
}

// On any record, dump --json is what the JSON library itself writes for the same values.
TEST_F(CommandLine, DumpJsonIsTheJsonLibrarysOwnTextOfTheValues) {
    track::TrackRecord t = testing::MakeLargeTrack({300, 400, 50, 33});
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_int_distribution<std::uint32_t> bits;
    for (auto& n : t.Nodes) {
        std::uint32_t raw = bits(random);
        std::memcpy(&n.Roll, &raw, sizeof raw);  // any bit pattern: NaN, subnormal, huge
        // A whole number up to 99999 is divided by a power of two up to 2^39, which gives values
        // from tens of thousands down to about 2e-12 and so covers both plain and exponent
        // notation.
        n.Pos.X = std::ldexp(static_cast<float>(bits(random) % 100000),
                             -static_cast<int>(bits(random) % 40));
    }
    // Dividing by 7 gives fractions that don't end, so the shortest text for a float matters. The
    // heights run from -1000 to 19999 / 7 - 1000 = 1857.
    for (auto& h : t.TerrainHeights) h = static_cast<float>(bits(random) % 20000) / 7.0f - 1000.0f;
    ASSERT_TRUE(track::WriteTrackFile(dir_.File("r.nltrack"), t));
    const auto r = RunCli(kCli, {"dump", dir_.File("r.nltrack"), "--json"}, false);
    ASSERT_EQ(r.ExitCode, 0);
    using FloatJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                           std::int64_t, std::uint64_t, float>;
    // The type keeps the order of the names and reads numbers as float. A value written with the
    // digits of a double, such as 0.10000000149011612 for 0.1f, would be written back as 0.1 and
    // differ.
    const FloatJson j = FloatJson::parse(r.Out);
    // The library writes NaN and infinity as null, so the program must do the same for such rolls.
    // The arguments mean an indent of two spaces, other than ASCII characters left as they are,
    // and bad UTF-8 replaced; the line break at the end is the program's own.
    EXPECT_TRUE(j.dump(2, ' ', false, FloatJson::error_handler_t::replace) + "\n" == r.Out);
}

// Output that cannot be written (a full disk) is a failure, not a success.
TEST_F(CommandLine, OutputThatCannotBeWrittenFails) {
    // /dev/full is a Linux device that can be opened, but every write to it fails as on a full
    // disk.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    const std::vector<std::string> commands[] = {
        {"dump", kSampleTrack},
        {"dump", kSampleTrack, "--json"},
        {"overview", kSampleTrack},
        {"help", "mirror"},
    };
    for (const auto& words : commands) {
        // The redirection needs a shell, so every word is quoted; the sample's file name has a
        // space in it and would otherwise be split in two.
        std::string line = testing::ShellQuote(kCli);
        for (const auto& w : words) line += " " + testing::ShellQuote(w);
        SCOPED_TRACE(line);
        // Only the standard output goes to the device, so the message on the error output can
        // still be read. Short texts such as the help may stay in a buffer until the end, so the
        // program has to notice a failed flush too.
        const auto r = RunCli("/bin/sh", {"-c", line + " >/dev/full"});
        EXPECT_EQ(r.ExitCode, 1) << r.Out;
        EXPECT_TRUE(Contains(r.Out, "the output could not be written")) << r.Out;
    }
}

// Text that goes into a file must have Windows-1252 bytes: a name with a character that has
// none is refused, never stored as "?".
TEST_F(CommandLine, RenamedObjectsKeepTheirWindows1252BytesOrAreRefused) {
    const auto ok = RunCli(kCli, {"rename-3ds", kSampleTrack, "-o", dir_.File("ok.nltrack"),
                                  "--object", "1", "--name", "B\xC3\xA4ume.3ds"});
    ASSERT_EQ(ok.ExitCode, 0) << ok.Out;
    track::TrackRecord t;
    ASSERT_TRUE(track::ReadTrackFile(dir_.File("ok.nltrack"), t));
    // The two UTF-8 bytes C3 A4 from the command line are stored as the one byte E4. The option
    // --object 1 means the first object, which is entry 0 of the record.
    EXPECT_EQ(t.Objects[0].FileName, "B\xE4ume.3ds");

    const std::string refused[] = {
        "\xD0\x94\xD0\xB5\xD1\x80\xD0\xB5\xD0\xB2\xD0\xBE.3ds",  // Cyrillic
        "Tree\xE2\x84\xA2\xE2\x9C\x93.3ds",  // ™ is in Windows-1252, ✓ is not
        "Bad\xE4utf8.3ds",                   // not UTF-8
    };
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        const auto r = RunCli(kCli, {"rename-3ds", kSampleTrack, "-o", dir_.File("no.nltrack"),
                                     "--object", "1", "--name", name});
        EXPECT_EQ(r.ExitCode, 2) << r.Out;
        EXPECT_TRUE(Contains(r.Out, "Windows-1252")) << r.Out;
        // The same rename as a step of apply has to be refused too, so a bad name can't get into a
        // file by that way.
        const auto a = RunCli(
            kCli, {"apply", kSampleTrack, "-o", dir_.File("no.nltrack"), "rename-3ds:1:" + name});
        EXPECT_EQ(a.ExitCode, 2) << a.Out;
    }
    // All six runs, three names through two commands, were given this one output path, so a single
    // check shows that none of them wrote a file.
    EXPECT_FALSE(std::filesystem::exists(dir_.File("no.nltrack")));
}

}  // namespace
}  // namespace railkit::cli
