#include <gtest/gtest.h>

#include <string>

#include "app/pages/move_page.h"
#include "app/pages/remove_page.h"
#include "app/pages/renamer_page.h"
#include "app/pages/rotate_page.h"
#include "app/pages/scale_page.h"
#include "app/pages/shuttle_page.h"

namespace railkit::app {
namespace {

TEST(PageRules, LabelTexts) {
    struct Case {
        std::string Actual;
        std::string Expected;
    };
    const common::NumberSeparators comma{".", ","};
    const Case cases[] = {
        {MoveLabel(kMoveDefault), "5.00 meters."},
        {MoveLabel(0), "0.00 meters."},
        {MoveLabel(7), "0.07 meters."},
        {MoveLabel(kMoveMax), "10.00 meters."},
        {MoveLabel(255, comma), "2,55 meters."},
        {ScaleLabel(kScaleDefault), "100.00%"},
        {ScaleLabel(1), "0.01%"},
        {ScaleLabel(0), "0.00%"},
        {ScaleLabel(12345), "123.45%"},
        {ScaleLabel(kScaleMax), "200.00%"},
        {ScaleLabel(5050, comma), "50,50%"},
        {RotateLabel(kRotateDefault), "0 degrees."},
        {RotateLabel(0), "-360 degrees."},
        {RotateLabel(355), "-5 degrees."},
        {RotateLabel(kRotateMax), "360 degrees."},
        {RenamerEntry(0), "Object 01"},
        {RenamerEntry(8), "Object 09"},
        {RenamerEntry(9), "Object 10"},
        {RenamerEntry(99), "Object 100"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.Actual, c.Expected);
}

TEST(PageRules, ScrollValuesToAmounts) {
    EXPECT_EQ(MoveDistance(kMoveDefault), 5.0f);
    EXPECT_EQ(MoveDistance(1), static_cast<float>(0.01));
    EXPECT_EQ(MoveDistance(kMoveMax), 10.0f);
    EXPECT_EQ(ScaleFactor(kScaleDefault), 1.0f);
    EXPECT_EQ(ScaleFactor(1), static_cast<float>(1 / 10000.0));
    EXPECT_EQ(ScaleFactor(kScaleMax), 2.0f);
    EXPECT_EQ(RotateAngle(0), -360.0f);
    EXPECT_EQ(RotateAngle(kRotateDefault), 0.0f);
    EXPECT_EQ(RotateAngle(450), 90.0f);
}

TEST(PageRules, MoveButtonsSetOneAxis) {
    const Vector3 expected[] = {{0, 0, -2}, {0, 0, 2},  {2, 0, 0}, {-2, 0, 0},
                                {0, 2, 0},  {0, -2, 0}, {0, 0, 0}};
    for (int index = 0; index < 7; ++index)
        EXPECT_EQ(MoveOffset(index, 2.0f), expected[index]) << index;
}

// Each box sets exactly its own flag, in the page's box order.
TEST(PageRules, RemoveBoxesToFlags) {
    using tools::RemoveFlags;
    using Flag = bool RemoveFlags::*;
    const Flag byBox[13] = {&RemoveFlags::RemoveTrack,        &RemoveFlags::RemoveTunnels,
                            &RemoveFlags::RemoveCustomColors, &RemoveFlags::RemoveFreeNodes,
                            &RemoveFlags::RemoveFundNodes,    &RemoveFlags::RemovePrefabNodes,
                            &RemoveFlags::RemoveBeams,        &RemoveFlags::RemoveTerrain,
                            &RemoveFlags::RemoveTrees,        &RemoveFlags::RemoveObjects,
                            &RemoveFlags::RemoveComment,      &RemoveFlags::RemoveEnvironment,
                            &RemoveFlags::RemoveCatwalks};
    for (int box = 0; box < 13; ++box) {
        std::array<bool, 13> ticked{};
        ticked[box] = true;
        const RemoveFlags flags = RemoveFlagsFromBoxes(ticked);
        for (int other = 0; other < 13; ++other)
            EXPECT_EQ(flags.*byBox[other], other == box) << box << " " << other;
    }
}

TEST(PageRules, EnabledRules) {
    EXPECT_TRUE(RemoveSubOptionsEnabled(false));
    EXPECT_FALSE(RemoveSubOptionsEnabled(true));

    track::TrackRecord t;
    EXPECT_TRUE(ShuttleEnabled(t));
    EXPECT_FALSE(RenamerEnabled(t));
    t.CompleteCircuit = true;
    t.ObjectCount = 1;
    EXPECT_FALSE(ShuttleEnabled(t));
    EXPECT_TRUE(RenamerEnabled(t));
}

TEST(PageRules, RenameNeedsMoreThanFourCharacters) {
    EXPECT_TRUE(RenameNameAccepted("a.3ds"));
    EXPECT_FALSE(RenameNameAccepted("a.3d"));
    EXPECT_FALSE(RenameNameAccepted(""));
}

}  // namespace
}  // namespace railkit::app
