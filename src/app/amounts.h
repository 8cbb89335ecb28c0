// Exact amounts typed for a page's scroll bar (Move, Scale and both Rotate pages): the text read
// with the user's decimal character and turned into the position of the bar, within the bar's
// range and on its steps; and the model of a page whose bar a label echoes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/page_model.h"
#include "common/number_format.h"

namespace railkit::app {

// The amount block of a page: its rows by name, what a typed amount means and what the label
// under the bar reads.
struct AmountRule {
    const char* Bar = "";       // the scroll bar ("hsTMove")
    const char* Label = "";     // the label that echoes the bar ("lblTMove")
    const char* Question = "";  // the caption above the bar, which asks for the amount ("Label5")
    const char* Unit = "";      // the unit a typed amount may end with ("m", "%", "°")
    double Scale = 1.0;         // bar positions per unit typed
    double Offset = 0.0;        // the bar position of amount 0
    int Max = 0;                // the bar's largest position
    const char* Message = "";   // what is allowed, shown when a typed amount is not
    // The label's text for a bar position, with the user's separators.
    std::string (*Echo)(int value, const common::NumberSeparators& separators) = nullptr;
};

// How a typed amount ended: the bar position, or the message that says what is allowed.
struct AmountOutcome {
    std::optional<int> Value;
    std::string Message;
};

// Reads text as an amount of rule: blanks around the number and the rule's unit after it are
// allowed; the decimal character is separators.Decimal ("." is taken too when the grouping
// character is not "."). Anything else, or an amount off the bar's range or steps, gives the
// rule's message.
AmountOutcome ParseAmount(const AmountRule& rule, std::string_view text,
                          const common::NumberSeparators& separators);

// Reads a plain decimal number ("-12.5", "+3", ".5") with decimal as its decimal character;
// returns nothing for any other text.
std::optional<double> ParseDecimal(std::string_view text, std::string_view decimal);

// The model of a page with an amount block and, where supports is not null, the box that says
// whether supports move with the track. The label follows the bar.
class AmountModel : public PageModel {
  public:
    AmountModel(PageContext& context, int page, std::span<const ControlRow> rows,
                const AmountRule& rule, const char* supports);
    void Change(int row, int value) override;
    const AmountRule* Amount() const override { return &rule_; }

  protected:
    int Bar() const { return bar_; }
    // The bar's position.
    int BarValue() const { return Value(bar_); }
    // Returns true when the supports box is ticked (or grey).
    bool WithSupports() const { return supports_ >= 0 && Ticked(supports_); }

  private:
    const AmountRule& rule_;
    int bar_;
    int label_;
    int supports_;
};

}  // namespace railkit::app
