/*
 * Checks MirrorTrack, which flips a track in place by changing the sign of one horizontal
 * coordinate of its points, Z or X depending on the axis argument. The last argument decides
 * whether the free and fund nodes of the supports are flipped along with the track nodes. Each
 * test mirrors a small two-node track and compares the result with literal values, bit patterns or
 * the bytes of the record.
 */
#include "tools/track/mirror_track.h"

#include <gtest/gtest.h>

#include "tests/tools/track/small_track.h"

namespace railkit::tools {
namespace {

using testing::Bits;
using testing::Coordinates;

TEST(MirrorTrack, NorthSouthNegatesZAndEastWestNegatesX) {
    track::TrackRecord ns = testing::MakeTwoNodeTrack();
    track::TrackRecord ew = ns;
    MirrorTrack(ns, kMirrorNorthSouth, true);
    MirrorTrack(ew, kMirrorEastWest, true);
    // Node 0 starts at (3, 5, -7), so one flip gives Z = 7 and the other gives X = -3.
    EXPECT_EQ(ns.Nodes[0].Pos, (Vector3{3.0f, 5.0f, 7.0f}));
    EXPECT_EQ(ew.Nodes[0].Pos, (Vector3{-3.0f, 5.0f, -7.0f}));
    EXPECT_EQ(ns.FreeNodes[0], (Vector3{1.5f, 2.0f, 3.25f}));
    EXPECT_EQ(ew.FundNodes[0].Pos, (Vector3{-7.0f, 0.0f, -9.5f}));
    // The control points keep their roles: "in" is still the one that was "in".
    EXPECT_EQ(ew.Nodes[0].CtrlIn, (Vector3{-2.0f, 5.0f, -7.0f}));
    EXPECT_EQ(ns.Nodes[0].Roll, 0.25f);
    EXPECT_EQ(ew.Nodes[1].Roll, -0.5f);
    const track::TrackRecord original = testing::MakeTwoNodeTrack();
    EXPECT_TRUE(testing::OnlyCoordinatesChanged(original, ns));
    EXPECT_TRUE(testing::OnlyCoordinatesChanged(original, ew));
}

TEST(MirrorTrack, TwiceGivesBackEveryBit) {
    track::TrackRecord t = testing::MakeTwoNodeTrack();
    // Signed zeros tell a true negation from a subtraction: 0 - 0.0 gives 0.0 where negating gives
    // -0.0, and == would not notice.
    t.Nodes[0].Pos.Z = 0.0f;
    t.Nodes[1].Pos.X = -0.0f;
    t.Nodes[1].CtrlIn.Z = 1.17549435e-38f;  // smallest normal
    const track::TrackRecord before = t;
    // Two flips bring t back to its starting state, so the second axis begins with the same values
    // as the first.
    for (std::int16_t axis : {kMirrorNorthSouth, kMirrorEastWest}) {
        MirrorTrack(t, axis, true);
        EXPECT_EQ(Bits(t.Nodes[0].Pos.Z), axis == kMirrorNorthSouth ? Bits(-0.0f) : Bits(0.0f));
        MirrorTrack(t, axis, true);
        track::TrackRecord beforeCopy = before;
        const auto from = Coordinates(beforeCopy);
        const auto to = Coordinates(t);
        for (std::size_t i = 0; i < from.size(); ++i) {
            EXPECT_EQ(Bits(to[i]->X), Bits(from[i]->X)) << i;
            EXPECT_EQ(Bits(to[i]->Z), Bits(from[i]->Z)) << i;
        }
    }
}

TEST(MirrorTrack, BoxClearedLeavesSupportsAlone) {
    const track::TrackRecord before = testing::MakeTwoNodeTrack();
    track::TrackRecord after = before;
    MirrorTrack(after, kMirrorNorthSouth, false);
    // The track node is still mirrored; the cleared box holds back only the supports checked
    // below.
    EXPECT_EQ(after.Nodes[1].Pos.Z, -21.75f);
    EXPECT_EQ(after.FreeNodes, before.FreeNodes);
    EXPECT_EQ(after.FundNodes[0].Pos, before.FundNodes[0].Pos);
}

TEST(MirrorTrack, OtherAxisChangesNothing) {
    const track::TrackRecord before = testing::MakeTwoNodeTrack();
    for (std::int16_t axis : {std::int16_t{2}, std::int16_t{-1}}) {
        track::TrackRecord after = before;
        MirrorTrack(after, axis, true);
        EXPECT_EQ(testing::Bytes(after), testing::Bytes(before)) << axis;
    }
}

}  // namespace
}  // namespace railkit::tools
