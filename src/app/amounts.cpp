#include "app/amounts.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "tools/page_rules.h"

namespace railkit::app {
namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// text without one trailing unit of the page's kind.
std::string_view WithoutUnit(std::string_view text, int page) {
    text = Trim(text);
    const char* units[] = {"m", "%", "\xC2\xB0"};  // metres, percent, degree sign
    const char* unit = page == 3 ? units[0] : page == 4 ? units[1] : units[2];
    const std::string_view u(unit);
    if (text.size() > u.size() && text.substr(text.size() - u.size()) == u) {
        text.remove_suffix(u.size());
    }
    return Trim(text);
}

struct AmountRule {
    double Scale;   // bar positions per unit typed
    double Offset;  // bar position of amount 0
    int Max;
    const char* Message;
};

const AmountRule* RuleOf(int page) {
    static const AmountRule kMove{100.0, 0.0, tools::kMoveMax,
                                  "Enter a distance from 0.00 to 10.00 meters, in steps of 0.01."};
    static const AmountRule kScale{100.0, 0.0, tools::kScaleMax,
                                   "Enter a percentage from 0.00 to 200.00, in steps of 0.01."};
    static const AmountRule kRotate{1.0, 360.0, tools::kRotateMax,
                                    "Enter an angle from -360 to 360 degrees, in whole degrees."};
    switch (page) {
        case 3:
            return &kMove;
        case 4:
            return &kScale;
        case 5:
        case 11:
            return &kRotate;
        default:
            return nullptr;
    }
}

}  // namespace

const char* AmountBar(int page) {
    switch (page) {
        case 3:
            return "hsTMove";
        case 4:
            return "hsTScale";
        case 5:
            return "hsTRotate";
        case 11:
            return "hsERotate";
        default:
            return nullptr;
    }
}

std::optional<double> ParseDecimal(std::string_view text, std::string_view decimal) {
    std::string plain;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        if (text[i] == '-') plain += '-';
        ++i;
    }
    // A leading zero makes ".5" and "-.5" numbers from_chars reads; it changes no value.
    plain += '0';
    bool digits = false, point = false;
    while (i < text.size()) {
        if (text[i] >= '0' && text[i] <= '9') {
            plain += text[i++];
            digits = true;
        } else if (!point && !decimal.empty() && text.substr(i, decimal.size()) == decimal) {
            plain += '.';
            i += decimal.size();
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
    return value;
}

AmountOutcome ParseAmount(int page, std::string_view text,
                          const common::NumberSeparators& separators) {
    const AmountRule* rule = RuleOf(page);
    if (rule == nullptr) return {std::nullopt, "This page has no amount."};
    const std::string_view number = WithoutUnit(text, page);
    std::optional<double> amount = ParseDecimal(number, separators.Decimal);
    if (!amount && separators.Decimal != "." && separators.Grouping != ".") {
        amount = ParseDecimal(number, ".");
    }
    if (!amount) return {std::nullopt, rule->Message};
    const double position = *amount * rule->Scale + rule->Offset;
    const double step = std::nearbyint(position);
    // On a step: off by no more than the rounding of a decimal written with its digits.
    if (!std::isfinite(position) || std::abs(position - step) > 1e-6 * std::max(1.0, step) ||
        step < 0 || step > rule->Max) {
        return {std::nullopt, rule->Message};
    }
    return {static_cast<int>(step), {}};
}

}  // namespace railkit::app
