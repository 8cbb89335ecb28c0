#include "install/registry/wine_hive_value.h"

#include <cstdio>
#include <limits>

#include "common/unicode_text.h"

namespace railkit::install {
namespace {

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The caller must have checked c with IsHexDigit; any other character falls through to the last
// return and gives a meaningless number.
unsigned HexValue(char c) {
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
    return static_cast<unsigned>(c - 'A' + 10);
}

bool IsHiveStringType(std::uint32_t type) {
    return type == kHiveSz || type == kHiveExpandSz || type == kHiveMultiSz;
}

std::size_t SkipBlanks(std::string_view line, std::size_t pos) {
    while (pos < line.size() && IsHiveBlank(line[pos])) ++pos;
    return pos;
}

// A number in hex as C's strtoul reads it with base 16: blanks, a sign, "0x", then digits; a
// number too large for 64 bits gives the largest one. end is where the digits stop (pos when there
// are none).
std::uint64_t ReadHexNumber(std::string_view line, std::size_t pos, std::size_t* end = nullptr) {
    std::size_t p = SkipBlanks(line, pos);
    bool negative = false;
    if (p < line.size() && (line[p] == '+' || line[p] == '-')) negative = line[p++] == '-';
    // "0x" is skipped only when a hex digit follows, so "0xg" reads as 0 and stops at the "x".
    if (p + 2 < line.size() && line[p] == '0' && (line[p + 1] == 'x' || line[p + 1] == 'X') &&
        IsHexDigit(line[p + 2])) {
        p += 2;
    }
    const std::size_t first = p;
    std::uint64_t value = 0;
    bool overflow = false;
    while (p < line.size() && IsHexDigit(line[p])) {
        // Tested before the shift: once any of the top four bits is set, the next digit would push
        // it out. The loop still runs on, so that end lands after the whole number.
        if (value > (std::numeric_limits<std::uint64_t>::max() >> 4)) overflow = true;
        value = (value << 4) | HexValue(line[p++]);
    }
    if (p == first) {
        // Blanks or a sign without digits count as nothing read, so end goes back to where the
        // call began.
        if (end) *end = pos;
        return 0;
    }
    if (end) *end = p;
    if (overflow) return std::numeric_limits<std::uint64_t>::max();
    // The sign wraps as in unsigned arithmetic: "-1" gives all 64 bits set, which a dword then
    // cuts to 0xffffffff. An overflowing number ignores its sign.
    return negative ? (~value + 1) : value;
}

// Hex bytes "xx,xx,..." from pos as Wine reads them: each a hex number of at most 0xff, then
// blanks, one comma, blanks. pos ends where they stop. False on a number above 0xff.
bool ReadHexBytes(std::string_view line, std::size_t& pos, std::string& bytes) {
    // Stops without failing at the first character that is no hex digit, such as the "\" of a
    // continued line; the caller judges what stands there. The comma may be missing or trail the
    // last byte, so "01 02," gives two bytes.
    while (pos < line.size() && IsHexDigit(line[pos])) {
        std::size_t end = pos;
        const std::uint64_t value = ReadHexNumber(line, pos, &end);
        if (end == pos || value > 0xff) return false;
        bytes.push_back(static_cast<char>(value));
        pos = SkipBlanks(line, end);
        if (pos < line.size() && line[pos] == ',') ++pos;
        pos = SkipBlanks(line, pos);
    }
    return true;
}

// The type words Wine knows after "=", and the form their data is read in.
struct DataType {
    const char* Tag;
    std::uint32_t Type;  // kHiveNone for "hex(", whose type follows
    bool Text;           // a quoted text, else hex bytes (or a dword)
};
// No tag is the beginning of another, so the order does not affect which one matches. Text tags
// include the opening quote, which puts the data right after the tag; "str(" with another number
// matches nothing and makes the value malformed.
constexpr DataType kDataTypes[] = {
    {"\"", kHiveSz, true},
    {"str:\"", kHiveSz, true},
    {"str(2):\"", kHiveExpandSz, true},
    {"str(7):\"", kHiveMultiSz, true},
    {"hex:", kHiveBinary, false},
    {"dword:", kHiveDword, false},
    {"hex(", kHiveNone, false},
};

}  // namespace

// Drops one "\r" at most. The result is a view into the caller's line and must not outlive it or a
// change to it.
std::string_view WithoutCr(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// Unlike isspace, this does not depend on the locale and accepts every char, including negative
// ones.
bool IsHiveBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string Utf16LeBytes(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

// An odd last byte is dropped, so callers that must keep the data exact check the size themselves.
// The unsigned casts stop bytes above 0x7F from spreading their sign into the other half of the
// unit.
std::u16string FromUtf16LeBytes(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    }
    return text;
}

// Writes text so that UnescapeHiveText gives it back, apart from a final NUL. The two characters
// in quotes get a "\" as "\" itself does: key paths pass "[]", values pass the double quote twice.
std::string EscapeHiveText(std::u16string_view text, const char quotes[2]) {
    static constexpr char kEscapes[33] = ".......abtnvfr.............e....";
    std::string out;
    char buffer[16];
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool more = i + 1 < text.size();
        const char16_t next = more ? text[i + 1] : u'\0';
        if (c > 127) {
            // The reader takes up to four hex digits, so a following hex digit would be drawn in.
            // U+00E9 before "a" is written "\x00e9a"; the short form "\xe9a" would read as the
            // single unit 0x0E9A.
            const bool hexFollows = more && next < 128 && IsHexDigit(static_cast<char>(next));
            std::snprintf(buffer, sizeof buffer, hexFollows ? "\\x%04x" : "\\x%x",
                          static_cast<unsigned>(c));
            out += buffer;
        } else if (c < 32) {
            // Only a NUL in last place is left out, since ReadHiveValue adds one back. Data ending
            // in two NULs keeps the first as "\0".
            if (c == 0 && !more) continue;
            if (kEscapes[c] != '.') {
                out += '\\';
                out += kEscapes[c];
            } else {
                // The same care for octal, where the reader takes up to three digits: unit 1
                // before "2" is written "\0012", as "\12" would read back as a newline.
                const bool octalFollows = more && next >= u'0' && next <= u'7';
                std::snprintf(buffer, sizeof buffer, octalFollows ? "\\%03o" : "\\%o",
                              static_cast<unsigned>(c));
                out += buffer;
            }
        } else {
            const char ch = static_cast<char>(c);
            if (ch == '\\' || ch == quotes[0] || ch == quotes[1]) out += '\\';
            out += ch;
        }
    }
    return out;
}

// Reads from pos up to an unescaped end character and leaves pos just after it. Gives nothing when
// the line runs out first or stops right after a "\"; pos has moved by then, so it is of no use
// after a failure.
std::optional<std::u16string> UnescapeHiveText(std::string_view line, std::size_t& pos, char end) {
    std::u16string out;
    while (pos < line.size()) {
        const char c = line[pos];
        if (c == end) {
            ++pos;
            return out;
        }
        if (c == '\\') {
            if (++pos >= line.size()) return std::nullopt;
            const char e = line[pos];
            char16_t simple = 0;
            switch (e) {
                case 'a':
                    simple = u'\a';
                    break;
                case 'b':
                    simple = u'\b';
                    break;
                case 'e':
                    simple = char16_t{27};
                    break;
                case 'f':
                    simple = u'\f';
                    break;
                case 'n':
                    simple = u'\n';
                    break;
                case 'r':
                    simple = u'\r';
                    break;
                case 't':
                    simple = u'\t';
                    break;
                case 'v':
                    simple = u'\v';
                    break;
                default:
                    break;
            }
            if (simple != 0) {
                out += simple;
                ++pos;
            } else if (e == 'x') {
                std::size_t p = pos + 1;
                unsigned v = 0;
                int digits = 0;
                while (p < line.size() && digits < 4 && IsHexDigit(line[p])) {
                    v = v * 16 + HexValue(line[p++]);
                    ++digits;
                }
                // "\x" without digits stands for a plain "x". Four digits at most keep v within
                // one UTF-16 unit.
                out += digits == 0 ? u'x' : static_cast<char16_t>(v);
                pos = digits == 0 ? pos + 1 : p;
            } else if (e >= '0' && e <= '7') {
                unsigned v = 0;
                int digits = 0;
                while (pos < line.size() && digits < 3 && line[pos] >= '0' && line[pos] <= '7') {
                    v = v * 8 + static_cast<unsigned>(line[pos++] - '0');
                    ++digits;
                }
                out += static_cast<char16_t>(v);
            } else if (static_cast<unsigned char>(e) < 0x80) {
                // Any other ASCII character stands for itself, which is how an escaped quote,
                // bracket or "\" gets into the text without ending it.
                out += static_cast<char16_t>(e);
                ++pos;
            }
            // A "\" before a byte above 0x7F: the character that byte starts stands for itself.
            continue;
        }
        if (static_cast<unsigned char>(c) < 0x80) {
            out += static_cast<char16_t>(c);
            ++pos;
            continue;
        }
        // A raw byte above 0x7F starts a UTF-8 sequence; Wine drops bytes that are no UTF-8.
        const auto b = static_cast<unsigned char>(c);
        // The lead byte tells how many bytes follow. Bytes from 0x80 to 0xC1 cannot start a
        // character, so they get 0 and are dropped below.
        const std::size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 ? 1 : 0;
        if (extra && pos + extra < line.size()) {
            const std::u16string decoded = common::Utf8ToUtf16(line.substr(pos, extra + 1));
            // One character takes at most two UTF-16 units. Anything else is refused, and only the
            // first byte is skipped, so reading picks up again at the next one.
            if (decoded.size() <= 2 && decoded.find(u'\xFFFD') == std::u16string::npos) {
                out += decoded;
                pos += extra + 1;
                continue;
            }
        }
        ++pos;
    }
    return std::nullopt;
}

std::string FormatHiveValue(std::u16string_view name, const HiveValue& value) {
    std::string out;
    if (name.empty()) {
        out = "@=";
    } else {
        out = '"';
        out += EscapeHiveText(name, "\"\"");
        out += "\"=";
    }
    const std::u16string text = FromUtf16LeBytes(value.Data);
    if (IsHiveStringType(value.Type) && value.Data.size() >= 2 && value.Data.size() % 2 == 0 &&
        text.back() == u'\0') {
        if (value.Type != kHiveSz) {
            char prefix[24];
            std::snprintf(prefix, sizeof prefix, "str(%x):", static_cast<unsigned>(value.Type));
            out += prefix;
        }
        out += '"';
        out += EscapeHiveText(text, "\"\"");
        out += '"';
        return out;
    }
    if (value.Type == kHiveDword && value.Data.size() == 4) {
        std::uint32_t number = 0;
        for (int i = 3; i >= 0; --i)
            number =
                (number << 8) | static_cast<unsigned char>(value.Data[static_cast<std::size_t>(i)]);
        char data[24];
        std::snprintf(data, sizeof data, "dword:%08x", static_cast<unsigned>(number));
        out += data;
        return out;
    }
    char prefix[24];
    if (value.Type == kHiveBinary) {
        std::snprintf(prefix, sizeof prefix, "hex:");
    } else {
        std::snprintf(prefix, sizeof prefix, "hex(%x):", static_cast<unsigned>(value.Type));
    }
    out += prefix;
    // Wine counts the characters of the line (the name's quote included) and breaks after a
    // comma once the line passes 76 of them.
    std::size_t count = out.size();
    for (std::size_t i = 0; i < value.Data.size(); ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, "%02x", static_cast<unsigned char>(value.Data[i]));
        out += byte;
        count += 2;
        if (i + 1 < value.Data.size()) {
            out += ',';
            if (++count > 76) {
                out += "\\\n  ";
                count = 2;
            }
        }
    }
    return out;
}

// Reads the value starting at lines[index], which must exist. Nothing is returned when the name or
// the "=" cannot be read; after the "=" there is always a result, if need be an empty one marked
// malformed.
std::optional<HiveValueLine> ReadHiveValue(const std::vector<std::string>& lines,
                                           std::size_t index) {
    std::string_view line = WithoutCr(lines[index]);
    std::size_t pos = SkipBlanks(line, 0);
    HiveValueLine read;
    if (pos >= line.size()) return std::nullopt;
    if (line[pos] == '@') {
        ++pos;
    } else if (line[pos] == '"') {
        ++pos;
        auto name = UnescapeHiveText(line, pos, '"');
        if (!name) return std::nullopt;
        read.Name = std::move(*name);
    } else {
        return std::nullopt;
    }
    pos = SkipBlanks(line, pos);
    if (pos >= line.size() || line[pos] != '=') return std::nullopt;
    pos = SkipBlanks(line, pos + 1);

    // From here on Wine holds the value, even when its data turns out malformed.
    auto malformed = [&read]() -> std::optional<HiveValueLine> {
        // Drops the type and any bytes gathered so far, but keeps the name, LineCount and
        // WantsMore: the caller still has to know which lines the bad value used up.
        read.Value = HiveValue{};
        read.Malformed = true;
        return read;
    };
    const DataType* type = nullptr;
    for (const DataType& t : kDataTypes) {
        // pos is at most line.size() here, which compare needs in order not to throw; a line too
        // short for the tag just does not match.
        if (line.compare(pos, std::char_traits<char>::length(t.Tag), t.Tag) == 0) {
            type = &t;
            break;
        }
    }
    if (!type) return malformed();
    std::size_t data = pos + std::char_traits<char>::length(type->Tag);
    read.Value.Type = type->Type;
    if (type->Type == kHiveNone) {
        // "hex(t):": the type is the hex number after "(", read as strtoul reads it, and "):"
        // must follow it at once; the bytes start after them.
        std::size_t end = data;
        read.Value.Type = static_cast<std::uint32_t>(ReadHexNumber(line, data, &end));
        if (end + 1 >= line.size() || line[end] != ')' || line[end + 1] != ':') return malformed();
        data = end + 2;
    }
    if (type->Text) {
        auto text = UnescapeHiveText(line, data, '"');
        if (!text) return malformed();
        text->push_back(u'\0');
        read.Value.Data = Utf16LeBytes(*text);
        return read;
    }
    // Tests the tag as well as the type, because "hex(" can name the dword type too, and its data
    // is then a list of bytes.
    if (read.Value.Type == kHiveDword && type->Type == kHiveDword) {
        // Only the low 32 bits are kept, no digits give 0, and whatever follows the number is not
        // looked at.
        const auto number = static_cast<std::uint32_t>(ReadHexNumber(line, data));
        for (int i = 0; i < 4; ++i)
            read.Value.Data.push_back(static_cast<char>((number >> (8 * i)) & 0xFF));
        return read;
    }
    // Hex bytes, going on to the next line after a "\".
    std::size_t at = index;
    while (true) {
        if (!ReadHexBytes(line, data, read.Value.Data)) return malformed();
        data = SkipBlanks(line, data);
        // A line ending without "\" completes the value. This includes a blank line after a "\",
        // which then counts as the value's last line.
        if (data >= line.size()) return read;
        if (line[data] != '\\') return malformed();
        if (at + 1 >= lines.size()) {
            // The file ended where more data was due. WineHive checks this flag before adding
            // lines after the value, as they would be read as its data.
            read.WantsMore = true;
            return malformed();
        }
        line = WithoutCr(lines[++at]);
        ++read.LineCount;
        data = SkipBlanks(line, 0);
    }
}

}  // namespace railkit::install
