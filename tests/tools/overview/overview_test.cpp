/*
 * Builds track records in memory, turns them into the text report with BuildOverview and checks
 * single lines of that text. Report supplies a fixed path, a default file size and the curve
 * sampled from the same record. LineOf and LineAfter pick lines out of the result through Lines,
 * which also checks the CR LF at the end each time. One test compares the report of a whole sample
 * track with a stored text. The counts in a record are separate from the vectors they describe, so
 * a test has to set both, and in some tests they disagree.
 */
#include "tools/overview/overview.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/file_io.h"
#include "tests/support/file_text.h"
#include "track/track_io.h"

namespace railkit::tools {
namespace {

using track::TrackRecord;

// Splits at CR LF and keeps blank lines as empty strings, which LineAfter relies on: "a", CR LF,
// CR LF gives "a" and "". A lone LF does not split a line. Text after the last CR LF is not
// returned but fails the check on start.
std::vector<std::string> Lines(const std::string& report) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = report.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
        lines.push_back(report.substr(start, end - start));
    }
    EXPECT_EQ(start, report.size()) << "the report must end with CR LF";
    return lines;
}

// The curve is sampled anew from t on each call, so a test that changes a record must call Report
// again to see the effect. The default separators give 1,234,567 for a count.
std::string Report(const TrackRecord& t, std::optional<std::uint64_t> size = 100,
                   const common::NumberSeparators& separators = {}) {
    return BuildOverview(t, "C:\\Tracks\\Test.nltrack", size, geometry::SampleTrackCurve(t),
                         separators);
}

// The line that starts with label, which must occur exactly once.
std::string LineOf(const std::string& report, const std::string& label) {
    // With no match the result stays empty and with several it is the last one; both also fail the
    // hit count below. Labels must include their leading spaces, since the match starts at column
    // 0.
    std::string found;
    int hits = 0;
    for (const std::string& line : Lines(report)) {
        if (line.rfind(label, 0) == 0) {
            found = line;
            ++hits;
        }
    }
    EXPECT_EQ(hits, 1) << label;
    return found;
}

// The line that follows the one starting with label.
std::string LineAfter(const std::string& report, const std::string& label) {
    const std::vector<std::string> lines = Lines(report);
    // Comparing i + 1 with the size skips the last line, which has no successor, and also holds
    // for an empty list, where size() - 1 would wrap around. Unlike LineOf, this takes the first
    // match and does not check for others.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].rfind(label, 0) == 0) return lines[i + 1];
    }
    ADD_FAILURE() << "no line after " << label;
    return {};
}

using railkit::testing::ReadText;

// The file is read and measured at its real path, but the report is given a fixed one, so the text
// does not depend on where the samples directory lies.
TEST(OverviewReport, SampleTrackMatchesTheCheckedText) {
    const std::string path = std::string(RAILKIT_SAMPLES_DIR) + "/Sample Coaster.nltrack";
    TrackRecord t;
    ASSERT_TRUE(track::ReadTrackFile(path, t));
    std::string expected =
        ReadText(std::string(RAILKIT_TEST_DATA_DIR) + "/overview/sample_coaster.txt");
    ASSERT_FALSE(expected.empty());
    // The checked text is kept with LF line ends; the report has CR LF.
    std::string crlf;
    // Each LF gains a CR. If the stored text already had CR LF line ends, this would give CR CR LF
    // and the comparison would fail.
    for (char c : expected) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string report = BuildOverview(t, "C:\\Coasters\\Sample Coaster.nltrack",
                                             common::FileSize(path), geometry::SampleTrackCurve(t));
    EXPECT_EQ(report, crlf);
}

struct FileNameCase {
    const char* Path;
    const char* Name;
};

// Runs the test below once for each path in the list, so a failure points to a single path.
class OverviewFileNameCase : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(OverviewFileNameCase, TakesTheNameAfterTheLastSeparatorWithoutTheExtension) {
    EXPECT_EQ(OverviewFileName(GetParam().Path), GetParam().Name);
}

// Both slash kinds count as separators, even mixed in one path, and the extension matches in upper
// or lower case. It is removed wherever it occurs in the name, not just at the end:
// "my.nltracks.bak" loses ".nltrack" from its middle and leaves "mys.bak", and a doubled extension
// goes completely. A path that ends in a separator gives an empty name.
INSTANTIATE_TEST_SUITE_P(Paths, OverviewFileNameCase,
                         ::testing::Values(FileNameCase{"C:\\Tracks\\Demo.NLTRACK", "Demo"},
                                           FileNameCase{"C:\\Tracks\\a.nltrack.nltrack", "a"},
                                           FileNameCase{"/home/me/tracks/Loop.nltrack", "Loop"},
                                           FileNameCase{"Z:\\home/me\\wine/Mixed.NlTrack", "Mixed"},
                                           FileNameCase{"Plain Name.nltrack", "Plain Name"},
                                           FileNameCase{"C:\\Tracks\\my.nltracks.bak", "mys.bak"},
                                           FileNameCase{"C:\\Tracks\\", ""}, FileNameCase{"", ""}));

TEST(OverviewReport, FileSizeUsesTheCountPattern) {
    const TrackRecord t;
    EXPECT_EQ(LineOf(Report(t, 1234567), "File Size"), "File Size...: 1,234,567 bytes.");
    // The first separator groups the thousands; the second, the decimal mark, plays no part in a
    // whole number.
    EXPECT_EQ(LineOf(Report(t, 1234567, {".", ","}), "File Size"),
              "File Size...: 1.234.567 bytes.");
}

TEST(OverviewReport, MissingFileStillGivesAReport) {
    const TrackRecord t;
    // An absent size changes the text of its own line only; the rest of the report must still be
    // built.
    const std::string report = Report(t, std::nullopt);
    EXPECT_EQ(LineOf(report, "File Size"), "File Size...: unknown (file not found).");
    EXPECT_EQ(LineOf(report, "Total Segments"), "Total Segments...: 0");
}

TEST(OverviewReport, VersionBytesAreShownInTheOrderZeroOneThreeTwo) {
    TrackRecord t;
    // The four bytes differ, so a wrong order shows: the byte at index 3, here 7, is printed
    // third, and the one at index 2, here 0, last.
    t.FileVersion = {1, 3, 0, 7};
    EXPECT_EQ(LineOf(Report(t), "File Version"), "File Version: 1.3.7.0");
}

TEST(OverviewReport, TrackTypeNames) {
    EXPECT_EQ(TrackTypeName(0), "Steel Looping");
    EXPECT_EQ(TrackTypeName(4), "Inverted (4 Seat)");
    EXPECT_EQ(TrackTypeName(9), "Wooden Coaster (Trailored 2 Seat)");
    EXPECT_EQ(TrackTypeName(12), "Wooden Coaster (Trailored 4 Seat)");
    // 12 is the highest code with a name checked here; 13 is the first one past it. Unknown and
    // negative codes give an empty name instead of reading outside the names.
    for (std::int32_t code : {13, -1, 1000}) EXPECT_EQ(TrackTypeName(code), "") << code;
    TrackRecord t;
    t.TrackType = 13;
    // The line stays in the report without a name, including the space after the colon.
    EXPECT_EQ(LineOf(Report(t), "Track Type"), "Track Type..........: ");
}

TEST(OverviewReport, CircuitLine) {
    EXPECT_EQ(YesNo(true), "Yes");
    EXPECT_EQ(YesNo(false), "No");
    TrackRecord t;
    t.CompleteCircuit = true;
    EXPECT_EQ(LineOf(Report(t), "Complete Circut"), "Complete Circut.....: Yes");
}

// Without nodes there are no samples to compare, so the lowest and highest values must come out as
// 0.00, not as whatever a search for them starts with.
TEST(OverviewReport, EmptyTrackMeasuresZero) {
    const std::string report = Report(TrackRecord{});
    EXPECT_EQ(LineOf(report, "Track Length"), "Track Length........: 0.00 meters.");
    EXPECT_EQ(LineOf(report, "Lowest Track Height"), "Lowest Track Height.: 0.00 meters.");
    EXPECT_EQ(LineOf(report, "Highest Track Height"), "Highest Track Height: 0.00 meters.");
    EXPECT_EQ(LineOf(report, "Area Track Requires"),
              "Area Track Requires.: 0.00 x 0.00 x 0.00 cubic meters.");
}

TEST(OverviewReport, LengthOfTwoNodesTenMetresApartAndItsCircuit) {
    TrackRecord t;
    track::TrackNode a, b;
    // Control points at one and two thirds of the way make the curve straight. Setting both on
    // each node keeps the closing curve from b back to a straight as well, so the circuit adds
    // another 10 metres.
    a.CtrlOut = a.CtrlIn = {10.0f / 3, 0, 0};
    b.Pos = {10, 0, 0};
    b.CtrlIn = b.CtrlOut = {20.0f / 3, 0, 0};
    t.Nodes = {a, b};
    t.NodeCount = 2;
    EXPECT_EQ(LineOf(Report(t), "Track Length"), "Track Length........: 10.00 meters.");
    t.CompleteCircuit = true;
    EXPECT_EQ(LineOf(Report(t), "Track Length"), "Track Length........: 20.00 meters.");
}

TEST(OverviewReport, ExtentOfATrackFarFromTheOrigin) {
    // The whole track lies beyond 999 m east and 1,200 m up: its extent is its own, not measured
    // from 999.
    TrackRecord t;
    track::TrackNode a, b;
    a.Pos = {1200, 1300, 0};
    // The control points lie at thirds of the 200 metre span, at about 1266.67 and 1333.33, which
    // spaces the samples evenly.
    a.CtrlOut = {1400.0f / 3 + 800, 1300, 0};
    b.Pos = {1400, 1300, 0};
    b.CtrlIn = {2 * 1400.0f / 3 + 400, 1300, 0};
    t.Nodes = {a, b};
    t.NodeCount = 2;
    const std::string report = Report(t);
    EXPECT_EQ(LineOf(report, "Lowest Track Height"), "Lowest Track Height.: 1,300.00 meters.");
    // Two metres per step of t: every sample is kept, the last a hair before the end node.
    EXPECT_EQ(LineOf(report, "Area Track Requires"),
              "Area Track Requires.: 200.00 x 0.00 x 0.00 cubic meters.");
}

TEST(OverviewReport, TunnelRunsDoNotWrapAroundACircuit) {
    struct Case {
        std::vector<bool> Tunnels;
        bool Circuit;
        const char* Tunnelled;
        const char* Runs;
    };
    // A run is an unbroken row of tunnelled segments in list order. The first case has three such
    // segments in two runs, 0 to 1 and 3. In the second, segments 3 and 0 meet where the circuit
    // closes but still count as two runs. A circuit that is tunnel throughout is one run.
    const Case cases[] = {
        {{true, true, false, true}, false, "3", "2"},
        {{true, false, false, true}, true, "2", "2"},
        {{false, false}, false, "0", "0"},
        {{true, true, true}, true, "3", "1"},
    };
    for (const Case& c : cases) {
        TrackRecord t;
        for (bool tunnel : c.Tunnels) {
            track::TrackSegment s;
            s.Tunnel = tunnel;
            t.Segments.push_back(s);
        }
        t.SegmentCount = static_cast<std::int32_t>(t.Segments.size());
        t.CompleteCircuit = c.Circuit;
        const std::string report = Report(t);
        EXPECT_EQ(LineOf(report, "Tunneled Segments"),
                  std::string("Tunneled Segments: ") + c.Tunnelled);
        EXPECT_EQ(LineOf(report, "Actual Tunnels"), std::string("Actual Tunnels...: ") + c.Runs);
    }
}

TEST(OverviewReport, KindsAreCountedOnTheirOwnLines) {
    TrackRecord t;
    // Types 0 and 8 occur twice, the others once. The five beam lines checked below add up to 1 +
    // 2 + 1 + 1 + 2 = 7, so every beam is accounted for.
    for (std::int32_t type : {2, 0, 0, 9, 8, 7, 8}) {
        track::SupportBeam b;
        b.BeamType = type;
        t.Beams.push_back(b);
    }
    t.BeamCount = 7;
    t.PrefabNodes.resize(2);
    // Supports are totalled over both prefab nodes, 2 + 1 = 3, so the total differs from the node
    // count of 2.
    t.PrefabNodes[0].Supports = {{1, 0}, {7, 0}};
    t.PrefabNodes[0].SupportCount = 2;
    t.PrefabNodes[1].Supports = {{0, 0}};
    t.PrefabNodes[1].SupportCount = 1;
    t.PrefabNodeCount = 2;
    t.Trees = {{{}, 0, 0}, {{}, 0, 3}, {{}, 0, 3}};
    t.TreeCount = 3;
    const std::string report = Report(t);
    EXPECT_EQ(LineOf(report, "   Small...: "), "   Small...: 1");
    EXPECT_EQ(LineOf(report, "   Medium..: "), "   Medium..: 2");
    EXPECT_EQ(LineOf(report, "   Wood 4x4: "), "   Wood 4x4: 1");
    EXPECT_EQ(LineOf(report, "   Wood 2x2: "), "   Wood 2x2: 1");
    EXPECT_EQ(LineOf(report, "   Wood 1x4: "), "   Wood 1x4: 2");
    // Support type 1 and tree type 0 have no line of their own: they show in the totals only.
    EXPECT_EQ(LineOf(report, "Total Pre-Fabricated Supports"), "Total Pre-Fabricated Supports: 3");
    EXPECT_EQ(LineOf(report, "   Track Nodes...: "), "   Track Nodes...: 1");
    EXPECT_EQ(LineOf(report, "   Single........: "), "   Single........: 0");
    EXPECT_EQ(LineOf(report, "   'A' Shape.....: "), "   'A' Shape.....: 1");
    EXPECT_EQ(LineOf(report, "Total Trees"), "Total Trees: 3");
    EXPECT_EQ(LineOf(report, "   Type A: "), "   Type A: 0");
    EXPECT_EQ(LineOf(report, "   Type C: "), "   Type C: 2");
}

TEST(OverviewReport, KindCodesOutsideTheTableCountOnlyInTheTotals) {
    TrackRecord t;
    // Cut down to one byte, 256 and 257 would become 0 and 1 and could be counted as valid kinds.
    // The smallest value is written as a subtraction because 2147483648 does not fit a 32-bit int,
    // so its negation would have a wider type than the rest of the list. Code 4 is the ordinary
    // one that appears on a kind line.
    for (std::int32_t type : {-1, 257, 256, 2147483647, -2147483647 - 1, 4}) {
        track::TrackSegment s;
        s.SegType = type;
        t.Segments.push_back(s);
        track::SupportBeam b;
        b.BeamType = type;
        t.Beams.push_back(b);
        t.Trees.push_back({{}, 0, type});
    }
    t.SegmentCount = t.BeamCount = t.TreeCount = 6;
    t.PrefabNodes.resize(1);
    // A negative and a very large support type must not be used as an index, yet both count in the
    // total of 2.
    t.PrefabNodes[0].Supports = {{-7, 0}, {100000, 0}};
    t.PrefabNodes[0].SupportCount = 2;
    t.PrefabNodeCount = 1;
    const std::string report = Report(t);
    EXPECT_EQ(LineOf(report, "Total Segments"), "Total Segments...: 6");
    EXPECT_EQ(LineOf(report, "   Brake....: "), "   Brake....: 1");
    EXPECT_EQ(LineOf(report, "   Normal...: "), "   Normal...: 0");
    EXPECT_EQ(LineOf(report, "Total Support Beams"), "Total Support Beams: 6");
    EXPECT_EQ(LineOf(report, "   'H' Beam: "), "   'H' Beam: 1");
    EXPECT_EQ(LineOf(report, "Total Pre-Fabricated Supports"), "Total Pre-Fabricated Supports: 2");
    EXPECT_EQ(LineOf(report, "Total Trees"), "Total Trees: 6");
}

TEST(OverviewReport, CountsLargerThanTheListsHeldAreShownButNotRead) {
    TrackRecord t;
    // The totals print the stored count, while the kind lines and the object list go no further
    // than the vectors. Here 1,500 segments are reported with none held, and just one of the three
    // counted objects is listed.
    t.SegmentCount = 1500;
    t.BeamCount = 12;
    t.ObjectCount = 3;
    t.Objects.resize(1);
    t.Objects[0].FileName = "Only.3ds";
    const std::string report = Report(t);
    EXPECT_EQ(LineOf(report, "Total Segments"), "Total Segments...: 1,500");
    EXPECT_EQ(LineOf(report, "   Normal...: "), "   Normal...: 0");
    EXPECT_EQ(LineOf(report, "Total Objects"), "Total Objects: 3");
    EXPECT_EQ(LineOf(report, "   Object 001: "), "   Object 001: Only.3ds");
}

TEST(OverviewReport, ObjectsAreNumberedWithThreeDigits) {
    TrackRecord t;
    // An empty list leaves a blank line straight after the total.
    EXPECT_EQ(LineAfter(Report(t), "Total Objects"), "");
    for (int k = 0; k < 12; ++k) {
        track::SceneObject o;
        // File names count from 0 but the report numbers from 1, so Obj11.3ds must appear as
        // object 012.
        o.FileName = "Obj" + std::to_string(k) + ".3ds";
        t.Objects.push_back(o);
    }
    t.ObjectCount = 12;
    const std::string report = Report(t);
    EXPECT_EQ(LineAfter(report, "Total Objects"), "   Object 001: Obj0.3ds");
    EXPECT_EQ(LineOf(report, "   Object 012"), "   Object 012: Obj11.3ds");
    EXPECT_EQ(LineAfter(report, "   Object 012"), "");
}

TEST(OverviewReport, TerrainBlock) {
    TrackRecord t;
    const std::string without = Report(t);
    EXPECT_EQ(LineOf(without, "Has Terrain"), "Has Terrain...........: No");
    EXPECT_EQ(LineAfter(without, "Has Terrain"), "");
    // Without terrain the grid and height lines are left out altogether, not shown as zeros.
    EXPECT_EQ(without.find("Terrain Grid Size"), std::string::npos);

    t.HasTerrain = true;
    t.TerrainCols = 3;
    t.TerrainRows = 2;
    // Six heights for a grid of 3 by 2, with the lowest and highest away from both ends, so the
    // search has to look at the middle too.
    t.TerrainHeights = {20, 12.5f, 1234.567f, 30, 25, 15};
    const std::string with = Report(t, 100, {".", ","});
    EXPECT_EQ(LineOf(with, "Terrain Grid Size"), "Terrain Grid Size.....: 3 x 2");
    EXPECT_EQ(LineOf(with, "Lowest Terrain Height"), "Lowest Terrain Height.: 12,5 meters.");
    // Terrain heights have at most two decimals, no padding zeros and no thousands grouping:
    // 1234.567 becomes 1234,57 and 12.5 stays 12,5. Track heights, by contrast, are printed like
    // 1,300.00.
    EXPECT_EQ(LineOf(with, "Highest Terrain Height"), "Highest Terrain Height: 1234,57 meters.");
    EXPECT_EQ(LineAfter(with, "Highest Terrain Height"), "");
}

TEST(OverviewReport, TerrainGridLargerThanItsHeightsReadsOnlyTheHeightsHeld) {
    TrackRecord t;
    t.HasTerrain = true;
    t.TerrainCols = 1000;
    t.TerrainRows = 1000;
    // The grid claims a million heights but two are held; a loop over columns times rows would
    // read past the end of the vector.
    t.TerrainHeights = {-3, 4};
    const std::string report = Report(t);
    EXPECT_EQ(LineOf(report, "Lowest Terrain Height"), "Lowest Terrain Height.: -3 meters.");
    EXPECT_EQ(LineOf(report, "Highest Terrain Height"), "Highest Terrain Height: 4 meters.");
}

TEST(OverviewReport, EnvironmentAndComment) {
    TrackRecord t;
    const std::string empty = Report(t);
    EXPECT_EQ(LineOf(empty, "Prefered Environment"), "Prefered Environment: -none-");
    EXPECT_EQ(LineOf(empty, "Author's Comments"), "Author's Comments: 0 character(s) long.");
    // An empty comment still gets its closing CR LF, which shows as a blank line at the end of the
    // report.
    const std::string end = "Author's Comments: 0 character(s) long.\r\n\r\n";
    EXPECT_EQ(empty.substr(empty.size() - end.size()), end);

    t.PreferredEnv = "Night";
    t.AuthorComment = "two\r\nlines";
    const std::string report = Report(t);
    EXPECT_EQ(LineOf(report, "Prefered Environment"), "Prefered Environment: Night");
    // CR and LF count as one character each: 3 + 2 + 5 = 10.
    EXPECT_EQ(LineOf(report, "Author's Comments"), "Author's Comments: 10 character(s) long.");
    // The comment follows its heading directly, keeps its own line break and is closed by one CR
    // LF.
    const std::string tail = "long.\r\ntwo\r\nlines\r\n";
    EXPECT_EQ(report.substr(report.size() - tail.size()), tail);
}

}  // namespace
}  // namespace railkit::tools
