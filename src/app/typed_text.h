// Text the user types that goes into a document (the 3DS renamer's new name) is stored as its
// Windows-1252 bytes; a character that has none is refused with a message instead of being
// stored as "?".
#pragma once

#include <string>
#include <string_view>

#include "app/layout.h"

namespace railkit::app {

class Session;

// True when every character of the UTF-8 text has a Windows-1252 code (malformed UTF-8 has
// none).
bool HasAnsiForm(std::string_view utf8);

// The message that refuses typed (title "Error", exclamation icon, OK).
std::string NoAnsiFormMessage(std::string_view typed);

// When acting on control (pressing a button, Enter in a text box) would store typed text that
// has no Windows-1252 form: the message that refuses it; otherwise empty.
std::string RefusedTypedText(const Session& session, ControlRef control);

}  // namespace railkit::app
