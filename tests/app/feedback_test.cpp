/*
 * Checks the sentences that tell the user what a tool has done, and the names of the tunnel
 * actions. A table calls the feedback functions while it is being built and pairs each finished
 * text with the exact sentence expected, so a single comparison serves all its rows. Numbers are
 * formatted with separators handed in by the row, which lets English and German output be checked
 * side by side. Neither a document nor a session is opened, so the cases share no changing state
 * and may run in any order.
 */
#include "app/feedback.h"

#include <gtest/gtest.h>

#include "app/pages/backwards_page.h"
#include "app/pages/element_reverse_page.h"
#include "app/pages/element_rotate_page.h"
#include "app/pages/mirror_page.h"
#include "app/pages/move_page.h"
#include "app/pages/remove_page.h"
#include "app/pages/renamer_page.h"
#include "app/pages/rotate_page.h"
#include "app/pages/scale_page.h"
#include "app/pages/shuttle_page.h"
#include "app/pages/smoother_page.h"
#include "app/pages/tunnel_page.h"

namespace railkit::app {
namespace {

// The second member is the decimal mark: with the German pair, 37.5 metres reads "37,50". The
// first mark appears in no expected number, not even in "-1080 degrees".
const common::NumberSeparators kEnglishMarks{",", "."};
const common::NumberSeparators kGermanMarks{".", ","};

// Text holds the finished result, since the feedback function has already run when the row is
// built. Name becomes part of the test's name, so it must be unique and made of letters and
// digits.
struct FeedbackCase {
    const char* Name;
    std::string Text;
    const char* Expected;
};

class FeedbackText : public ::testing::TestWithParam<FeedbackCase> {};

TEST_P(FeedbackText, SaysWhatChangedInNumbers) { EXPECT_EQ(GetParam().Text, GetParam().Expected); }

// A count of 1 takes the singular, while 0 and 204 take the plural. Moves and scales keep two
// decimals (5.0 gives "5.00 m", the factor 2.5 gives "250.00%"), but angles drop trailing zeros:
// 90 stays "90". Directions 0 to 5 run north, south, east, west, up, down.
INSTANTIATE_TEST_SUITE_P(
    Actions, FeedbackText,
    ::testing::Values(
        FeedbackCase{"TunnelsToggled", TunnelFeedback(0, 204), "Tunnels toggled on 204 segments."},
        FeedbackCase{"TunnelsSetOnOne", TunnelFeedback(1, 1), "Tunnels set on 1 segment."},
        FeedbackCase{"TunnelsCleared", TunnelFeedback(2, 0), "Tunnels cleared on 0 segments."},
        FeedbackCase{"Renamed", RenameFeedback(3, "Oak.3ds"), "3 objects renamed to Oak.3ds."},
        FeedbackCase{"RenamedOne", RenameFeedback(1, "B\xC3\xA4ume.3ds"),
                     "1 object renamed to B\xC3\xA4ume.3ds."},
        FeedbackCase{"MovedNorth", MoveFeedback(0, 5.0, kEnglishMarks), "Moved 5.00 m north."},
        FeedbackCase{"MovedDown", MoveFeedback(5, 0.25, kEnglishMarks), "Moved 0.25 m down."},
        FeedbackCase{"MovedEastGerman", MoveFeedback(2, 37.5, kGermanMarks), "Moved 37,50 m east."},
        FeedbackCase{"MovedWest", MoveFeedback(3, 10, kEnglishMarks), "Moved 10.00 m west."},
        FeedbackCase{"MovedUp", MoveFeedback(4, 1, kEnglishMarks), "Moved 1.00 m up."},
        FeedbackCase{"MovedSouth", MoveFeedback(1, 2, kEnglishMarks), "Moved 2.00 m south."},
        FeedbackCase{"Scaled", ScaleFeedback(2.5, kEnglishMarks), "Scaled to 250.00%."},
        FeedbackCase{"ScaledGerman", ScaleFeedback(0.5, kGermanMarks), "Scaled to 50,00%."},
        FeedbackCase{"Rotated", RotateFeedback(90, kEnglishMarks), "Rotated by 90 degrees."},
        FeedbackCase{"RotatedBack", RotateFeedback(-1080, kEnglishMarks),
                     "Rotated by -1080 degrees."},
        FeedbackCase{"RotatedFraction", RotateFeedback(22.5, kGermanMarks),
                     "Rotated by 22,5 degrees."},
        FeedbackCase{"MirroredNS", MirrorFeedback(0), "Mirrored north to south."},
        FeedbackCase{"MirroredEW", MirrorFeedback(1), "Mirrored east to west."},
        FeedbackCase{"Shuttle", ShuttleFeedback(48, 47), "Shuttle made: 48 nodes, 47 segments."},
        FeedbackCase{"Backwards", BackwardsFeedback(24), "Track rebuilt backwards: 24 nodes."},
        FeedbackCase{"Smoothed", SmoothFeedback(1), "Smoothed 1 node."},
        FeedbackCase{"Reversed", ReverseFeedback(5), "Element reversed: 5 nodes."},
        FeedbackCase{"ElementRotatedZ", ElementRotateFeedback(1, -45, kEnglishMarks),
                     "Rotated by -45 degrees about the Z axis."},
        FeedbackCase{"ElementRotatedY", ElementRotateFeedback(2, 180, kEnglishMarks),
                     "Rotated by 180 degrees about the Y axis."},
        FeedbackCase{"RemovedNothing", RemoveFeedback({}), "Nothing was selected to remove."},
        FeedbackCase{"RemovedOne", RemoveFeedback({"Trees"}), "Removed Trees."},
        FeedbackCase{"RemovedTwo", RemoveFeedback({"Trees", "3D Objects"}),
                     "Removed Trees and 3D Objects."},
        FeedbackCase{"RemovedThree", RemoveFeedback({"Track", "Trees", "Terrain"}),
                     "Removed Track, Trees and Terrain."},
        FeedbackCase{"TooShort", RenameRefusedFeedback(RenameRefusal::TooShort, "Oak"),
                     "Not renamed: the name \"Oak\" must be longer than 4 characters (as in "
                     "Oak.3ds)."},
        FeedbackCase{"NoObject", RenameRefusedFeedback(RenameRefusal::NoObject, "Oak.3ds"),
                     "Not renamed: no object is selected."},
        FeedbackCase{"NotStored",
                     RenameRefusedFeedback(RenameRefusal::NotStored, "\xD0\x94\xD1\x83\xD0\xB1.3ds",
                                           "\xD0\x94"),
                     "Not renamed: the character \"\xD0\x94\" cannot be stored in a track file."}),
    [](const ::testing::TestParamInfo<FeedbackCase>& info) { return info.param.Name; });

// The numbers are the same ones TunnelFeedback takes first: 0 toggles, 1 sets, 2 clears. The
// table's cases run under the prefix Actions/, so this plain test can share their suite name.
TEST(FeedbackText, TunnelActionsAreNamedAsTheirButtons) {
    EXPECT_STREQ(TunnelActionName(0), "Toggle Tunnels");
    EXPECT_STREQ(TunnelActionName(1), "Tunnel all Segments");
    EXPECT_STREQ(TunnelActionName(2), "Un-Tunnel all Segments");
}

}  // namespace
}  // namespace railkit::app
