/*
 * Checks RemoveData, which strips the chosen categories from a track record in place, one bool in
 * RemoveFlags for each. Removal mostly means setting a count to 0 or clearing a flag or string, so
 * the vectors keep their entries. A parameterised test runs each category alone and compares bytes
 * with a hand-made expectation; the plain tests cover flags in combination, and records whose
 * counts and vector sizes disagree.
 */
#include "tools/track/remove_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/track_builder.h"
#include "tests/tools/track/small_track.h"

namespace railkit::tools {
namespace {

using testing::Bytes;

// One category under test. Flag is a pointer to member, so a single test body can set whichever
// bool the case names, and Expected makes the matching change by hand on a second copy of the
// sample.
struct RemoveCase {
    std::string Name;
    bool RemoveFlags::*Flag;
    std::function<void(track::TrackRecord&)> Expected;  // the one change that flag makes
    friend void PrintTo(const RemoveCase& c, std::ostream* os) { *os << c.Name; }
};

class RemoveOneCategory : public ::testing::TestWithParam<RemoveCase> {};

// Each box alone changes exactly its own field and nothing else in the file.
TEST_P(RemoveOneCategory, ChangesOnlyItsField) {
    const track::TrackRecord sample = railkit::testing::MakeSampleTrack();
    track::TrackRecord actual = sample;
    // The default has to leave every flag false; otherwise other categories would be removed too
    // and the byte comparison would fail.
    RemoveFlags flags;
    flags.*(GetParam().Flag) = true;
    RemoveData(actual, flags);

    track::TrackRecord expected = sample;
    GetParam().Expected(expected);
    // Guards against an empty check: if the sample had no trees, say, the expectation would equal
    // the sample and a RemoveData that did nothing would pass.
    ASSERT_NE(Bytes(expected), Bytes(sample)) << "the sample must hold this category";
    EXPECT_EQ(Bytes(actual), Bytes(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Categories, RemoveOneCategory,
    ::testing::Values(
        RemoveCase{"Track", &RemoveFlags::RemoveTrack, [](auto& t) { t.NodeCount = 0; }},
        RemoveCase{"Tunnels", &RemoveFlags::RemoveTunnels,
                   [](auto& t) {
                       for (auto& s : t.Segments) s.Tunnel = false;
                   }},
        RemoveCase{"CustomColors", &RemoveFlags::RemoveCustomColors,
                   [](auto& t) {
                       for (auto& s : t.Segments) s.CustomColors = false;
                   }},
        RemoveCase{"FreeNodes", &RemoveFlags::RemoveFreeNodes,
                   [](auto& t) { t.FreeNodeCount = 0; }},
        RemoveCase{"FundNodes", &RemoveFlags::RemoveFundNodes,
                   [](auto& t) { t.FundNodeCount = 0; }},
        RemoveCase{"PrefabNodes", &RemoveFlags::RemovePrefabNodes,
                   [](auto& t) {
                       // Only the support count of each entry goes to 0; the entries and
                       // PrefabNodeCount stay.
                       for (auto& p : t.PrefabNodes) p.SupportCount = 0;
                   }},
        RemoveCase{"Beams", &RemoveFlags::RemoveBeams, [](auto& t) { t.BeamCount = 0; }},
        RemoveCase{"Catwalks", &RemoveFlags::RemoveCatwalks, [](auto& t) { t.CatwalkCount = 0; }},
        RemoveCase{"Terrain", &RemoveFlags::RemoveTerrain, [](auto& t) { t.HasTerrain = false; }},
        RemoveCase{"Trees", &RemoveFlags::RemoveTrees, [](auto& t) { t.TreeCount = 0; }},
        RemoveCase{"Objects", &RemoveFlags::RemoveObjects, [](auto& t) { t.ObjectCount = 0; }},
        RemoveCase{"Comment", &RemoveFlags::RemoveComment,
                   [](auto& t) { t.AuthorComment.clear(); }},
        RemoveCase{"Environment", &RemoveFlags::RemoveEnvironment,
                   [](auto& t) { t.PreferredEnv.clear(); }}),
    [](const auto& info) { return info.param.Name; });

TEST(RemoveData, NoFlagChangesNothing) {
    const track::TrackRecord sample = railkit::testing::MakeSampleTrack();
    track::TrackRecord t = sample;
    RemoveData(t, RemoveFlags{});
    EXPECT_EQ(Bytes(t), Bytes(sample));
}

// Pins how the flags interact: removing the track sets NodeCount to 0 but keeps the segments, and
// the tunnel and colour flags set with it then have no effect.
TEST(RemoveData, TrackKeepsSegmentsAndSkipsTheTunnelStep) {
    const track::TrackRecord sample = railkit::testing::MakeSampleTrack();
    track::TrackRecord t = sample;
    RemoveFlags flags;
    flags.RemoveTrack = flags.RemoveTunnels = flags.RemoveCustomColors = true;
    RemoveData(t, flags);
    EXPECT_EQ(t.NodeCount, 0);
    EXPECT_EQ(t.SegmentCount, sample.SegmentCount);
    EXPECT_EQ(t.PrefabNodeCount, sample.PrefabNodeCount);
    EXPECT_EQ(t.CompleteCircuit, sample.CompleteCircuit);
    // One surviving flag of each kind is enough, since the sample holds both kinds, as the
    // assertion in the parameterised test requires.
    bool anyTunnel = false, anyColors = false;
    for (const auto& s : t.Segments) {
        anyTunnel |= s.Tunnel;
        anyColors |= s.CustomColors;
    }
    EXPECT_TRUE(anyTunnel);
    EXPECT_TRUE(anyColors);
}

TEST(RemoveData, SelectAllLeavesAnEmptyTrack) {
    track::TrackRecord t = railkit::testing::MakeSampleTrack();
    // Filled by position, one value for each of the thirteen categories. A flag added to the end
    // of the struct would take its default here, so this list has to grow with it.
    const RemoveFlags all{true, true, true, true, true, true, true,
                          true, true, true, true, true, true};
    RemoveData(t, all);
    EXPECT_EQ(t.NodeCount, 0);
    EXPECT_EQ(t.FreeNodeCount, 0);
    EXPECT_EQ(t.FundNodeCount, 0);
    EXPECT_EQ(t.BeamCount, 0);
    EXPECT_EQ(t.CatwalkCount, 0);
    EXPECT_EQ(t.TreeCount, 0);
    EXPECT_EQ(t.ObjectCount, 0);
    EXPECT_FALSE(t.HasTerrain);
    EXPECT_EQ(t.AuthorComment, "");
    EXPECT_EQ(t.PreferredEnv, "");
    // The prefab loop is bounded by NodeCount, as the last test shows, so these zeros require the
    // supports to be cleared before the track flag sets NodeCount to 0.
    for (std::int32_t i = 0; i < t.PrefabNodeCount; ++i)
        EXPECT_EQ(t.PrefabNodes[i].SupportCount, 0);
}

// A damaged track with fewer segments than nodes: the loops stop at the last segment, and
// records beyond SegmentCount are not touched.
TEST(RemoveData, TunnelLoopStopsAtSegmentCount) {
    track::TrackRecord t;
    t.Nodes.resize(4);
    t.NodeCount = 4;
    t.Segments.resize(4);
    for (auto& s : t.Segments) s.Tunnel = s.CustomColors = true;
    // The smallest bound wins: with 4 nodes, 4 stored segments and a count of 2, segments 0 and 1
    // are cleared while 2 and 3 keep their flags.
    t.SegmentCount = 2;
    RemoveFlags flags;
    flags.RemoveTunnels = flags.RemoveCustomColors = true;
    RemoveData(t, flags);
    EXPECT_FALSE(t.Segments[0].Tunnel);
    EXPECT_FALSE(t.Segments[1].CustomColors);
    EXPECT_TRUE(t.Segments[2].Tunnel);
    EXPECT_TRUE(t.Segments[3].CustomColors);

    t.Segments.resize(1);  // even a vector shorter than both counts
    // Set again because the first call cleared it. NodeCount is still 4 and SegmentCount 2, so
    // without a check on the vector size the loop would read past its single element.
    t.Segments[0].Tunnel = true;
    RemoveData(t, flags);
    EXPECT_FALSE(t.Segments[0].Tunnel);
}

TEST(RemoveData, PrefabWithoutNodesOrEntriesDoesNothing) {
    track::TrackRecord t;
    // Two prefab entries but no nodes, so the entry count and the node count disagree from the
    // start.
    t.PrefabNodes.resize(2);
    t.PrefabNodes[0].SupportCount = 3;
    t.PrefabNodeCount = 2;
    RemoveFlags flags;
    flags.RemovePrefabNodes = true;
    RemoveData(t, flags);  // NodeCount 0: the loop is empty
    EXPECT_EQ(t.PrefabNodes[0].SupportCount, 3);

    t.NodeCount = 5;  // more nodes than prefab entries: only existing entries are cleared
    t.Nodes.resize(5);
    RemoveData(t, flags);
    EXPECT_EQ(t.PrefabNodes[0].SupportCount, 0);
    // The vector must not grow to match the five nodes; the loop ends after the two entries that
    // exist.
    EXPECT_EQ(t.PrefabNodes.size(), 2u);
}

}  // namespace
}  // namespace railkit::tools
