#include "app/amounts.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace railkit::app {
namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Returns text without blanks around it and without one trailing unit.
std::string_view WithoutUnit(std::string_view text, std::string_view unit) {
    text = Trim(text);
    if (!unit.empty() && text.size() > unit.size() &&
        text.substr(text.size() - unit.size()) == unit) {
        text.remove_suffix(unit.size());
    }
    return Trim(text);
}

}  // namespace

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

AmountOutcome ParseAmount(const AmountRule& rule, std::string_view text,
                          const common::NumberSeparators& separators) {
    const std::string_view number = WithoutUnit(text, rule.Unit);
    std::optional<double> amount = ParseDecimal(number, separators.Decimal);
    if (!amount && separators.Decimal != "." && separators.Grouping != ".") {
        amount = ParseDecimal(number, ".");
    }
    if (!amount) return {std::nullopt, rule.Message};
    const double position = *amount * rule.Scale + rule.Offset;
    const double step = std::nearbyint(position);
    // On a step: off by no more than the rounding of a decimal written with its digits.
    if (!std::isfinite(position) || std::abs(position - step) > 1e-6 * std::max(1.0, step) ||
        step < 0 || step > rule.Max) {
        return {std::nullopt, rule.Message};
    }
    return {static_cast<int>(step), {}};
}

AmountModel::AmountModel(PageContext& context, int page, std::span<const ControlRow> rows,
                         const AmountRule& rule, const char* supports)
    : PageModel(context, page, rows),
      rule_(rule),
      bar_(Row(rule.Bar)),
      label_(Row(rule.Label)),
      supports_(supports != nullptr ? Row(supports) : -1) {
    SetText(label_, rule_.Echo(Value(bar_), Context().Separators()));
}

void AmountModel::Change(int row, int value) {
    PageModel::Change(row, value);
    // The label follows the bar both while dragging and after a change.
    if (row == bar_) SetText(label_, rule_.Echo(Value(bar_), Context().Separators()));
}

}  // namespace railkit::app
