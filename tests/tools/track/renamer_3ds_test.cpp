#include "tools/track/renamer_3ds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/track/small_track.h"

namespace railkit::tools {
namespace {

track::TrackRecord WithObjects(const std::vector<std::string>& names) {
    track::TrackRecord t;
    for (const auto& name : names) {
        track::SceneObject o;
        o.FileName = name;
        o.Text = "keep";
        t.Objects.push_back(o);
    }
    testing::SetCounts(t);
    return t;
}

std::vector<std::string> Names(const track::TrackRecord& t) {
    std::vector<std::string> names;
    for (const auto& o : t.Objects) names.push_back(o.FileName);
    return names;
}

TEST(RenameObject, AllOfSameNameIgnoresCase) {
    track::TrackRecord t = WithObjects({"Tree.3DS", "tree.3ds", "Rock.3ds"});
    EXPECT_TRUE(RenameObject(t, 0, "Oak.3ds", true));
    EXPECT_EQ(Names(t), (std::vector<std::string>{"Oak.3ds", "Oak.3ds", "Rock.3ds"}));
    EXPECT_EQ(t.Objects[1].Text, "keep");
}

TEST(RenameObject, OnlyThisOne) {
    track::TrackRecord t = WithObjects({"Tree.3DS", "tree.3ds", "Rock.3ds"});
    EXPECT_TRUE(RenameObject(t, 0, "Oak.3ds", false));
    EXPECT_EQ(Names(t), (std::vector<std::string>{"Oak.3ds", "tree.3ds", "Rock.3ds"}));
}

TEST(RenameObject, MatchesTheWholeNameAndStoresTheNewOneAsGiven) {
    track::TrackRecord t =
        WithObjects({"rock.3ds", "Tree.3DS", "tree.3ds ", "big tree.3ds", "TREE.3DS"});
    EXPECT_TRUE(RenameObject(t, 4, " Sub\\Fir.3DS", true));
    EXPECT_EQ(Names(t), (std::vector<std::string>{"rock.3ds", " Sub\\Fir.3DS", "tree.3ds ",
                                                  "big tree.3ds", " Sub\\Fir.3DS"}));
}

// Windows-1252 capitals match their small letters, as the program's lower case does.
TEST(RenameObject, AnsiLettersIgnoreCase) {
    track::TrackRecord t =
        WithObjects({"\xC9"
                     "clair.3ds",
                     "\xE9"
                     "clair.3ds",
                     "\x8A"
                     "ip.3ds",
                     "\x9A"
                     "ip.3ds"});
    RenameObject(t, 0, "E.3ds", true);
    RenameObject(t, 3, "S.3ds", true);
    EXPECT_EQ(Names(t), (std::vector<std::string>{"E.3ds", "E.3ds", "S.3ds", "S.3ds"}));
}

TEST(RenameObject, IndexOutsideTheObjectsChangesNothing) {
    track::TrackRecord t = WithObjects({"a.3ds", "b.3ds"});
    t.ObjectCount = 1;
    EXPECT_FALSE(RenameObject(t, 1, "c.3ds", false));
    EXPECT_FALSE(RenameObject(t, -1, "c.3ds", true));
    EXPECT_TRUE(RenameObject(t, 0, "b.3ds", false));
    RenameObject(t, 0, "z.3ds", true);  // object 1 is beyond the count: not renamed
    EXPECT_EQ(Names(t), (std::vector<std::string>{"z.3ds", "b.3ds"}));
}

}  // namespace
}  // namespace railkit::tools
