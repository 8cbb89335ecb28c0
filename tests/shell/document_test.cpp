// File types by extension, file names and window titles of the document.
#include "shell/document.h"

#include <gtest/gtest.h>

namespace railkit::shell {
namespace {

// Pairs a path with the type it must yield. The path is also streamed into the failure message to
// show which case broke.
struct TypeCase {
    const char* Path;
    FileType Expected;
};

class FileTypeTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(FileTypeTest, ChoosesByExtensionInAnyCase) {
    EXPECT_EQ(FileTypeOf(GetParam().Path), GetParam().Expected) << GetParam().Path;
}

// Only the text after the last dot counts, in any case: "x.nltrack.bak" is Unknown, while
// ".nltrack" is a Track even with nothing before the dot. "nlelem" has no dot, so it is Unknown,
// like the empty path.
INSTANTIATE_TEST_SUITE_P(Paths, FileTypeTest,
                         ::testing::Values(TypeCase{"C:\\Rides\\Loop.NLTRACK", FileType::Track},
                                           TypeCase{"/rides/RIDE.nltrack", FileType::Track},
                                           TypeCase{".nltrack", FileType::Track},
                                           TypeCase{"hill.NlElem", FileType::Element},
                                           TypeCase{"x.nltrack.bak", FileType::Unknown},
                                           TypeCase{"notes.txt", FileType::Unknown},
                                           TypeCase{"nlelem", FileType::Unknown},
                                           TypeCase{"", FileType::Unknown}));

// Backslash and slash both end a folder part. The star follows the name only when the flag is
// true, and an empty path leaves the prefix with its trailing blank.
TEST(DocumentTitleTest, NameAfterLastSeparatorWithChangedMark) {
    EXPECT_EQ(DocumentFileName("C:\\Rides\\Loop.NLTRACK"), "Loop.NLTRACK");
    EXPECT_EQ(DocumentFileName("/home/a/b.nlelem"), "b.nlelem");
    EXPECT_EQ(DocumentFileName("plain.nltrack"), "plain.nltrack");
    EXPECT_EQ(DocumentTitle("C:\\Rides\\Loop.nltrack", false), "NoLimits Rail-Kit: Loop.nltrack");
    EXPECT_EQ(DocumentTitle("/r/b.nltrack", true), "NoLimits Rail-Kit: b.nltrack*");
    EXPECT_EQ(DocumentTitle("", false), "NoLimits Rail-Kit: ");
}

}  // namespace
}  // namespace railkit::shell
