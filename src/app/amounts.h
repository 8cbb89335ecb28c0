// Exact amounts typed on the Move, Scale and both Rotate pages: the text read with the user's
// decimal character and turned into the position of the page's bar, within the bar's range and
// on its steps.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/number_format.h"

namespace railkit::app {

// The bar of page 3 (Move), 4 (Scale), 5 (Rotate) or 11 (element Rotate) ("hsTMove"), or null
// for a page without one.
const char* AmountBar(int page);

// How a typed amount ended: the bar position, or the message that says what is allowed.
struct AmountOutcome {
    std::optional<int> Value;
    std::string Message;
};

// Reads text as the amount of page: metres on Move (0.00 to 10.00 in steps of 0.01), percent on
// Scale (0.00 to 200.00, steps of 0.01), degrees on the Rotate pages (-360 to 360, whole
// degrees). Blanks around the number and a unit after it ("m", "%", "°") are allowed; the
// decimal character is separators.Decimal ("." is taken too when the grouping character is not
// "."). Anything else, or an amount off the range or the steps, gives the message.
AmountOutcome ParseAmount(int page, std::string_view text,
                          const common::NumberSeparators& separators);

// Reads a plain decimal number ("-12.5", "+3", ".5") with decimal as its decimal character;
// nothing for any other text.
std::optional<double> ParseDecimal(std::string_view text, std::string_view decimal);

}  // namespace railkit::app
