// Reading and rewriting Wine's text hives. The expected lines are as Wine 8 itself wrote them.
#include "install/wine_hive.h"

#include "common/unicode_text.h"

#include <gtest/gtest.h>

// GCC 12 warns, wrongly, that the strings of the case table below may be used uninitialized.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "tests/install/install_fixture.h"

namespace railkit::install {
namespace {

std::string Utf16Le(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

HiveValue Text(const std::u16string& text, std::uint32_t type = 1) {
    return {type, Utf16Le(text + u'\0')};
}

struct FormatCase {
    const char* Name;
    std::u16string ValueName;
    HiveValue Value;
    std::string Line;
};

const std::vector<FormatCase>& FormatCases();

class HiveValueLines : public ::testing::TestWithParam<std::size_t> {};

// Each value formats to Wine's line, and that line reads back to the same value.
TEST_P(HiveValueLines, FormatAsWineAndReadBack) {
    const FormatCase& c = FormatCases()[GetParam()];
    EXPECT_EQ(FormatHiveValue(c.ValueName, c.Value), c.Line);
    WineHive hive;
    ASSERT_TRUE(hive.Parse(testing::kUserHiveHead + "\n[K] 1\n#time=1\n" + c.Line + "\n", nullptr));
    const auto read = hive.FindValue("K", common::Utf16ToUtf8(c.ValueName));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Type, c.Value.Type);
    EXPECT_EQ(read->Data, c.Value.Data);
}

const std::string kCaptionFontData =
    std::string("\xf5\xff\xff\xff\0\0\0\0\0\0\0\0\0\0\0\0\xbc\x02\0\0\0\0\0\0\0\0\0\x22", 28) +
    Utf16Le(u"MS Shell Dlg") + std::string(64 - 28 - 24 + 28, '\0');

const std::vector<FormatCase>& FormatCases() {
    static const std::vector<FormatCase> cases = {

        FormatCase{"Escapes", u"N\"q", Text(u"\u00e9a \u00e9! \"q\" back\\slash \u20ac"),
                   "\"N\\\"q\"=\"\\x00e9a \\xe9! \\\"q\\\" back\\\\slash \\x20ac\""},
        FormatCase{"Default", u"", Text(u"C:\\windows\\system32\\xaudio2_4.dll"),
                   "@=\"C:\\\\windows\\\\system32\\\\xaudio2_4.dll\""},
        FormatCase{"Binary", u"bin", {3, std::string("\x00\xff\x10", 3)}, "\"bin\"=hex:00,ff,10"},
        FormatCase{"Dword", u"dw", {4, "\x78\x56\x34\x12"}, "\"dw\"=dword:12345678"},
        FormatCase{"ExpandString", u"ex", Text(u"%PATH%x", 2), "\"ex\"=str(2):\"%PATH%x\""},
        FormatCase{"Controls", u"c",
                   Text(std::u16string(u"a\tb\nc\x01"
                                       u"d\x01"
                                       u"5\x1b",
                                       10)),
                   "\"c\"=\"a\\tb\\nc\\1d\\0015\\e\""},
        FormatCase{"TextWithoutZeroIsHex", u"t", {1, Utf16Le(u"ab")}, "\"t\"=hex(1):61,00,62,00"},
        FormatCase{"EmptyBinary", u"e", {3, ""}, "\"e\"=hex:"},
        FormatCase{
            "LongHexWraps",
            u"CaptionFont",
            {3, kCaptionFontData},
            "\"CaptionFont\"=hex:f5,ff,ff,ff,00,00,00,00,00,00,00,00,00,00,00,00,bc,02,00,00,\\\n"
            "  00,00,00,00,00,00,00,22,4d,00,53,00,20,00,53,00,68,00,65,00,6c,00,6c,00,20,\\\n"
            "  00,44,00,6c,00,67,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,\\\n"
            "  00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00"}};
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Wine, HiveValueLines,
                         ::testing::Range<std::size_t>(0, FormatCases().size()),
                         [](const auto& info) {
                             return std::string(FormatCases()[info.param].Name);
                         });

// A hive with comments, other keys and a value of its own form, as wineboot leaves it.
const std::string kHive =
    testing::kUserHiveHead +
    "\n[Control Panel\\\\Colors] 1797588759\n#time=1dd8ed84ff8f2a6\n"
    "\"ActiveBorder\"=\"255 255 255\"\n"
    "\n[Software\\\\NoLimits Coasters] 1797588000\n#time=1dd8ed84c000000\n"
    "\"Other\"=dword:00000001\n"
    "\n[Software\\\\RkEsc\\\\Caf\\xe9\\[x\\]] 1797589882\n#time=1dd8edaecf8a5e0\n"
    "\"N\\\"q\"=\"\\x00e9a\"\n"
    "\n[Software\\\\Wine\\\\AppDefaults] 1797588753\n#time=1dd8ed84c081370\n";

TEST(WineHive, KeyNamesAreUnescapedAndMatchedInAnyCase) {
    WineHive hive;
    ASSERT_TRUE(hive.Parse(kHive, nullptr));
    EXPECT_TRUE(hive.HasKey("software\\rkesc\\CAF\xC3\x89[X]"));  // U+00C9 is the upper e-acute
    EXPECT_TRUE(hive.HasKey("Software\\RkEsc"));                  // a parent without a section
    EXPECT_TRUE(hive.HasSubkeys("Software\\RkEsc"));
    EXPECT_FALSE(hive.HasSubkeys("Software\\RkEsc\\Caf\xC3\xA9[x]"));
    EXPECT_FALSE(hive.HasKey("Software\\RkEs"));
    const auto value = hive.FindValue("Software\\RkEsc\\Caf\xC3\xA9[x]", "n\"Q");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->Data, Utf16Le(std::u16string(u"\u00e9a") + u'\0'));
}

TEST(WineHive, ChangingOneValueKeepsEveryOtherLine) {
    WineHive hive;
    ASSERT_TRUE(hive.Parse(kHive, nullptr));
    hive.SetValue("SOFTWARE\\nolimits coasters", "InstPath", Text(u"C:\\Games\\NoLimits"),
                  1800000000);
    const std::string expected =
        testing::kUserHiveHead +
        "\n[Control Panel\\\\Colors] 1797588759\n#time=1dd8ed84ff8f2a6\n"
        "\"ActiveBorder\"=\"255 255 255\"\n"
        "\n[Software\\\\NoLimits Coasters] 1800000000\n#time=1dda4c66b338000\n"
        "\"Other\"=dword:00000001\n"
        "\"InstPath\"=\"C:\\\\Games\\\\NoLimits\"\n"
        "\n[Software\\\\RkEsc\\\\Caf\\xe9\\[x\\]] 1797589882\n#time=1dd8edaecf8a5e0\n"
        "\"N\\\"q\"=\"\\x00e9a\"\n"
        "\n[Software\\\\Wine\\\\AppDefaults] 1797588753\n#time=1dd8ed84c081370\n";
    EXPECT_EQ(hive.Text(), expected);
    // Replacing the value again changes only its line.
    hive.SetValue("Software\\NoLimits Coasters", "instpath", Text(u"D:\\NL"), 1800000000);
    std::string again = expected;
    again.replace(again.find("C:\\\\Games\\\\NoLimits"), 19, "D:\\\\NL");
    EXPECT_EQ(hive.Text(), again);
}

TEST(WineHive, NewKeysGoWhereWineSortsThemAndRemovalLeavesTheRest) {
    WineHive hive;
    ASSERT_TRUE(hive.Parse(kHive, nullptr));
    hive.SetValue("Software\\NoLimits Coasters\\Sub", "", Text(u"x"), 1800000000);
    hive.SetValue("Zeta", "", Text(u"z"), 1800000000);
    const std::string text = hive.Text();
    const auto at = [&](const char* line) { return text.find(line); };
    ASSERT_NE(at("[Software\\\\NoLimits Coasters\\\\Sub] 1800000000\n#time="), std::string::npos);
    EXPECT_LT(at("[Software\\\\NoLimits Coasters]"), at("[Software\\\\NoLimits Coasters\\\\Sub]"));
    EXPECT_LT(at("[Software\\\\NoLimits Coasters\\\\Sub]"), at("[Software\\\\RkEsc"));
    EXPECT_GT(at("[Zeta]"), at("[Software\\\\Wine"));

    hive.RemoveKey("Software\\NoLimits Coasters\\Sub", 1800000000);
    hive.RemoveKey("Zeta", 1800000000);
    EXPECT_EQ(hive.Text(), kHive);
}

TEST(WineHive, RemovingTheLastChildKeepsTheParentAsAnEmptyKey) {
    WineHive hive;
    ASSERT_TRUE(hive.Parse(kHive, nullptr));
    hive.RemoveKey("Software\\RkEsc\\Caf\xC3\xA9[x]", 1800000000);
    EXPECT_TRUE(hive.HasKey("Software\\RkEsc"));
    EXPECT_FALSE(hive.HasSubkeys("Software\\RkEsc"));
    EXPECT_NE(hive.Text().find("\n\n[Software\\\\RkEsc] 1800000000\n#time="), std::string::npos);
    EXPECT_EQ(hive.Text().find("Caf"), std::string::npos);
}

TEST(WineHive, RejectsTextThatIsNoHive) {
    WineHive hive;
    std::string error;
    EXPECT_FALSE(hive.Parse("REGEDIT4\n[HKEY_CURRENT_USER\\x]\n", &error));
    EXPECT_NE(error.find("WINE REGISTRY Version 2"), std::string::npos);
    EXPECT_FALSE(hive.Parse("", &error));
}

TEST(WineHive, UnescapesWhatWineEscapes) {
    struct Case {
        std::string Escaped;
        std::u16string Text;
    };
    const Case cases[] = {
        {"\\x00e9a\"", u"\u00e9a"},
        {"\\xe9!\"", u"\u00e9!"},
        {"\\x20ac\"", u"\u20ac"},
        {"\\0015\"", std::u16string(u"\x01"
                                    u"5")},
        {"\\1d\"", std::u16string(u"\x01"
                                  u"d")},
        {"a\\\\b\\\"c\"", u"a\\b\"c"},
        {"\\t\\n\\r\\e\"", std::u16string(u"\t\n\r\x1b")},
        {"\xC3\xA9\"", u"\u00e9"},  // a raw UTF-8 character
        {"\xE9\"", u""},            // a raw byte that is no UTF-8: dropped, as Wine drops it
    };
    for (const Case& c : cases) {
        std::size_t pos = 0;
        const auto text = UnescapeHiveText(c.Escaped, pos, '"');
        ASSERT_TRUE(text) << c.Escaped;
        EXPECT_EQ(*text, c.Text) << c.Escaped;
        EXPECT_EQ(pos, c.Escaped.size()) << c.Escaped;
    }
    std::size_t pos = 0;
    EXPECT_FALSE(UnescapeHiveText("no end", pos, '"'));
}

}  // namespace
}  // namespace railkit::install
