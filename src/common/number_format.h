// Numbers written with the patterns of the reports ("###,###,##0", "##0.00", "000", ...).
#pragma once

#include <locale>
#include <string>
#include <string_view>

namespace railkit::common {

// The characters a locale writes between digit groups and before the decimals.
struct NumberSeparators {
    std::string Grouping = ",";
    std::string Decimal = ".";
};

// The separators of locale's numpunct facet ("," and "." for the classic C locale). A separator
// that is not a printable ASCII character (part of a multibyte one) is replaced by the default.
NumberSeparators SeparatorsOfLocale(const std::locale& locale);

// Writes value with pattern. The pattern's integer part gives the least number of digits (its
// "0"s) and, when it holds a ",", groups of three digits separated by separators.Grouping; the
// part after a "." gives the decimals ("0" always written, "#" only when not a trailing zero),
// separated by separators.Decimal. The value is rounded at the last decimal with ties to even on
// its exact binary value (0.125 gives "0.12"). Negative values get a leading "-", unless they
// round to zero. NaN and infinities are written as "NaN", "Infinity" and "-Infinity".
std::string FormatNumber(double value, std::string_view pattern,
                         const NumberSeparators& separators = {});

// value rounded to two decimals (ties to even on the exact binary value) in its shortest plain
// form: no grouping, no trailing zeros, no decimal character when whole ("12.5", "-3", "1234.57").
std::string FormatShortTwoDecimals(double value, const NumberSeparators& separators = {});

}  // namespace railkit::common
