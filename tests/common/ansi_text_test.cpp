#include "common/ansi_text.h"

#include <gtest/gtest.h>

namespace railkit::common {
namespace {

TEST(AnsiText, EveryByteSurvivesTheTripThroughUtf8) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
}

TEST(AnsiText, HighCodesMapToTheirCharacters) {
    struct Case {
        const char* ansi;
        const char* utf8;
    };
    const Case cases[] = {{"\x80", "\xE2\x82\xAC"},  // euro sign
                          {"\x9F", "\xC5\xB8"},      // Y with diaeresis
                          {"\xE9", "\xC3\xA9"},      // e acute
                          {"\x81", "\xC2\x81"},      // undefined code kept as its C1 control
                          {"Loop", "Loop"}};
    for (const Case& c : cases) {
        EXPECT_EQ(AnsiToUtf8(c.ansi), c.utf8);
        EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi);
    }
}

TEST(AnsiText, CharactersWithoutACodeBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToAnsi("a\xE2\x88\x9E"
                         "b"),
              "a?b");                                // infinity sign
    EXPECT_EQ(Utf8ToAnsi("\xF0\x9F\x8E\xA2"), "?");  // roller coaster emoji
    EXPECT_EQ(Utf8ToAnsi("x\xC3"), "x?");            // cut sequence
    EXPECT_EQ(Utf8ToAnsi("\xFF\xC3\x28"),
              "?"
              "?(");  // invalid lead, bad continuation
}

TEST(AnsiText, CaseHelpersTouchOnlyAsciiLetters) {
    EXPECT_EQ(ToUpperAscii("seGm\xE9"), "SEGM\xE9");
    EXPECT_EQ(ToLowerAscii("Tree.3DS"), "tree.3ds");
    EXPECT_TRUE(EqualsNoCase("Tree.3DS", "tree.3ds"));
    EXPECT_FALSE(EqualsNoCase("Tree.3DS", "Tree.3D"));
    EXPECT_TRUE(EndsWithNoCase("Loop.NLTRACK", ".nltrack"));
    EXPECT_FALSE(EndsWithNoCase("Loop.nltrack.bak", ".nltrack"));
    EXPECT_FALSE(EndsWithNoCase("ck", ".nltrack"));
}

}  // namespace
}  // namespace railkit::common
