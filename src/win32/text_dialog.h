// Small modal dialogs: one line of text (an exact amount for a bar), one row of a list (the
// installation to use).
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "app/services.h"

namespace railkit::win32 {

// Shows title, the prompt above a text box holding initial (all UTF-8), OK and Cancel. The text
// typed, or nothing when cancelled or when the dialog could not be shown.
std::optional<std::string> AskText(HWND owner, const std::string& title, const std::string& prompt,
                                   const std::string& initial);

// Shows the request's title, text, its column headings and a list box (id 102) of its rows (the
// columns of a row one after the other), the row Selected chosen, OK and Cancel; a double-click
// chooses a row. The row chosen, or nothing when cancelled or when the dialog could not be
// shown.
std::optional<int> ChooseRow(HWND owner, const app::ChoiceRequest& request);

}  // namespace railkit::win32
