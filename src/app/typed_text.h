// Text the user types that goes into a document (the 3DS renamer's new name) is stored as its
// Windows-1252 bytes; a character that has none is refused with a message instead of being
// stored as "?".
#pragma once

#include <string>
#include <string_view>

namespace railkit::app {

// True when every character of the UTF-8 text has a Windows-1252 code (malformed UTF-8 has
// none).
bool HasAnsiForm(std::string_view utf8);

// The message that refuses typed (title "Error", exclamation icon, OK).
std::string NoAnsiFormMessage(std::string_view typed);

}  // namespace railkit::app
