#include "common/number_format.h"

#include <charconv>
#include <cmath>

namespace railkit::common {
namespace {

struct Pattern {
    int MinDigits = 0;     // "0"s before the decimal point
    int GroupSize = 0;     // digits per group, 0 for no grouping
    int Decimals = 0;      // places after the decimal point
    int OptionalTail = 0;  // trailing "#" places, dropped when zero
};

Pattern ParsePattern(std::string_view text) {
    Pattern p;
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    int sinceComma = -1;
    for (char c : whole) {
        if (c == '0') ++p.MinDigits;
        if (c == ',') {
            sinceComma = 0;
        } else if ((c == '0' || c == '#') && sinceComma >= 0) {
            ++sinceComma;
        }
    }
    if (sinceComma > 0) p.GroupSize = sinceComma;
    if (point != std::string_view::npos) {
        for (char c : text.substr(point + 1)) {
            if (c == '0') {
                ++p.Decimals;
                p.OptionalTail = 0;
            } else if (c == '#') {
                ++p.Decimals;
                ++p.OptionalTail;
            }
        }
    }
    return p;
}

// Digits of |value| rounded to decimals places, split at the point; false for a value the
// conversion cannot write.
bool FixedDigits(double value, int decimals, bool& negative, std::string& whole,
                 std::string& frac) {
    // Wide enough for the largest double written in full.
    char buffer[400];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (ec != std::errc()) return false;
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    const std::size_t point = text.find('.');
    whole = std::string(text.substr(0, point));
    frac = point == std::string_view::npos ? std::string() : std::string(text.substr(point + 1));
    // A value that rounds to zero is written without its sign.
    if (whole.find_first_not_of('0') == std::string::npos &&
        frac.find_first_not_of('0') == std::string::npos) {
        negative = false;
    }
    return true;
}

std::string NonFinite(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

}  // namespace

NumberSeparators SeparatorsOfLocale(const std::locale& locale) {
    NumberSeparators separators;
    const auto& punct = std::use_facet<std::numpunct<char>>(locale);
    auto plain = [](char c, const std::string& fallback) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte < 0x7F ? std::string(1, c) : fallback;
    };
    separators.Grouping = plain(punct.thousands_sep(), separators.Grouping);
    separators.Decimal = plain(punct.decimal_point(), separators.Decimal);
    return separators;
}

std::string FormatNumber(double value, std::string_view pattern,
                         const NumberSeparators& separators) {
    if (!std::isfinite(value)) return NonFinite(value);
    const Pattern p = ParsePattern(pattern);
    bool negative = false;
    std::string whole, frac;
    if (!FixedDigits(value, p.Decimals, negative, whole, frac)) return NonFinite(value);

    const std::size_t firstDigit = whole.find_first_not_of('0');
    whole = firstDigit == std::string::npos ? std::string() : whole.substr(firstDigit);
    if (whole.size() < static_cast<std::size_t>(p.MinDigits)) {
        whole.insert(0, static_cast<std::size_t>(p.MinDigits) - whole.size(), '0');
    }
    for (int i = 0; i < p.OptionalTail && !frac.empty() && frac.back() == '0'; ++i) frac.pop_back();

    std::string text = negative ? "-" : "";
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (p.GroupSize > 0 && i > 0 &&
            (whole.size() - i) % static_cast<std::size_t>(p.GroupSize) == 0) {
            text += separators.Grouping;
        }
        text += whole[i];
    }
    if (!frac.empty()) text += separators.Decimal + frac;
    return text;
}

std::string FormatShortTwoDecimals(double value, const NumberSeparators& separators) {
    if (!std::isfinite(value)) return NonFinite(value);
    bool negative = false;
    std::string whole, frac;
    if (!FixedDigits(value, 2, negative, whole, frac)) return NonFinite(value);
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    std::string text = negative ? "-" : "";
    text += whole;
    if (!frac.empty()) text += separators.Decimal + frac;
    return text;
}

}  // namespace railkit::common
