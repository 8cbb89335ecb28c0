/*
 * Checks MoveTrack, which adds one offset to the points of a track in place, with a last argument
 * that says whether the supports move too. A parameterised test runs the six directions over every
 * point that Coordinates lists, and the plain tests cover the cleared support box, a zero offset,
 * an empty track and records beyond the counts.
 */
#include "tools/track/move_track.h"

#include <gtest/gtest.h>

#include "tests/tools/track/small_track.h"

namespace railkit::tools {
namespace {

using testing::Coordinates;

struct MoveCase {
    const char* Name;
    int Button;
    Vector3 Delta;  // per metre
    // GoogleTest finds this overload by argument-dependent lookup and shows the case as its name
    // instead of a dump of the struct's bytes.
    friend void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.Name; }
};

class MoveButtons : public ::testing::TestWithParam<MoveCase> {};

// Each button with the default 5.00 m shifts one axis of every point by 5 (N lowers Z).
TEST_P(MoveButtons, ShiftsEveryPointByTheDefaultDistance) {
    const track::TrackRecord before = testing::MakeTwoNodeTrack();
    track::TrackRecord after = before;
    const Vector3 d = GetParam().Delta;
    MoveTrack(after, {5.0f * d.X, 5.0f * d.Y, 5.0f * d.Z}, true);

    track::TrackRecord beforeCopy = before;
    const auto from = Coordinates(beforeCopy);
    const auto to = Coordinates(after);
    // An assertion that stops the test, because the loop indexes both lists by the size of the
    // first.
    ASSERT_EQ(from.size(), to.size());
    for (std::size_t i = 0; i < from.size(); ++i) {
        // The sum is formed in double and narrowed once, so exact equality holds only if MoveTrack
        // ends up with the same rounding.
        EXPECT_EQ(to[i]->X, static_cast<float>(from[i]->X + 5.0 * d.X)) << i;
        EXPECT_EQ(to[i]->Y, static_cast<float>(from[i]->Y + 5.0 * d.Y)) << i;
        EXPECT_EQ(to[i]->Z, static_cast<float>(from[i]->Z + 5.0 * d.Z)) << i;
    }
    EXPECT_TRUE(testing::OnlyCoordinatesChanged(before, after));
}

INSTANTIATE_TEST_SUITE_P(Directions, MoveButtons,
                         ::testing::Values(MoveCase{"N", 0, {0, 0, -1}},
                                           MoveCase{"S", 1, {0, 0, 1}}, MoveCase{"E", 2, {1, 0, 0}},
                                           MoveCase{"W", 3, {-1, 0, 0}},
                                           MoveCase{"U", 4, {0, 1, 0}},
                                           MoveCase{"D", 5, {0, -1, 0}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(MoveTrack, BoxClearedLeavesSupportsAlone) {
    const track::TrackRecord before = testing::MakeTwoNodeTrack();
    track::TrackRecord after = before;
    MoveTrack(after, {1.0f, 2.0f, 3.0f}, false);
    // Node 0 starts at (3, 5, -7); adding (1, 2, 3) gives (4, 7, -4).
    EXPECT_EQ(after.Nodes[0].Pos, (Vector3{4.0f, 7.0f, -4.0f}));
    EXPECT_EQ(after.FreeNodes, before.FreeNodes);
    EXPECT_EQ(after.FundNodes[0].Pos, before.FundNodes[0].Pos);
}

TEST(MoveTrack, ZeroDistanceAndNoNodesChangeNothing) {
    const track::TrackRecord before = testing::MakeTwoNodeTrack();
    track::TrackRecord after = before;
    // Z is -0.0 because a distance of 0 times the -1 of direction N gives negative zero.
    MoveTrack(after, {0.0f, 0.0f, -0.0f}, true);
    EXPECT_EQ(testing::Bytes(after), testing::Bytes(before));

    track::TrackRecord empty;
    MoveTrack(empty, {1.0f, 1.0f, 1.0f}, true);
    EXPECT_EQ(empty.NodeCount, 0);
    EXPECT_TRUE(empty.Nodes.empty());
}

// Records beyond the counts are content no longer; the tool leaves them as they are.
TEST(MoveTrack, RecordsBeyondTheCountsStay) {
    track::TrackRecord t = testing::MakeTwoNodeTrack();
    // Lowering the counts leaves the second records in their vectors, where a loop over the vector
    // size would still reach them. Node 0 rises from 5 to 15 while node 1 stays at 8.
    t.NodeCount = 1;
    t.FreeNodeCount = 1;
    MoveTrack(t, {0.0f, 10.0f, 0.0f}, true);
    EXPECT_EQ(t.Nodes[0].Pos.Y, 15.0f);
    EXPECT_EQ(t.Nodes[1].Pos.Y, 8.0f);
    EXPECT_EQ(t.FreeNodes[1].Y, 0.0f);
}

}  // namespace
}  // namespace railkit::tools
