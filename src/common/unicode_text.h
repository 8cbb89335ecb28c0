// UTF-8 and UTF-16 text, and the one rule by which this program compares names without regard to
// letter case (registry keys and values, file and folder names).
#pragma once

#include <string>
#include <string_view>

namespace railkit::common {

// UTF-8 to UTF-16 code units. Each byte of a malformed sequence (a stray continuation byte, an
// overlong form, a surrogate, a code point above U+10FFFF, a cut-off sequence) becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);

// UTF-16 code units to UTF-8. A lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

// The case rule: a UTF-16 code unit upper-cased by Windows' own table, the one behind
// RtlUpcaseUnicodeChar, by which Windows and Wine compare registry names and file names (taken
// from Wine 8). It maps one unit to one unit: "a" -> "A", "e acute" -> "E acute", "y diaeresis"
// (U+00FF) -> U+0178, Cyrillic, Greek, Armenian, Georgian, full-width and circled letters to
// their capitals. It leaves "sharp s", "micro sign", "dotless i", "final sigma" and the title-case
// digraphs as they are, and never changes the length of a text. Units outside letters (and
// surrogates) stay as they are.
char16_t FoldCase(char16_t unit);

// Compares two texts unit by unit after FoldCase: negative, zero or positive.
int CompareNoCase(std::u16string_view a, std::u16string_view b);

// True when the two texts are equal after FoldCase.
bool EqualsNoCaseUtf16(std::u16string_view a, std::u16string_view b);

// True when two UTF-8 texts are equal after FoldCase of their UTF-16 units.
bool EqualsNoCaseUtf8(std::string_view a, std::string_view b);

}  // namespace railkit::common
