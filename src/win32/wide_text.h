// UTF-8 inside the program, UTF-16 at every Win32 call: one conversion each way.
#pragma once

#include <string>
#include <string_view>

namespace railkit::win32 {

// The UTF-16 form of UTF-8 text; malformed sequences become U+FFFD.
std::wstring Widen(std::string_view utf8);

// The UTF-8 form of UTF-16 text; unpaired surrogates become U+FFFD.
std::string Narrow(std::wstring_view utf16);

}  // namespace railkit::win32
