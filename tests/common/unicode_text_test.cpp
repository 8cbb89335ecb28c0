// UTF-8/UTF-16 conversion and the one case rule for names.
#include "common/unicode_text.h"

#include <gtest/gtest.h>

#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace railkit::common {
namespace {

struct FoldCase_ {
    char16_t Unit;
    char16_t Folded;
};

// Pairs checked against Wine 8 itself: keys "Software\x" and "Software\X" written by hand into
// user.reg were one key for Wine exactly when these fold together.
TEST(FoldCase, WindowsUpperCaseTable) {
    const std::vector<FoldCase_> cases = {
        {u'a', u'A'},
        {u'z', u'Z'},
        {u'A', u'A'},
        {u'1', u'1'},
        {u'\u00e9', u'\u00c9'},                // e acute
        {u'\u00fe', u'\u00de'},                // thorn
        {u'\u00ff', u'\u0178'},                // y diaeresis: outside Latin-1 once upper-cased
        {u'\u0178', u'\u0178'},                // Y diaeresis stays
        {u'\u00f7', u'\u00f7'},                // division sign is no letter
        {u'\u00d7', u'\u00d7'},                // nor is the multiplication sign
        {u'\u00df', u'\u00df'},                // sharp s has no one-unit capital
        {u'\u00b5', u'\u00b5'},                // micro sign stays
        {u'\u0131', u'\u0131'},                // dotless i stays
        {u'\u03c2', u'\u03c2'},                // final sigma stays
        {u'\u03c9', u'\u03a9'},                // omega
        {u'\u0101', u'\u0100'},                // a macron
        {u'\u017e', u'\u017d'},                // z caron
        {u'\u01c6', u'\u01c4'},                // dz caron to its capital, not to the title case
        {u'\u01c5', u'\u01c5'},                // the title case stays
        {u'\u0250', u'\u2c6f'},                // turned a
        {u'\u044f', u'\u042f'},                // Cyrillic ya
        {u'\u0450', u'\u0400'},                // Cyrillic ie grave
        {u'\u24d0', u'\u24b6'},                // circled a
        {u'\uff41', u'\uff21'},                // full-width a
        {u'\uab70', u'\u13a0'},                // Cherokee small a
        {char16_t(0xD800), char16_t(0xD800)},  // a surrogate stays
        {u'\uffff', u'\uffff'},
    };
    for (const FoldCase_& c : cases) {
        EXPECT_EQ(static_cast<unsigned>(FoldCase(c.Unit)), static_cast<unsigned>(c.Folded))
            << "U+" << std::hex << static_cast<unsigned>(c.Unit);
    }
}

TEST(FoldCase, ComparesAndMatches) {
    EXPECT_TRUE(EqualsNoCaseUtf8("caf\xC3\xA9", "CAF\xC3\x89"));
    EXPECT_TRUE(EqualsNoCaseUtf8("\xC3\xBF", "\xC5\xB8"));  // y diaeresis, both ways
    EXPECT_TRUE(EqualsNoCaseUtf8("\xC5\xB8", "\xC3\xBF"));
    EXPECT_TRUE(EqualsNoCaseUtf8("\xD0\x9D\xD0\xBE\xD0\xB2\xD1\x8B\xD0\xB9",
                                 "\xD0\xBD\xD0\x9E\xD0\x92\xD0\xAB\xD0\x99"));  // Cyrillic
    EXPECT_FALSE(
        EqualsNoCaseUtf8("stra\xC3\x9F"
                         "e",
                         "STRASSE"));
    EXPECT_FALSE(EqualsNoCaseUtf8("ab", "abc"));
    EXPECT_LT(CompareNoCase(u"abc", u"ABD"), 0);
    EXPECT_GT(CompareNoCase(u"b", u"A"), 0);
    EXPECT_LT(CompareNoCase(u"ab", u"ABC"), 0);
    EXPECT_EQ(CompareNoCase(u"\u00ff", u"\u0178"), 0);
    // "[" sorts after the letters once they are upper-cased, as Windows sorts keys.
    EXPECT_LT(CompareNoCase(u"z", u"["), 0);
}

#ifdef _WIN32
// On Windows (and under Wine) the table is the system's own: every unit upper-cases as
// RtlUpcaseUnicodeChar does.
TEST(FoldCase, EqualsTheSystemsUpperCaseOfEveryUnit) {
    using Upcase = wchar_t(WINAPI*)(wchar_t);
    const auto upcase = reinterpret_cast<Upcase>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlUpcaseUnicodeChar")));
    ASSERT_NE(upcase, nullptr);
    int differ = 0;
    for (unsigned c = 0; c < 0x10000; ++c) {
        const auto system = static_cast<unsigned>(upcase(static_cast<wchar_t>(c)));
        const auto ours = static_cast<unsigned>(FoldCase(static_cast<char16_t>(c)));
        if (system != ours && ++differ <= 10) {
            ADD_FAILURE() << std::hex << "U+" << c << ": the system gives U+" << system
                          << ", FoldCase U+" << ours;
        }
    }
    EXPECT_EQ(differ, 0);
}
#endif

struct Conversion {
    const char* Name;
    std::string Utf8;
    std::u16string Utf16;
};

TEST(UnicodeText, Utf8ToUtf16) {
    const std::vector<Conversion> cases = {
        {"Ascii", "NoLimits", u"NoLimits"},
        {"TwoBytes", "Caf\xC3\xA9", u"Caf\u00e9"},
        {"ThreeBytes", "\xE2\x82\xAC", u"\u20ac"},
        {"FourBytes", "\xF0\x9F\x8E\xA2", u"\U0001F3A2"},
        {"StrayContinuation",
         "a\x80"
         "b",
         u"a\ufffdb"},
        {"Overlong", "\xC0\xAF", u"\ufffd\ufffd"},
        {"Surrogate", "\xED\xA0\x80", u"\ufffd\ufffd\ufffd"},
        {"AboveUnicode", "\xF4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd"},
        {"CutOff", "ab\xE2\x82", u"ab\ufffd\ufffd"},
        {"Latin1Byte", "\xE9t\xE9", u"\ufffdt\ufffd"},
        {"Zero", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const Conversion& c : cases) EXPECT_EQ(Utf8ToUtf16(c.Utf8), c.Utf16) << c.Name;
}

TEST(UnicodeText, Utf16ToUtf8) {
    const std::vector<Conversion> cases = {
        {"Ascii", "NoLimits", u"NoLimits"},
        {"TwoBytes", "Caf\xC3\xA9", u"Caf\u00e9"},
        {"ThreeBytes", "\xE2\x82\xAC", u"\u20ac"},
        {"Pair", "\xF0\x9F\x8E\xA2", u"\U0001F3A2"},
        {"LoneHigh", "a\xEF\xBF\xBD", std::u16string(u"a") + char16_t(0xD83C)},
        {"LoneLow", "\xEF\xBF\xBDz", std::u16string(1, char16_t(0xDFA2)) + u"z"},
    };
    for (const Conversion& c : cases) EXPECT_EQ(Utf16ToUtf8(c.Utf16), c.Utf8) << c.Name;
}

}  // namespace
}  // namespace railkit::common
