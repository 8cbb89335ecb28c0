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

// The ids of a form's controls: field I's text box, check box (or label) and the text above.
inline constexpr WORD kFormEditId = 300;
inline constexpr WORD kFormCheckId = 400;
inline constexpr WORD kFormTextId = 110;

// Shows the request's title and text, one row per field (a label, or a check box that turns the
// text box on and off, and the text box), OK and Cancel. True on OK with the fields as the user
// left them; false when cancelled or when the dialog could not be shown.
bool AskForm(HWND owner, app::FormRequest& request);

}  // namespace railkit::win32
