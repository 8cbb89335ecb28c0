#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/pages/move_page.h"
#include "app/pages/scale_page.h"
#include "element/element_io.h"
#include "tests/cli/cli_paths.h"
#include "tests/support/chunk_builder.h"
#include "tests/support/run_cli.h"
#include "tools/element/reverse_element.h"
#include "tools/element/rotate_element.h"
#include "tools/smoother/node_smoother.h"
#include "tools/track/backwards.h"
#include "tools/track/mirror_track.h"
#include "tools/track/move_track.h"
#include "tools/track/remove_data.h"
#include "tools/track/renamer_3ds.h"
#include "tools/track/rotate_track.h"
#include "tools/track/scale_track.h"
#include "tools/track/shuttle_make.h"
#include "tools/track/tunnel_test.h"
#include "track/track_io.h"

namespace railkit::cli {
namespace {

using railkit::testing::RunCli;
using railkit::testing::TempDir;

track::TrackRecord ReadTrack(const std::string& path) {
    track::TrackRecord t;
    EXPECT_TRUE(track::ReadTrackFile(path, t)) << path;
    return t;
}

element::ElementRecord ReadElement(const std::string& path) {
    element::ElementRecord e;
    EXPECT_TRUE(element::ReadElementFile(path, e)) << path;
    return e;
}

std::vector<std::string> Join(std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

struct TrackCase {
    std::string Name;
    std::vector<std::string> Args;  // the command, then its options after IN -o OUT
    std::function<void(track::TrackRecord&)> Expected;
    friend void PrintTo(const TrackCase& c, std::ostream* os) { *os << c.Name; }
};

// Amounts the window's bars cannot give (off their steps) are taken exactly as typed: checked
// against geometry computed here, independently of the tools: a move shifts every node by the
// amount, a scale changes every distance between nodes by the factor, and a rotation turns every
// chord between nodes by the angle in the ground plane.
TEST(CliAmountsOffTheBarsSteps, AreTakenAsTyped) {
    const track::TrackRecord in = ReadTrack(kSampleTrack);
    ASSERT_GE(in.Nodes.size(), 3u);
    auto run = [&](const std::vector<std::string>& words) {
        TempDir dir;
        const std::string out = dir.File("out.nltrack");
        std::vector<std::string> args{words[0], kSampleTrack, "-o", out};
        args.insert(args.end(), words.begin() + 1, words.end());
        const auto r = RunCli(kCli, args);
        EXPECT_EQ(r.ExitCode, 0) << r.Out;
        return ReadTrack(out);
    };
    {
        SCOPED_TRACE("move 0.125 m up");
        const track::TrackRecord moved = run({"move", "--dir", "U", "--meters", "0.125"});
        ASSERT_EQ(moved.Nodes.size(), in.Nodes.size());
        for (std::size_t i = 0; i < in.Nodes.size(); ++i) {
            EXPECT_EQ(moved.Nodes[i].Pos.X, in.Nodes[i].Pos.X);
            EXPECT_EQ(moved.Nodes[i].Pos.Y, in.Nodes[i].Pos.Y + 0.125f) << i;
            EXPECT_EQ(moved.Nodes[i].Pos.Z, in.Nodes[i].Pos.Z);
        }
    }
    auto distance = [](const Vector3& a, const Vector3& b) {
        const double x = a.X - b.X, y = a.Y - b.Y, z = a.Z - b.Z;
        return std::sqrt(x * x + y * y + z * z);
    };
    {
        SCOPED_TRACE("scale 12.345 %");
        const track::TrackRecord scaled = run({"scale", "--percent", "12.345"});
        ASSERT_EQ(scaled.Nodes.size(), in.Nodes.size());
        for (std::size_t i = 1; i < in.Nodes.size(); ++i) {
            const double before = distance(in.Nodes[i].Pos, in.Nodes[0].Pos);
            if (before < 1.0) continue;
            const double after = distance(scaled.Nodes[i].Pos, scaled.Nodes[0].Pos);
            EXPECT_NEAR(after / before, 0.12345, 2e-5) << i;
        }
    }
    {
        SCOPED_TRACE("rotate 45.5 degrees");
        const track::TrackRecord turned = run({"rotate", "--degrees", "45.5"});
        ASSERT_EQ(turned.Nodes.size(), in.Nodes.size());
        const double pi = std::acos(-1.0);
        for (std::size_t i = 1; i < in.Nodes.size(); ++i) {
            const double bx = in.Nodes[i].Pos.X - in.Nodes[0].Pos.X;
            const double bz = in.Nodes[i].Pos.Z - in.Nodes[0].Pos.Z;
            if (std::hypot(bx, bz) < 1.0) continue;
            const double ax = turned.Nodes[i].Pos.X - turned.Nodes[0].Pos.X;
            const double az = turned.Nodes[i].Pos.Z - turned.Nodes[0].Pos.Z;
            double turn = std::atan2(az, ax) - std::atan2(bz, bx);
            while (turn <= -pi) turn += 2 * pi;
            while (turn > pi) turn -= 2 * pi;
            EXPECT_NEAR(std::abs(turn) * 180.0 / pi, 45.5, 0.01) << i;
            EXPECT_NEAR(std::hypot(ax, az), std::hypot(bx, bz), 1e-3) << i;
        }
    }
}

class CliTrackTool : public ::testing::TestWithParam<TrackCase> {};

// The command's output file opens again and holds what the tool makes of the sample in memory.
TEST_P(CliTrackTool, WritesWhatTheToolMakes) {
    TempDir dir;
    const std::string out = dir.File("out.nltrack");
    std::vector<std::string> args{GetParam().Args[0], kSampleTrack, "-o", out};
    args.insert(args.end(), GetParam().Args.begin() + 1, GetParam().Args.end());
    const auto r = RunCli(kCli, args);
    ASSERT_EQ(r.ExitCode, 0) << r.Out;
    EXPECT_NE(r.Out.find("Saved " + out), std::string::npos) << r.Out;

    track::TrackRecord actual = ReadTrack(out);
    track::TrackRecord expected = ReadTrack(kSampleTrack);
    track::TrackRecord sample = expected;
    GetParam().Expected(expected);
    EXPECT_NE(track::EncodeTrack(sample), track::EncodeTrack(expected))
        << "the case must change the sample";
    EXPECT_EQ(track::EncodeTrack(actual), track::EncodeTrack(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CliTrackTool,
    ::testing::Values(
        TrackCase{"MoveNorthDefault",
                  {"move", "--dir", "N"},
                  [](auto& t) {
                      tools::MoveTrack(t, {0.0f, 0.0f, -5.0f}, true);
                  }},
        TrackCase{"MoveUpNoSupports",
                  {"move", "--dir", "U", "--meters", "0.25", "--no-supports"},
                  [](auto& t) {
                      tools::MoveTrack(t, {0.0f, 0.25f, 0.0f}, false);
                  }},
        TrackCase{"Scale",
                  {"scale", "--percent", "50.5"},
                  [](auto& t) { tools::ScaleTrack(t, app::ScaleFactor(5050), true); }},
        TrackCase{"Rotate",
                  {"rotate", "--degrees", "90"},
                  [](auto& t) { tools::RotateTrack(t, 90.0f, true); }},
        TrackCase{"RotateNoSupports",
                  {"rotate", "--degrees", "-45", "--no-supports"},
                  [](auto& t) { tools::RotateTrack(t, -45.0f, false); }},
        TrackCase{"MirrorNorthSouth",
                  {"mirror", "--axis", "ns"},
                  [](auto& t) { tools::MirrorTrack(t, tools::kMirrorNorthSouth, true); }},
        TrackCase{"MirrorEastWestNoSupports",
                  {"mirror", "--axis", "ew", "--no-supports"},
                  [](auto& t) { tools::MirrorTrack(t, tools::kMirrorEastWest, false); }},
        TrackCase{"TunnelToggle",
                  {"tunnel", "--mode", "toggle"},
                  [](auto& t) { tools::SetTunnels(t, tools::kTunnelToggle); }},
        TrackCase{"TunnelAll",
                  {"tunnel", "--mode", "all"},
                  [](auto& t) { tools::SetTunnels(t, tools::kTunnelAll); }},
        TrackCase{"TunnelNone",
                  {"tunnel", "--mode", "none"},
                  [](auto& t) { tools::SetTunnels(t, tools::kTunnelNone); }},
        TrackCase{"Backwards", {"backwards"}, [](auto& t) { tools::RebuildBackwards(t); }},
        TrackCase{"Smooth", {"smooth"}, [](auto& t) { tools::SmoothNodes(t); }},
        TrackCase{"Remove",
                  {"remove", "--what", "tunnels,trees,comment"},
                  [](auto& t) {
                      tools::RemoveFlags f;
                      f.RemoveTunnels = f.RemoveTrees = f.RemoveComment = true;
                      tools::RemoveData(t, f);
                  }},
        TrackCase{"RenameAll",
                  {"rename-3ds", "--object", "2", "--name", "Oak.3ds"},
                  [](auto& t) { tools::RenameObject(t, 1, "Oak.3ds", true); }},
        TrackCase{"RenameOnlyThisInAnsi",
                  {"rename-3ds", "--object", "1", "--name", "Caf\xC3\xA9.3ds", "--only-this"},
                  [](auto& t) { tools::RenameObject(t, 0, "Caf\xE9.3ds", false); }},
        TrackCase{"ApplyInOrder",
                  {"apply", "mirror:ns", "rotate:90", "move:N:5.00", "tunnel:toggle",
                   "scale:75:no-supports"},
                  [](auto& t) {
                      tools::MirrorTrack(t, tools::kMirrorNorthSouth, true);
                      tools::RotateTrack(t, 90.0f, true);
                      tools::MoveTrack(t, {0.0f, 0.0f, -5.0f}, true);
                      tools::SetTunnels(t, tools::kTunnelToggle);
                      tools::ScaleTrack(t, 0.75f, false);
                  }},
        TrackCase{"ApplyEveryOtherTrackStep",
                  {"apply", "remove:beams,footers", "backwards", "smooth", "move:E",
                   "rename-3ds-one:1:x:y.3ds", "mirror:ew:no-supports", "rotate:-360"},
                  [](auto& t) {
                      tools::RemoveFlags f;
                      f.RemoveBeams = f.RemoveFundNodes = true;
                      tools::RemoveData(t, f);
                      tools::RebuildBackwards(t);
                      tools::SmoothNodes(t);
                      tools::MoveTrack(t, {5.0f, 0.0f, 0.0f}, true);
                      tools::RenameObject(t, 0, "x:y.3ds", false);
                      tools::MirrorTrack(t, tools::kMirrorEastWest, false);
                      tools::RotateTrack(t, -360.0f, true);
                  }}),
    [](const auto& info) { return info.param.Name; });

struct ElementCase {
    std::string Name;
    std::vector<std::string> Args;
    std::function<void(element::ElementRecord&)> Expected;
    friend void PrintTo(const ElementCase& c, std::ostream* os) { *os << c.Name; }
};

class CliElementTool : public ::testing::TestWithParam<ElementCase> {};

TEST_P(CliElementTool, WritesWhatTheToolMakes) {
    TempDir dir;
    const std::string out = dir.File("out.nlelem");
    std::vector<std::string> args{GetParam().Args[0], kSampleElement, "-o", out};
    args.insert(args.end(), GetParam().Args.begin() + 1, GetParam().Args.end());
    const auto r = RunCli(kCli, args);
    ASSERT_EQ(r.ExitCode, 0) << r.Out;
    element::ElementRecord expected = ReadElement(kSampleElement);
    const element::ElementRecord sample = expected;
    GetParam().Expected(expected);
    EXPECT_NE(element::EncodeElement(sample), element::EncodeElement(expected));
    EXPECT_EQ(element::EncodeElement(ReadElement(out)), element::EncodeElement(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CliElementTool,
    ::testing::Values(
        ElementCase{"Reverse", {"reverse"}, [](auto& e) { tools::ReverseElement(e); }},
        ElementCase{"RotateY",
                    {"rotate", "--axis", "y", "--degrees", "90"},
                    [](auto& e) { tools::RotateElement(e, tools::kElementAxisY, 90.0f); }},
        ElementCase{"RotateX",
                    {"rotate", "--axis", "x", "--degrees", "-30"},
                    [](auto& e) { tools::RotateElement(e, tools::kElementAxisX, -30.0f); }},
        ElementCase{"Apply",
                    {"apply", "reverse", "rotate:z:15", "reverse"},
                    [](auto& e) {
                        tools::ReverseElement(e);
                        tools::RotateElement(e, tools::kElementAxisZ, 15.0f);
                        tools::ReverseElement(e);
                    }}),
    [](const auto& info) { return info.param.Name; });

// Any amount: beyond the pages' bars and between their steps, with the pages' own rule where it
// applies (so 5.00 m moves exactly as the Move page does).
TEST(CliTools, AnyAmountIsTaken) {
    struct AmountCase {
        std::vector<std::string> Words;
        std::function<void(track::TrackRecord&)> Tool;
    };
    const std::vector<AmountCase> cases = {
        {{"move", "--dir", "N", "--meters", "37.5"},
         [](track::TrackRecord& t) { tools::MoveTrack(t, app::MoveOffset(0, 37.5f), true); }},
        {{"move", "--dir", "E", "--meters", "5.001"},
         [](track::TrackRecord& t) { tools::MoveTrack(t, app::MoveOffset(2, 5.001f), true); }},
        {{"move", "--dir", "U", "--meters", "5.00"},
         [](track::TrackRecord& t) {
             tools::MoveTrack(t, app::MoveOffset(4, app::MoveDistance(500)), true);
         }},
        {{"scale", "--percent", "250"},
         [](track::TrackRecord& t) { tools::ScaleTrack(t, app::ScaleFactor(25000), true); }},
        {{"rotate", "--degrees", "1080"},
         [](track::TrackRecord& t) { tools::RotateTrack(t, 1080.0f, true); }},
        {{"rotate", "--degrees", "-22.5", "--no-supports"},
         [](track::TrackRecord& t) { tools::RotateTrack(t, -22.5f, false); }},
    };
    for (const AmountCase& c : cases) {
        TempDir dir;
        std::vector<std::string> words = c.Words;
        words.insert(words.begin() + 1, kSampleTrack);
        const auto r = RunCli(kCli, Join(words, {"-o", dir.File("out.nltrack")}));
        ASSERT_EQ(r.ExitCode, 0) << words[0] << " " << words.back() << "\n" << r.Out;
        track::TrackRecord expected;
        ASSERT_TRUE(track::ReadTrackFile(kSampleTrack, expected));
        c.Tool(expected);
        track::TrackRecord written;
        ASSERT_TRUE(track::ReadTrackFile(dir.File("out.nltrack"), written));
        EXPECT_EQ(written.Nodes[1].Pos.X, expected.Nodes[1].Pos.X)
            << words[0] << " " << words.back();
        EXPECT_EQ(written.Nodes[1].Pos.Z, expected.Nodes[1].Pos.Z)
            << words[0] << " " << words.back();
        EXPECT_EQ(written.Nodes[1].Pos.Y, expected.Nodes[1].Pos.Y)
            << words[0] << " " << words.back();
    }
}

// Amounts that are not plain decimals (or negative where the direction says where), unknown words
// and tools of the other document kind are usage errors, and nothing is written.
TEST(CliTools, UsageErrorsWriteNothing) {
    const std::vector<std::vector<std::string>> cases = {
        {"move", kSampleTrack, "--dir", "N", "--meters", "-1"},
        {"move", kSampleTrack, "--dir", "N", "--meters", "five"},
        {"move", kSampleTrack, "--dir", "X"},
        {"move", kSampleTrack},
        {"scale", kSampleTrack, "--percent", "1e2"},
        {"scale", kSampleTrack, "--percent", "-5"},
        {"scale", kSampleTrack, "--percent", "."},
        {"rotate", kSampleTrack, "--degrees", "1000001"},
        {"rotate", kSampleTrack, "--degrees", "9x"},
        {"rotate", kSampleTrack, "--degrees", "90", "--axis", "y"},
        {"rotate", kSampleElement, "--axis", "w", "--degrees", "90"},
        {"rotate", kSampleElement, "--axis", "y", "--degrees", "90", "--no-supports"},
        {"mirror", kSampleTrack, "--axis", "up"},
        {"tunnel", kSampleTrack, "--mode", "flip"},
        {"remove", kSampleTrack, "--what", "track,rails"},
        {"rename-3ds", kSampleTrack, "--object", "1", "--name", "a.3d"},
        {"rename-3ds", kSampleTrack, "--object", "0", "--name", "Oak.3ds"},
        {"reverse", kSampleTrack},
        {"smooth", kSampleElement},
        {"apply", kSampleTrack, "mirror:ns", "spin:3"},
        {"apply", kSampleTrack, "mirror:ns", "reverse"},
        {"apply", kSampleTrack, "move:N:1:2"},
        {"apply", kSampleTrack},
    };
    for (const auto& words : cases) {
        TempDir dir;
        const auto r = RunCli(kCli, Join(words, {"-o", dir.File("out")}));
        std::string line;
        for (const auto& w : words) line += w + " ";
        EXPECT_EQ(r.ExitCode, 2) << line << "\n" << r.Out;
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << line;
    }
}

TEST(CliTools, ShuttleOnlyFromAnOpenTrack) {
    TempDir dir;
    const auto closed = RunCli(kCli, {"shuttle", kSampleTrack, "-o", dir.File("closed.nltrack")});
    EXPECT_EQ(closed.ExitCode, 1);
    EXPECT_NE(closed.Out.find("Shuttle Coasters can only be created from a Non-Circut track."),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.File("closed.nltrack")));

    track::TrackRecord open = ReadTrack(kSampleTrack);
    open.CompleteCircuit = false;
    ASSERT_TRUE(track::WriteTrackFile(dir.File("open.nltrack"), open));
    const auto r = RunCli(kCli, {"shuttle", dir.File("open.nltrack"), "-o", dir.File("shuttle")});
    ASSERT_EQ(r.ExitCode, 0) << r.Out;
    const track::TrackRecord shuttle = ReadTrack(dir.File("shuttle.nltrack"));  // extension added
    EXPECT_EQ(shuttle.NodeCount, 2 * open.NodeCount);
    EXPECT_EQ(shuttle.SegmentCount, 2 * open.NodeCount);
    EXPECT_TRUE(shuttle.CompleteCircuit);
}

TEST(CliTools, RenameOfAMissingObjectFails) {
    TempDir dir;
    const auto r = RunCli(kCli, {"rename-3ds", kSampleTrack, "-o", dir.File("o.nltrack"),
                                 "--object", "99", "--name", "Oak.3ds"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_NE(r.Out.find("There is no Object 99"), std::string::npos) << r.Out;
    EXPECT_FALSE(std::filesystem::exists(dir.File("o.nltrack")));
}

TEST(CliTools, UnreadableInputFails) {
    TempDir dir;
    const auto r =
        RunCli(kCli, {"smooth", dir.File("missing.nltrack"), "-o", dir.File("o.nltrack")});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_NE(r.Out.find("Error Loading Track File!"), std::string::npos);
}

// dump shows the change: "N" lowers every Z by 5.
TEST(CliTools, DumpShowsTheMove) {
    TempDir dir;
    ASSERT_EQ(
        RunCli(kCli, {"move", kSampleTrack, "-o", dir.File("m.nltrack"), "--dir", "N"}).ExitCode,
        0);
    const auto before = RunCli(kCli, {"dump", kSampleTrack}, false);
    const auto after = RunCli(kCli, {"dump", dir.File("m.nltrack")}, false);
    const track::TrackRecord sample = ReadTrack(kSampleTrack);
    auto line = [](const std::string& text, const std::string& key) {
        const std::size_t at = text.find("\n" + key + " = ");
        if (at == std::string::npos) return std::string();
        const std::size_t end = text.find('\n', at + 1);
        return text.substr(at + 1, end - at - 1);
    };
    EXPECT_EQ(line(after.Out, "Nodes[0].Pos.X"), line(before.Out, "Nodes[0].Pos.X"));
    EXPECT_NE(line(after.Out, "Nodes[0].Pos.Z"), line(before.Out, "Nodes[0].Pos.Z"));
    const track::TrackRecord moved = ReadTrack(dir.File("m.nltrack"));
    EXPECT_EQ(moved.Nodes[0].Pos.Z, static_cast<float>(sample.Nodes[0].Pos.Z - 5.0));
}

}  // namespace
}  // namespace railkit::cli
