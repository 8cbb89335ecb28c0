// Reading and rewriting Wine's text hives. The expected lines are as Wine 8 itself wrote them.
#include "install/registry/wine_hive.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "common/unicode_text.h"

// GCC 12 warns, wrongly, that the strings of the case table below may be used uninitialized.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "tests/install/install_fixture.h"

namespace railkit::install {
namespace {

// The bytes are split off by shift and mask, low byte first, so the result does not depend on the
// byte order of the machine: U+20AC gives AC 20. A character outside the 16-bit range goes through
// as its two surrogate units. No terminating zero is added here; Text() does that.
std::string Utf16Le(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

// Builds a value whose data ends in a 16-bit zero, so Text(u"x") holds the four bytes 78 00 00 00.
// The zero matters to the writer: the case "TextWithoutZeroIsHex" expects type 1 data that lacks
// it to come out as hex(1): and not as a quoted string.
HiveValue Text(const std::u16string& text, std::uint32_t type = 1) {
    return {type, Utf16Le(text + u'\0')};
}

// Name becomes part of the test's name, so it must be unique in the table and made of letters and
// digits. Line has no newline at its end, but a long hex value has line breaks inside it.
struct FormatCase {
    const char* Name;
    std::u16string ValueName;
    HiveValue Value;
    std::string Line;
};

// Declared ahead because the test body calls it, while the definition has to stand below
// kCaptionFontData, which the table uses.
const std::vector<FormatCase>& FormatCases();

// The parameter is an index into FormatCases(), not a case, so the table exists once and gtest
// passes only a number around.
class HiveValueLines : public ::testing::TestWithParam<std::size_t> {};

// Each value formats to Wine's line, and that line reads back to the same value.
TEST_P(HiveValueLines, FormatAsWineAndReadBack) {
    const FormatCase& c = FormatCases()[GetParam()];
    // The two directions are checked apart: first the exact text, then the bytes after parsing
    // that expected text. A formatter and a parser that shared the same mistake would still fail
    // here.
    EXPECT_EQ(FormatHiveValue(c.ValueName, c.Value), c.Line);
    WineHive hive;
    // The line is placed in the one key of a minimal hive. For "LongHexWraps" it covers four
    // physical lines, which Parse has to join again.
    ASSERT_TRUE(hive.Parse(testing::kUserHiveHead + "\n[K] 1\n#time=1\n" + c.Line + "\n", nullptr));
    // FormatHiveValue takes the name in UTF-16 but FindValue takes it in UTF-8, hence the
    // conversion. An empty name asks for the default value, the one written as "@".
    const auto read = hive.FindValue("K", common::Utf16ToUtf8(c.ValueName));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Type, c.Value.Type);
    EXPECT_EQ(read->Data, c.Value.Data);
}

// The first part needs its explicit length of 28 because it contains zero bytes, at which a plain
// literal would end. The name adds 12 characters or 24 bytes, and 64 - 28 - 24 + 28 = 40 zeros
// fill up the rest, 92 bytes in all. That is enough to wrap the hex line three times.
const std::string kCaptionFontData =
    std::string("\xf5\xff\xff\xff\0\0\0\0\0\0\0\0\0\0\0\0\xbc\x02\0\0\0\0\0\0\0\0\0\x22", 28) +
    Utf16Le(u"MS Shell Dlg") + std::string(64 - 28 - 24 + 28, '\0');

// The length of an escape depends on the next character. U+00E9 before "a", a hex digit, needs all
// four digits (\x00e9a), but before "!" it is just \xe9. In "Controls" the character 1 before "d"
// is \1, but before "5", an octal digit, it is \001, since \15 would read as another character.
// The source literals are split at those places for the same reason: the C++ compiler would
// otherwise take "d" or "5" into its own \x escape.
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
    // The table is a function-local static, so the reference stays valid after the call and later
    // calls return the same cases.
    return cases;
}

// The range follows the size of the table, so a new row is tested without a change here.
INSTANTIATE_TEST_SUITE_P(Wine, HiveValueLines,
                         ::testing::Range<std::size_t>(0, FormatCases().size()),
                         [](const auto& info) {
                             // The index is turned back into the case's name, so a failure shows
                             // "Escapes" and not "0".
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

// Lookups work on the unescaped name. The header in kHive spells the last part Caf\xe9\[x\], and
// it must be found as a plain UTF-8 path with e-acute and bare brackets.
TEST(WineHive, KeyNamesAreUnescapedAndMatchedInAnyCase) {
    WineHive hive;
    ASSERT_TRUE(hive.Parse(kHive, nullptr));
    EXPECT_TRUE(hive.HasKey("software\\rkesc\\CAF\xC3\x89[X]"));  // U+00C9 is the upper e-acute
    EXPECT_TRUE(hive.HasKey("Software\\RkEsc"));                  // a parent without a section
    EXPECT_TRUE(hive.HasSubkeys("Software\\RkEsc"));
    EXPECT_FALSE(hive.HasSubkeys("Software\\RkEsc\\Caf\xC3\xA9[x]"));
    // A path matches only in whole parts: "RkEs" is a prefix of "RkEsc" in the text but no parent
    // of it.
    EXPECT_FALSE(hive.HasKey("Software\\RkEs"));
    // The file holds the name as N\"q. It is unescaped first and then compared without regard to
    // case.
    const auto value = hive.FindValue("Software\\RkEsc\\Caf\xC3\xA9[x]", "n\"Q");
    ASSERT_TRUE(value);
    // The escape \x00e9a stops after four digits, so the data is e-acute, "a" and the terminating
    // zero, six bytes.
    EXPECT_EQ(value->Data, Utf16Le(std::u16string(u"\u00e9a") + u'\0'));
}

// A key name holding "[" or "]" is written back with them escaped, as Wine writes it, so that the
// header still ends at its own "]" and reads back as the same key ("\"" needs no escape there).
TEST(WineHive, KeyNamesWithBracketsAreWrittenEscaped) {
    WineHive hive;
    ASSERT_TRUE(hive.Parse(testing::kUserHiveHead, nullptr));
    // The "]" comes before the "[" on purpose: written without an escape it would end the header
    // right after "Rk".
    hive.SetValue("Software\\Rk]Esc[Test\"q", "v", Text(u"x"), 1800000000);
    EXPECT_NE(hive.Text().find("\n[Software\\\\Rk\\]Esc\\[Test\"q] 1800000000\n"),
              std::string::npos)
        << hive.Text();
    WineHive again;
    ASSERT_TRUE(again.Parse(hive.Text(), nullptr));
    EXPECT_TRUE(again.FindValue("software\\RK]ESC[TEST\"Q", "v"));
    // This key would exist if the header had been cut at the first "]".
    EXPECT_FALSE(again.HasKey("Software\\Rk"));
}

TEST(WineHive, ChangingOneValueKeepsEveryOtherLine) {
    WineHive hive;
    ASSERT_TRUE(hive.Parse(kHive, nullptr));
    // The path is given in another case than the header has. The existing section must be found
    // and keep its own spelling, with no second section added.
    hive.SetValue("SOFTWARE\\nolimits coasters", "InstPath", Text(u"C:\\Games\\NoLimits"),
                  1800000000);
    // Only the changed section gets new stamps. Its #time is the same moment in units of 100 ns
    // since 1601, in hex: (1800000000 + 11644473600) * 10000000 = 134444736000000000, which is
    // 1dda4c66b338000. The new value follows the last value line of the section, before the blank
    // line that separates it from the next one.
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
    // 19 is the length of the old text as the file holds it, with doubled backslashes. The name
    // stays "InstPath" although the second call says "instpath", and the stamps stay equal because
    // the time given is the same.
    again.replace(again.find("C:\\\\Games\\\\NoLimits"), 19, "D:\\\\NL");
    EXPECT_EQ(hive.Text(), again);
}

// Keys are added and then removed again, so the end of the test can compare with the starting text
// byte for byte.
TEST(WineHive, NewKeysGoWhereWineSortsThemAndRemovalLeavesTheRest) {
    WineHive hive;
    ASSERT_TRUE(hive.Parse(kHive, nullptr));
    hive.SetValue("Software\\NoLimits Coasters\\Sub", "", Text(u"x"), 1800000000);
    hive.SetValue("Zeta", "", Text(u"z"), 1800000000);
    const std::string text = hive.Text();
    const auto at = [&](const char* line) { return text.find(line); };
    // This has to be known before the order is compared: npos is the largest position, so a
    // missing "Sub" would also count as lying after its parent.
    ASSERT_NE(at("[Software\\\\NoLimits Coasters\\\\Sub] 1800000000\n#time="), std::string::npos);
    EXPECT_LT(at("[Software\\\\NoLimits Coasters]"), at("[Software\\\\NoLimits Coasters\\\\Sub]"));
    EXPECT_LT(at("[Software\\\\NoLimits Coasters\\\\Sub]"), at("[Software\\\\RkEsc"));
    EXPECT_GT(at("[Zeta]"), at("[Software\\\\Wine"));

    // The parent has a section of its own, so removing "Sub" needs no new one, and the parent's
    // stamps must stay as they were despite the time passed in. The blank lines added with the new
    // sections have to go too, or the text would differ from kHive.
    hive.RemoveKey("Software\\NoLimits Coasters\\Sub", 1800000000);
    hive.RemoveKey("Zeta", 1800000000);
    EXPECT_EQ(hive.Text(), kHive);
}

// RkEsc has no section in kHive and exists only through its child. Removing that child must
// therefore write an empty section for it, or the parent would vanish along with it.
TEST(WineHive, RemovingTheLastChildKeepsTheParentAsAnEmptyKey) {
    WineHive hive;
    ASSERT_TRUE(hive.Parse(kHive, nullptr));
    hive.RemoveKey("Software\\RkEsc\\Caf\xC3\xA9[x]", 1800000000);
    EXPECT_TRUE(hive.HasKey("Software\\RkEsc"));
    EXPECT_FALSE(hive.HasSubkeys("Software\\RkEsc"));
    // The two newlines before the header show that the new section is set off by a blank line, and
    // the stamp is the time of the removal.
    EXPECT_NE(hive.Text().find("\n\n[Software\\\\RkEsc] 1800000000\n#time="), std::string::npos);
    EXPECT_EQ(hive.Text().find("Caf"), std::string::npos);
}

// Parse must refuse a text without Wine's first line, an empty one included, and the message has
// to name the line it expected.
TEST(WineHive, RejectsTextThatIsNoHive) {
    WineHive hive;
    std::string error;
    EXPECT_FALSE(hive.Parse("REGEDIT4\n[HKEY_CURRENT_USER\\x]\n", &error));
    EXPECT_NE(error.find("WINE REGISTRY Version 2"), std::string::npos);
    EXPECT_FALSE(hive.Parse("", &error));
}

// Each input begins just after an opening quote and includes the closing one, as UnescapeHiveText
// finds it in the middle of a line. An octal escape takes at most three digits, so \0015 is
// character 1 and then "5", while \1d ends at "d" because that is no octal digit.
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
        // The position ends up just behind the closing quote, which is where a caller goes on
        // reading. As nothing follows the quote here, that is the size of the input.
        EXPECT_EQ(pos, c.Escaped.size()) << c.Escaped;
    }
    std::size_t pos = 0;
    // Without the closing character there is no text at all, not the part read so far.
    EXPECT_FALSE(UnescapeHiveText("no end", pos, '"'));
}

// What this program reads from hand-written hostile lines is what Wine 8 reads from them (the
// real-Wine test checks the same table against Wine itself).
TEST(WineHive, ReadsHostileLinesAsWineDoes) {
    WineHive hive;
    ASSERT_TRUE(hive.Parse(testing::kUserHiveHead + testing::kHostileHive, nullptr));
    for (const testing::HostileValue& row : testing::HostileValues()) {
        const auto value = hive.FindValue(row.Key, row.Name);
        // A row without an Exported text stands for a value that must not be found, so presence is
        // compared before the content.
        ASSERT_EQ(value.has_value(), row.Exported.has_value()) << row.Key << " " << row.Name;
        if (value) {
            EXPECT_EQ(testing::ExportLine(row.Name, value->Type, value->Data), *row.Exported)
                << row.Key;
        }
    }
    EXPECT_TRUE(hive.HasKey("Software\\RkHostile\\Twice"));
    EXPECT_FALSE(hive.HasKey("Software\\RkHostile\\Swallowed"));  // its header was taken in
}

// A rewrite changes the lines of the changed value and the changed keys' stamps, nothing else:
// the line after the malformed "@" stays, the new value does not go where hex data at the end of
// the file would take it in, and a new key at the end is kept apart from that data.
TEST(WineHive, RewritingHostileLinesKeepsEveryOtherLine) {
    WineHive hive;
    const std::string before = testing::kUserHiveHead + testing::kHostileHive;
    ASSERT_TRUE(hive.Parse(before, nullptr));
    // The default value of this key is malformed in the hostile text (a backslash escapes its
    // closing quote). Setting it must replace that one line.
    hive.SetValue(testing::kFixedKey, "", Text(u"Ride fixed"), 1800000000);
    hive.SetValue(testing::kAddedKey, "New", Text(u"n"), 1800000000);
    hive.SetValue(testing::kNewKey, "", Text(u"z"), 1800000000);

    std::string expected = before;
    // A failed ASSERT_NE leaves only this lambda, not the test. The replacement is then not made
    // and the comparison of the whole text below fails as well.
    const auto replace = [&](const std::string& from, const std::string& to) {
        const std::size_t at = expected.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        expected.replace(at, from.size(), to);
    };
    // The search text ends with the newline of the "@" line, so whatever comes after that line has
    // to be in the output unchanged.
    replace("[Software\\\\RkHostile\\\\Broken] 1700000000\n#time=1d9f0a0b0c0d0e0\n@=\"Ride\\\n",
            "[Software\\\\RkHostile\\\\Broken] 1800000000\n#time=1dda4c66b338000\n"
            "@=\"Ride fixed\"\n");
    // The first section of this key has no #time line, so the rewrite adds one. The new value goes
    // directly below it, ahead of "Two", and not to the end of the section.
    replace("\n[Software\\\\RkHostile\\\\Twice] 1700000000\n\"Two\"",
            "\n[Software\\\\RkHostile\\\\Twice] 1800000000\n#time=1dda4c66b338000\n"
            "\"New\"=\"n\"\n\"Two\"");
    // The line with ";" stands between the open hex data at the end of the old text and the new
    // header, which could otherwise be read as a continuation of the data.
    expected += ";\n\n[Zzz Railkit] 1800000000\n#time=1dda4c66b338000\n@=\"z\"\n";
    EXPECT_EQ(hive.Text(), expected);

    WineHive again;
    ASSERT_TRUE(again.Parse(hive.Text(), nullptr));
    for (const testing::HostileValue& row : testing::HostileValues()) {
        const auto value = again.FindValue(row.Key, row.Name);
        ASSERT_EQ(value.has_value(), row.Exported.has_value()) << row.Key << " " << row.Name;
        if (!value) continue;
        const std::string line = testing::ExportLine(row.Name, value->Type, value->Data);
        // An empty Name is the default value. This single row was changed above; the others must
        // still read as they did in the original text.
        if (row.Key == std::string(testing::kFixedKey) && !*row.Name) {
            EXPECT_EQ(line, "@=\"Ride fixed\"");
        } else {
            EXPECT_EQ(line, *row.Exported) << row.Key;
        }
    }
    EXPECT_TRUE(again.FindValue(testing::kAddedKey, "New"));
    EXPECT_TRUE(again.FindValue(testing::kNewKey, ""));
}

// A key written in two sections is one key: removing it removes both, and no line of another key
// (nor the malformed header between them and what follows it) goes.
TEST(WineHive, RemovingAKeyOfTwoSectionsRemovesBothAndNothingElse) {
    WineHive hive;
    ASSERT_TRUE(hive.Parse(testing::kUserHiveHead + testing::kHostileHive, nullptr));
    hive.RemoveKey(testing::kAddedKey, 1800000000);
    EXPECT_FALSE(hive.HasKey(testing::kAddedKey));
    std::string expected = testing::kUserHiveHead + testing::kHostileHive;
    const std::size_t first = expected.find("[Software\\\\RkHostile\\\\Twice]");
    const std::size_t broken = expected.find("[Broken\n");
    const std::size_t orphan = expected.find("\"Orphan\"=\"lost\"\n");
    ASSERT_NE(first, std::string::npos);
    // Kept are the text before the first section, then the part from the malformed header through
    // the "Orphan" line. Dropped are the first section and everything after "Orphan", which is
    // where the second section lies.
    expected = expected.substr(0, first) + expected.substr(broken, orphan - broken) +
               "\"Orphan\"=\"lost\"\n";
    EXPECT_EQ(hive.Text(), expected);
    for (const testing::HostileValue& row : testing::HostileValues()) {
        if (row.Key == std::string(testing::kAddedKey)) continue;
        const auto value = hive.FindValue(row.Key, row.Name);
        ASSERT_EQ(value.has_value(), row.Exported.has_value()) << row.Key << " " << row.Name;
        if (value) {
            EXPECT_EQ(testing::ExportLine(row.Name, value->Type, value->Data), *row.Exported);
        }
    }
}

// Random hives made of the hostile lines above: whatever the mix, setting one value or removing
// one key leaves every other value as it was read before (this program reads as Wine reads, so
// Wine too still finds them), and the change itself reads back.
TEST(WineHive, RandomHostileHivesKeepEveryOtherValue) {
    const std::vector<std::string> pool = testing::HostilePool("");
    const std::vector<std::string>& keys = testing::kHostileKeys;
    const std::vector<std::string>& names = testing::kHostileNames;
    using Reading = std::map<std::pair<std::string, std::string>, std::optional<HiveValue>>;
    // Takes down every pair of key and name, with an empty optional where nothing is found. A
    // comparison therefore notices a value that appears from nowhere as well as one that is lost.
    const auto read = [&](const WineHive& hive) {
        Reading r;
        for (const std::string& k : keys) {
            for (const std::string& n : names) r[{k, n}] = hive.FindValue(k, n);
        }
        return r;
    };
    const auto same = [](const std::optional<HiveValue>& x, const std::optional<HiveValue>& y) {
        return x.has_value() == y.has_value() && (!x || (x->Type == y->Type && x->Data == y->Data));
    };
    // The seed is fixed and the numbers are used directly with %, so each run builds the same
    // hives and a failing round can be repeated.
    std::mt19937 random(12345);
    for (int round = 0; round < 20000; ++round) {
        std::string text = testing::kUserHiveHead;
        // Between 1 and 14 pieces. At least one is needed, so that the pop_back below takes off
        // the newline just added and not a part of the head.
        const int count = 1 + static_cast<int>(random() % 14);
        for (int i = 0; i < count; ++i) text += pool[random() % pool.size()] + "\n";
        if (random() % 4 == 0) text.pop_back();  // no newline at the end
        WineHive hive;
        ASSERT_TRUE(hive.Parse(text, nullptr));
        // Read before the change: a random mix has no expected table, so the hive's own first
        // reading is the measure for the second.
        const Reading before = read(hive);
        const std::string& key = keys[random() % keys.size()];
        if (random() % 2 == 0) {
            const std::string& name = names[random() % names.size()];
            const HiveValue value = Text(u"set");
            hive.SetValue(key, name, value, 1800000000);
            WineHive again;
            ASSERT_TRUE(again.Parse(hive.Text(), nullptr));
            // The rewritten text is parsed afresh and compared, not the hive in memory, so a new
            // line that gets swallowed by open hex data or lands behind a broken header shows up.
            for (const auto& [at, was] : read(again)) {
                if (at.first == key && at.second == name) {
                    EXPECT_TRUE(same(was, value)) << text;
                } else {
                    EXPECT_TRUE(same(was, before.at(at))) << at.first << " " << at.second << "\n"
                                                          << text << "\n---\n"
                                                          << hive.Text();
                }
            }
        } else if (hive.HasKey(key) && !hive.HasSubkeys(key)) {
            hive.RemoveKey(key, 1800000000);
            WineHive again;
            ASSERT_TRUE(again.Parse(hive.Text(), nullptr));
            EXPECT_FALSE(again.HasKey(key)) << text;
            for (const auto& [at, was] : read(again)) {
                if (at.first == key) continue;
                EXPECT_TRUE(same(was, before.at(at))) << at.first << " " << at.second << "\n"
                                                      << text << "\n---\n"
                                                      << hive.Text();
            }
        }
        // EXPECT failures do not end the loop, so without this one fault could print its hives for
        // thousands of rounds.
        if (::testing::Test::HasFailure()) break;
    }
}

// Each case: a key's lines, and what Wine reads for value "v" of key K.
TEST(WineHive, ValueLinesAsWineReadsThem) {
    // Exported is empty when the value must not exist. That differs from "hex(0):", a value that
    // is there but has type 0 and no data.
    struct Case {
        const char* Name;
        std::string Lines;
        std::optional<std::string> Exported;
    };
    // The rows turn on where a line goes wrong. If the name and "=" can be read but the data
    // cannot, the value exists and is emptied, even if an earlier line had set it:
    // "MalformedLastClears" does not fall back to "1". If the name or "=" fails, the line gives no
    // value. A dword keeps its low 32 bits, so 100000001 in hex becomes 00000001. Hex data ending
    // in a comma and backslash takes in the next line, even a header, which then spoils the value.
    const std::vector<Case> cases = {
        {"Plain", "\"v\"=\"x\"\n", "\"v\"=\"x\""},
        {"BlanksBefore", " \t\"v\"=\"x\"\n", "\"v\"=\"x\""},
        {"BlanksAroundEquals", "\"v\"  =  \"x\"\n", "\"v\"=\"x\""},
        {"CrLf", "\"v\"=\"x\"\r\n", "\"v\"=\"x\""},
        {"NameInOtherCase", "\"V\"=\"x\"\n", "\"v\"=\"x\""},
        {"LastWins", "\"v\"=\"1\"\n\"v\"=\"2\"\n", "\"v\"=\"2\""},
        {"MalformedLastClears", "\"v\"=\"1\"\n\"v\"=\"2\n", "\"v\"=hex(0):"},
        {"UnknownType", "\"v\"=foo:1\n", "\"v\"=hex(0):"},
        {"StrOfOtherType", "\"v\"=str(1):\"x\"\n", "\"v\"=hex(0):"},
        {"ExpandString", "\"v\"=str(2):\"%x%\"\n", "\"v\"=hex(2):25,00,78,00,25,00,00,00"},
        {"NoEquals", "\"v\" \"x\"\n", std::nullopt},
        {"UnclosedName", "\"v=\"x\"\n", std::nullopt},
        {"DwordJunk", "\"v\"=dword:zz\n", "\"v\"=dword:00000000"},
        {"DwordBlanksAndPrefix", "\"v\"=dword: 0x1f\n", "\"v\"=dword:0000001f"},
        {"DwordTooLong", "\"v\"=dword:100000001\n", "\"v\"=dword:00000001"},
        {"HexSpaced", "\"v\"=hex:01 ,02, 03\n", "\"v\"=hex:01,02,03"},
        {"HexContinued", "\"v\"=hex:01,\\\n  02\n", "\"v\"=hex:01,02"},
        {"HexByteTooLarge", "\"v\"=hex:123\n", "\"v\"=hex(0):"},
        {"HexBlankFirst", "\"v\"=hex: 1\n", "\"v\"=hex(0):"},
        {"HexTypeInHex", "\"v\"=hex(4):01,00,00,00\n", "\"v\"=dword:00000001"},
        {"HexTakesInTheNextHeader", "\"v\"=hex:01,\\\n[K2]\n\"w\"=\"x\"\n", "\"v\"=hex(0):"},
        {"EscapedQuoteAtEnd", "\"v\"=\"Ride\\\n\"w\"=\"x\"\n", "\"v\"=hex(0):"},
        {"JunkAfterString", "\"v\"=\"a\" b\n", "\"v\"=\"a\""},
        {"RawUtf8", "\"v\"=\"caf\xC3\xA9\"\n", "\"v\"=\"caf\xC3\xA9\""},
        {"RawNoUtf8Dropped", "\"v\"=\"x\xE9y\"\n", "\"v\"=\"xy\""},
        {"AfterBrokenHeader", "[Broken\n\"v\"=\"x\"\n", std::nullopt},
        // Outside a readable key Wine skips a value line alone, so the hex data takes in no line.
        {"NoContinuationOutsideAKey", "[Broken\n\"w\"=hex:01,\\\n[K]\n\"v\"=\"x\"\n",
         "\"v\"=\"x\""},
        {"SecondSection", "[L]\n[K]\n\"v\"=\"x\"\n", "\"v\"=\"x\""},
    };
    for (const Case& c : cases) {
        WineHive hive;
        // The lines come straight after the header, with no #time line between, so SetValue below
        // also has to cope with a section that lacks one.
        ASSERT_TRUE(hive.Parse(testing::kUserHiveHead + "\n[K] 1\n" + c.Lines, nullptr));
        const auto value = hive.FindValue("K", "v");
        ASSERT_EQ(value.has_value(), c.Exported.has_value()) << c.Name;
        if (value) {
            EXPECT_EQ(testing::ExportLine("v", value->Type, value->Data), *c.Exported) << c.Name;
        }
        // Setting another value of K leaves what Wine read for v as it was.
        hive.SetValue("K", "other", Text(u"o"), 1800000000);
        // The written text is parsed by a new object, since only that shows whether the added line
        // changed the meaning of the lines around it.
        WineHive after;
        ASSERT_TRUE(after.Parse(hive.Text(), nullptr));
        const auto kept = after.FindValue("K", "v");
        ASSERT_EQ(kept.has_value(), c.Exported.has_value()) << c.Name;
        if (kept) {
            EXPECT_EQ(testing::ExportLine("v", kept->Type, kept->Data), *c.Exported) << c.Name;
        }
        // The new value must be readable wherever the odd lines stand. In "AfterBrokenHeader", for
        // example, it has to go above "[Broken", because a value line below it belongs to no key.
        EXPECT_TRUE(after.FindValue("K", "other")) << c.Name;
    }
}

}  // namespace
}  // namespace railkit::install
