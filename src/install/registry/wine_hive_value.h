// One value of a Wine registry file (user.reg, system.reg): how Wine escapes its name and text,
// how it writes the value's line, and how Wine itself reads such a line back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace railkit::install {

// Value types as Windows numbers them.
inline constexpr std::uint32_t kHiveNone = 0;
inline constexpr std::uint32_t kHiveSz = 1;
inline constexpr std::uint32_t kHiveExpandSz = 2;
inline constexpr std::uint32_t kHiveBinary = 3;
inline constexpr std::uint32_t kHiveDword = 4;
inline constexpr std::uint32_t kHiveMultiSz = 7;

// A value of a hive: its type and its data as Windows stores them (string types as UTF-16LE
// code units, with the terminating zero when there is one).
struct HiveValue {
    std::uint32_t Type = 0;
    std::string Data;
};

// The UTF-16LE bytes of text, and back (an odd last byte is dropped).
std::string Utf16LeBytes(std::u16string_view text);
std::u16string FromUtf16LeBytes(std::string_view bytes);

// Escapes text as Wine writes names and strings in its hives: "\" and the two characters of
// quotes are preceded by "\", control characters become C or octal escapes, characters above
// U+007F become "\x" escapes (four digits when a hex digit follows). A zero at the very end is
// left out.
std::string EscapeHiveText(std::u16string_view text, const char quotes[2]);

// Reads an escaped text from line, starting at pos, up to the first unescaped character end; pos
// ends just after end. Read as Wine reads it: "\a" "\b" "\e" "\f" "\n" "\r" "\t" "\v", "\x" with
// up to four hex digits, "\" with up to three octal digits, "\" before any other character
// stands for that character; raw bytes are UTF-8, and bytes that are no UTF-8 are dropped.
// Nothing when end never comes (also after a "\" at the very end).
std::optional<std::u16string> UnescapeHiveText(std::string_view line, std::size_t& pos, char end);

// The text of one value line (with continuation lines for long hex data), as Wine writes it.
std::string FormatHiveValue(std::u16string_view name, const HiveValue& value);

// What Wine makes of a value line ("@=..." or "\"name\"=...", after any blanks) and of the lines
// it goes on to read for it.
struct HiveValueLine {
    std::u16string Name;
    // The value Wine holds afterwards. When Wine finds the data malformed (an unclosed string, an
    // unknown type, a bad hex byte, a continuation that leads nowhere), it still holds the value,
    // empty and of type 0.
    HiveValue Value;
    bool Malformed = false;
    // The lines Wine reads for the value: one, or more where hex data goes on with a "\" at the
    // end of a line; Wine then reads the next line whatever it holds (even a key's header).
    std::size_t LineCount = 1;
    // The last line ends in "\" and no line follows: Wine would read the next line added.
    bool WantsMore = false;
};

// Reads the value that starts at lines[index] (lines as in the file, a final CR allowed). Nothing
// when Wine takes no value from that line: it does not start with "@" or a quoted name, the name
// is not closed, or no "=" follows the name.
std::optional<HiveValueLine> ReadHiveValue(const std::vector<std::string>& lines,
                                           std::size_t index);

// The line without a final CR.
std::string_view WithoutCr(std::string_view line);

// True for the blanks Wine skips (space, tab, CR, LF, VT, FF).
bool IsHiveBlank(char c);

}  // namespace railkit::install
