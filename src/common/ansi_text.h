// Conversion between the single-byte Windows-1252 text that documents and .env files hold and the
// UTF-8 text of the window and the terminal.
#pragma once

#include <string>
#include <string_view>

namespace railkit::common {

// Converts Windows-1252 bytes to UTF-8. The five codes that Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same number, as Windows does.
std::string AnsiToUtf8(std::string_view ansi);

// Converts UTF-8 to Windows-1252 bytes. A character without a Windows-1252 code, and every byte
// of a malformed UTF-8 sequence, becomes "?".
std::string Utf8ToAnsi(std::string_view utf8);

// Upper-cases the ASCII letters a-z; every other byte stays as it is.
std::string ToUpperAscii(std::string_view text);

// Lower-cases the ASCII letters A-Z; every other byte stays as it is.
std::string ToLowerAscii(std::string_view text);

// True when text ends with suffix, comparing ASCII letters without regard to case.
bool EndsWithNoCase(std::string_view text, std::string_view suffix);

// True when a and b are equal, comparing ASCII letters without regard to case.
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace railkit::common
