// A small modal dialog that asks for one line of text (an exact amount for a bar).
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace railkit::win32 {

// Shows title, the prompt above a text box holding initial (all UTF-8), OK and Cancel. The text
// typed, or nothing when cancelled or when the dialog could not be shown.
std::optional<std::string> AskText(HWND owner, const std::string& title, const std::string& prompt,
                                   const std::string& initial);

}  // namespace railkit::win32
