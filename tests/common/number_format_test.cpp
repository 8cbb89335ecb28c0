#include "common/number_format.h"

#include <gtest/gtest.h>

#include <limits>

namespace railkit::common {
namespace {

struct PatternCase {
    double Value;
    const char* Pattern;
    const char* Expected;
};

class FormatNumberCase : public ::testing::TestWithParam<PatternCase> {};

TEST_P(FormatNumberCase, WritesTheValueWithThePattern) {
    const PatternCase& c = GetParam();
    EXPECT_EQ(FormatNumber(c.Value, c.Pattern), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, FormatNumberCase,
    ::testing::Values(
        // Counts: groups of three, at least one digit; more digits than the pattern still group.
        PatternCase{1234567, "###,###,##0", "1,234,567"}, PatternCase{0, "###,###,##0", "0"},
        PatternCase{999, "###,###,##0", "999"}, PatternCase{1000, "###,###,##0", "1,000"},
        PatternCase{1234567890, "###,###,##0", "1,234,567,890"},
        PatternCase{-4056, "###,###,##0", "-4,056"},
        // Whole-number patterns round half to even.
        PatternCase{2.5, "###,###,##0", "2"}, PatternCase{3.5, "###,###,##0", "4"},
        // Two decimals, rounded on the exact binary value: 0.125 and 0.375 are exact ties,
        // 2.675 and 1.005f are stored a little below their decimal text.
        PatternCase{186.875, "###,###,##0.00", "186.88"}, PatternCase{0.125, "##0.00", "0.12"},
        PatternCase{0.375, "##0.00", "0.38"}, PatternCase{2.675, "##0.00", "2.67"},
        PatternCase{1.005f, "##0.00", "1.00"}, PatternCase{0.005, "##0.00", "0.01"},
        PatternCase{-1234.5, "###,##0.00", "-1,234.50"},
        PatternCase{999999.995, "###,##0.00", "999,999.99"},
        PatternCase{1e6, "###,##0.00", "1,000,000.00"}, PatternCase{0.5, "#0.00", "0.50"},
        PatternCase{12345.678, "#0.00", "12345.68"},
        // A value that rounds to zero loses its sign.
        PatternCase{-0.001, "##0.00", "0.00"}, PatternCase{-0.0, "###,###,##0", "0"},
        // Zero-padded numbers.
        PatternCase{7, "000", "007"}, PatternCase{12, "000", "012"},
        PatternCase{1000, "000", "1000"}, PatternCase{5, "00", "05"}, PatternCase{123, "00", "123"},
        // Optional decimals drop their trailing zeros.
        PatternCase{1.5, "0.0#", "1.5"}, PatternCase{1.25, "0.0#", "1.25"}));

TEST(FormatNumber, UsesTheSeparatorsItIsGiven) {
    const NumberSeparators german{".", ","};
    EXPECT_EQ(FormatNumber(1234567.891, "###,###,##0.00", german), "1.234.567,89");
    const NumberSeparators french{"\xA0", ","};
    EXPECT_EQ(FormatNumber(-9876543, "###,###,##0", french),
              "-9\xA0"
              "876\xA0"
              "543");
    EXPECT_EQ(FormatNumber(1234, "##0.00", german), "1234,00");
}

TEST(FormatNumber, NonFiniteValuesAreNamed) {
    EXPECT_EQ(FormatNumber(std::numeric_limits<double>::quiet_NaN(), "##0.00"), "NaN");
    EXPECT_EQ(FormatNumber(std::numeric_limits<double>::infinity(), "##0.00"), "Infinity");
    EXPECT_EQ(FormatNumber(-std::numeric_limits<double>::infinity(), "000"), "-Infinity");
}

TEST(FormatNumber, LargestDoubleIsWrittenInFull) {
    const std::string text = FormatNumber(std::numeric_limits<double>::max(), "###,###,##0.00");
    EXPECT_EQ(text.substr(0, 8), "179,769,");
    EXPECT_EQ(text.substr(text.size() - 3), ".00");
}

struct ShortCase {
    double Value;
    const char* Expected;
};

class ShortTwoDecimals : public ::testing::TestWithParam<ShortCase> {};

TEST_P(ShortTwoDecimals, DropsGroupingAndTrailingZeros) {
    EXPECT_EQ(FormatShortTwoDecimals(GetParam().Value), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Values, ShortTwoDecimals,
                         ::testing::Values(ShortCase{12.5, "12.5"}, ShortCase{12.50f, "12.5"},
                                           ShortCase{-3, "-3"}, ShortCase{1234.567, "1234.57"},
                                           ShortCase{0.125, "0.12"}, ShortCase{-0.001, "0"},
                                           ShortCase{2.675f, "2.67"}, ShortCase{0, "0"},
                                           ShortCase{1e7, "10000000"}));

TEST(FormatShortTwoDecimals, UsesTheDecimalCharacter) {
    EXPECT_EQ(FormatShortTwoDecimals(1234.5, {".", ","}), "1234,5");
}

// A locale that writes numbers the German way.
class GermanPunct : public std::numpunct<char> {
  protected:
    char do_thousands_sep() const override { return '.'; }
    char do_decimal_point() const override { return ','; }
};

// A locale whose separator is one byte of a multibyte character.
class MultibytePunct : public std::numpunct<char> {
  protected:
    char do_thousands_sep() const override { return '\xE2'; }
    char do_decimal_point() const override { return '\0'; }
};

TEST(SeparatorsOfLocale, TakesTheLocalesCharacters) {
    const NumberSeparators classic = SeparatorsOfLocale(std::locale::classic());
    EXPECT_EQ(classic.Grouping, ",");
    EXPECT_EQ(classic.Decimal, ".");
    const NumberSeparators german =
        SeparatorsOfLocale(std::locale(std::locale::classic(), new GermanPunct));
    EXPECT_EQ(FormatNumber(1234567.5, "###,###,##0.00", german), "1.234.567,50");
    const NumberSeparators odd =
        SeparatorsOfLocale(std::locale(std::locale::classic(), new MultibytePunct));
    EXPECT_EQ(odd.Grouping, ",");
    EXPECT_EQ(odd.Decimal, ".");
}

}  // namespace
}  // namespace railkit::common
