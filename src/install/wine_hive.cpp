#include "install/wine_hive.h"

#include <algorithm>
#include <cstdio>

namespace railkit::install {
namespace {

constexpr const char* kHiveSignature = "WINE REGISTRY Version 2";
constexpr std::uint32_t kTypeSz = 1;
constexpr std::uint32_t kTypeExpandSz = 2;
constexpr std::uint32_t kTypeBinary = 3;
constexpr std::uint32_t kTypeDword = 4;
constexpr std::uint32_t kTypeMultiSz = 7;
// Seconds from 1601-01-01 to 1970-01-01, the two epochs of the key stamps.
constexpr std::int64_t kEpochDifference = 11644473600;

std::string StripCr(const std::string& line) {
    if (!line.empty() && line.back() == '\r') return line.substr(0, line.size() - 1);
    return line;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// Upper-cases a code unit the way key and value names are compared: ASCII and Latin-1 letters.
char16_t FoldUnit(char16_t c) {
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 32);
    if (c == 0xFF) return 0x178;
    return c;
}

int CompareFolded(const std::u16string& a, const std::u16string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t x = FoldUnit(a[i]);
        const char16_t y = FoldUnit(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool EqualFolded(const std::u16string& a, const std::u16string& b) {
    return CompareFolded(a, b) == 0;
}

// Compares key paths part by part; a parent sorts before its children, as Wine saves them.
int ComparePaths(const std::vector<std::u16string>& a, const std::vector<std::u16string>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int c = CompareFolded(a[i], b[i]);
        if (c != 0) return c;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool StartsWithPath(const std::vector<std::u16string>& path,
                    const std::vector<std::u16string>& prefix) {
    if (path.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (!EqualFolded(path[i], prefix[i])) return false;
    }
    return true;
}

std::string Utf16ToBytes(const std::u16string& text) {
    std::string bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

std::u16string BytesToUtf16(const std::string& bytes) {
    std::u16string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    }
    return text;
}

bool IsStringType(std::uint32_t type) {
    return type == kTypeSz || type == kTypeExpandSz || type == kTypeMultiSz;
}

// The name of a value line ("@" or a quoted name); pos ends after the "=". Nothing when the
// line is no value line.
std::optional<std::u16string> ValueLineName(const std::string& line, std::size_t& pos) {
    if (line.empty()) return std::nullopt;
    std::u16string name;
    if (line[0] == '@') {
        pos = 1;
    } else if (line[0] == '"') {
        pos = 1;
        auto parsed = UnescapeHiveText(line, pos, '"');
        if (!parsed) return std::nullopt;
        name = std::move(*parsed);
    } else {
        return std::nullopt;
    }
    if (pos >= line.size() || line[pos] != '=') return std::nullopt;
    ++pos;
    return name;
}

// Hex bytes "xx,xx,..." that may go on over continuation lines, starting at lines[first] from
// pos. False on a malformed byte.
bool ParseHexBytes(const std::vector<std::string>& lines, std::size_t first, std::size_t pos,
                   std::string& bytes) {
    std::size_t index = first;
    std::string line = StripCr(lines[index]);
    while (true) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t' || line[pos] == ','))
            ++pos;
        if (pos >= line.size()) return true;
        if (line[pos] == '\\') {
            if (++index >= lines.size()) return true;
            line = StripCr(lines[index]);
            pos = 0;
            continue;
        }
        if (pos + 1 >= line.size() || !IsHexDigit(line[pos]) || !IsHexDigit(line[pos + 1])) {
            return false;
        }
        bytes.push_back(static_cast<char>(HexValue(line[pos]) * 16 + HexValue(line[pos + 1])));
        pos += 2;
    }
}

// The data of a value line after its "=".
std::optional<HiveValue> ParseValueData(const std::vector<std::string>& lines, std::size_t index,
                                        std::size_t pos) {
    const std::string line = StripCr(lines[index]);
    HiveValue value;
    auto startsAt = [&](const char* word) {
        return line.compare(pos, std::char_traits<char>::length(word), word) == 0;
    };
    if (pos < line.size() && line[pos] == '"') {
        value.Type = kTypeSz;
    } else if (startsAt("str(")) {
        std::size_t p = pos + 4;
        std::uint32_t type = 0;
        while (p < line.size() && IsHexDigit(line[p]))
            type = type * 16 + static_cast<std::uint32_t>(HexValue(line[p++]));
        if (line.compare(p, 3, "):\"") != 0) return std::nullopt;
        value.Type = type;
        pos = p + 2;
    } else if (startsAt("dword:")) {
        std::uint32_t number = 0;
        std::size_t p = pos + 6;
        int digits = 0;
        while (p < line.size() && IsHexDigit(line[p]) && digits < 8) {
            number = number * 16 + static_cast<std::uint32_t>(HexValue(line[p++]));
            ++digits;
        }
        if (digits == 0) return std::nullopt;
        value.Type = kTypeDword;
        for (int i = 0; i < 4; ++i)
            value.Data.push_back(static_cast<char>((number >> (8 * i)) & 0xFF));
        return value;
    } else if (startsAt("hex")) {
        std::size_t p = pos + 3;
        value.Type = kTypeBinary;
        if (p < line.size() && line[p] == '(') {
            std::uint32_t type = 0;
            ++p;
            while (p < line.size() && IsHexDigit(line[p]))
                type = type * 16 + static_cast<std::uint32_t>(HexValue(line[p++]));
            if (p >= line.size() || line[p] != ')') return std::nullopt;
            value.Type = type;
            ++p;
        }
        if (p >= line.size() || line[p] != ':') return std::nullopt;
        if (!ParseHexBytes(lines, index, p + 1, value.Data)) return std::nullopt;
        return value;
    } else {
        return std::nullopt;
    }
    ++pos;  // the opening quote
    auto text = UnescapeHiveText(line, pos, '"');
    if (!text) return std::nullopt;
    text->push_back(u'\0');
    value.Data = Utf16ToBytes(*text);
    return value;
}

// The number of lines a value takes: one, plus the continuation lines of long hex data.
std::size_t ValueLineCount(const std::vector<std::string>& lines, std::size_t index,
                           std::size_t end) {
    std::size_t count = 1;
    while (index + count - 1 < end) {
        const std::string line = StripCr(lines[index + count - 1]);
        if (line.empty() || line.back() != '\\' || index + count >= end) break;
        ++count;
    }
    return count;
}

std::string StampLine(std::int64_t unixTime) {
    const auto ticks = static_cast<std::uint64_t>(unixTime + kEpochDifference) * 10000000ull;
    char text[40];
    std::snprintf(text, sizeof text, "#time=%x%08x", static_cast<unsigned>(ticks >> 32),
                  static_cast<unsigned>(ticks & 0xFFFFFFFFu));
    return text;
}

std::string EscapePath(const std::vector<std::u16string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += "\\\\";
        out += EscapeHiveText(parts[i], "[]");
    }
    return out;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find('\n', start);
        if (at == std::string::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace

std::u16string Utf8ToUtf16(const std::string& utf8) {
    std::u16string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        std::uint32_t cp = 0xFFFD;
        std::size_t length = 1;
        if (b < 0x80) {
            cp = b;
        } else {
            const int extra = b >= 0xF0 && b < 0xF5   ? 3
                              : b >= 0xE0             ? 2
                              : b >= 0xC2 && b < 0xE0 ? 1
                                                      : 0;
            if (extra > 0 && b < 0xF5 && i + static_cast<std::size_t>(extra) < utf8.size()) {
                std::uint32_t v = b & (0x3F >> extra);
                bool ok = true;
                for (int k = 1; k <= extra; ++k) {
                    const auto c =
                        static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
                    if ((c & 0xC0) != 0x80) {
                        ok = false;
                        break;
                    }
                    v = (v << 6) | (c & 0x3F);
                }
                const std::uint32_t minimum = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
                if (ok && v >= minimum && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
                    cp = v;
                    length = static_cast<std::size_t>(extra) + 1;
                }
            }
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += length;
    }
    return out;
}

std::string Utf16ToUtf8(const std::u16string& utf16) {
    std::string out;
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        std::uint32_t cp = utf16[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::string EscapeHiveText(const std::u16string& text, const char quotes[2]) {
    static constexpr char kEscapes[33] = ".......abtnvfr.............e....";
    std::string out;
    char buffer[16];
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool more = i + 1 < text.size();
        const char16_t next = more ? text[i + 1] : u'\0';
        if (c > 127) {
            const bool hexFollows = more && next < 128 && IsHexDigit(static_cast<char>(next));
            std::snprintf(buffer, sizeof buffer, hexFollows ? "\\x%04x" : "\\x%x",
                          static_cast<unsigned>(c));
            out += buffer;
        } else if (c < 32) {
            if (c == 0 && !more) continue;
            if (kEscapes[c] != '.') {
                out += '\\';
                out += kEscapes[c];
            } else {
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

std::optional<std::u16string> UnescapeHiveText(const std::string& line, std::size_t& pos,
                                               char end) {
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
            switch (e) {
                case 'a':
                    out += u'\a';
                    ++pos;
                    break;
                case 'b':
                    out += u'\b';
                    ++pos;
                    break;
                case 'e':
                    out += char16_t{27};
                    ++pos;
                    break;
                case 'f':
                    out += u'\f';
                    ++pos;
                    break;
                case 'n':
                    out += u'\n';
                    ++pos;
                    break;
                case 'r':
                    out += u'\r';
                    ++pos;
                    break;
                case 't':
                    out += u'\t';
                    ++pos;
                    break;
                case 'v':
                    out += u'\v';
                    ++pos;
                    break;
                case 'x': {
                    std::size_t p = pos + 1;
                    unsigned v = 0;
                    int digits = 0;
                    while (p < line.size() && digits < 4 && IsHexDigit(line[p])) {
                        v = v * 16 + static_cast<unsigned>(HexValue(line[p++]));
                        ++digits;
                    }
                    if (digits == 0) {
                        out += u'x';
                        ++pos;
                    } else {
                        out += static_cast<char16_t>(v);
                        pos = p;
                    }
                    break;
                }
                default:
                    if (e >= '0' && e <= '7') {
                        unsigned v = 0;
                        int digits = 0;
                        while (pos < line.size() && digits < 3 && line[pos] >= '0' &&
                               line[pos] <= '7') {
                            v = v * 8 + static_cast<unsigned>(line[pos++] - '0');
                            ++digits;
                        }
                        out += static_cast<char16_t>(v);
                    } else {
                        // Any other escaped character stands for itself; bytes above 0x7F are
                        // taken up as UTF-8 below.
                        if (static_cast<unsigned char>(e) < 0x80) {
                            out += static_cast<char16_t>(e);
                            ++pos;
                        }
                    }
                    break;
            }
            continue;
        }
        if (static_cast<unsigned char>(c) < 0x80) {
            out += static_cast<char16_t>(c);
            ++pos;
            continue;
        }
        // A raw byte above 0x7F: a UTF-8 sequence, else the Latin-1 character of that byte.
        std::size_t length = 1;
        const auto b = static_cast<unsigned char>(c);
        const std::size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 ? 1 : 0;
        if (extra && pos + extra < line.size()) {
            const std::u16string decoded = Utf8ToUtf16(line.substr(pos, extra + 1));
            if (decoded.size() <= 2 && decoded.find(u'\xFFFD') == std::u16string::npos) {
                out += decoded;
                pos += extra + 1;
                continue;
            }
        }
        out += static_cast<char16_t>(b);
        pos += length;
    }
    return std::nullopt;
}

std::string FormatHiveValue(const std::u16string& name, const HiveValue& value) {
    std::string out;
    if (name.empty()) {
        out = "@=";
    } else {
        out = '"';
        out += EscapeHiveText(name, "\"\"");
        out += "\"=";
    }
    const std::u16string text = BytesToUtf16(value.Data);
    if (IsStringType(value.Type) && value.Data.size() >= 2 && value.Data.size() % 2 == 0 &&
        text.back() == u'\0') {
        if (value.Type != kTypeSz) {
            char prefix[24];
            std::snprintf(prefix, sizeof prefix, "str(%x):", static_cast<unsigned>(value.Type));
            out += prefix;
        }
        out += "\"" + EscapeHiveText(text, "\"\"") + "\"";
        return out;
    }
    if (value.Type == kTypeDword && value.Data.size() == 4) {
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
    if (value.Type == kTypeBinary) {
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

bool WineHive::Parse(const std::string& text, std::string* error) {
    Changed();
    lines_ = SplitLines(text);
    finalNewline_ = !lines_.empty() && lines_.back().empty() && !text.empty();
    if (finalNewline_) lines_.pop_back();
    if (lines_.empty() || StripCr(lines_[0]) != kHiveSignature) {
        if (error) *error = "it does not start with \"" + std::string(kHiveSignature) + "\"";
        lines_.clear();
        return false;
    }
    return true;
}

std::string WineHive::Text() const {
    std::string out;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i) out += '\n';
        out += lines_[i];
    }
    if (finalNewline_) out += '\n';
    return out;
}

std::vector<std::u16string> WineHive::SplitPath(const std::string& path) const {
    std::vector<std::u16string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t at = path.find('\\', start);
        if (at == std::string::npos) at = path.size();
        if (at > start) parts.push_back(Utf8ToUtf16(path.substr(start, at - start)));
        start = at + 1;
    }
    return parts;
}

std::optional<std::vector<std::u16string>> WineHive::SectionPath(std::size_t line) const {
    const std::string& text = lines_[line];
    if (text.empty() || text[0] != '[') return std::nullopt;
    std::size_t pos = 1;
    auto joined = UnescapeHiveText(text, pos, ']');
    if (!joined) return std::nullopt;
    std::vector<std::u16string> parts;
    std::u16string part;
    for (char16_t c : *joined) {
        if (c == u'\\') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

const std::vector<WineHive::Section>& WineHive::Sections() const {
    if (indexed_) return index_;
    index_.clear();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].empty() || lines_[i][0] != '[') continue;
        auto path = SectionPath(i);
        if (!path) continue;
        if (!index_.empty()) index_.back().End = i;
        index_.push_back({i, lines_.size(), std::move(*path)});
    }
    indexed_ = true;
    return index_;
}

std::optional<WineHive::Section> WineHive::FindSection(const std::string& path) const {
    const auto parts = SplitPath(path);
    for (const Section& s : Sections()) {
        if (ComparePaths(s.Path, parts) == 0) return s;
    }
    return std::nullopt;
}

bool WineHive::HasKey(const std::string& path) const {
    const auto parts = SplitPath(path);
    if (parts.empty()) return true;
    for (const Section& s : Sections()) {
        if (StartsWithPath(s.Path, parts)) return true;
    }
    return false;
}

bool WineHive::HasSubkeys(const std::string& path) const {
    const auto parts = SplitPath(path);
    for (const Section& s : Sections()) {
        if (s.Path.size() > parts.size() && StartsWithPath(s.Path, parts)) return true;
    }
    return false;
}

std::optional<HiveValue> WineHive::FindValue(const std::string& path,
                                             const std::string& name) const {
    const auto section = FindSection(path);
    if (!section) return std::nullopt;
    const std::u16string wanted = Utf8ToUtf16(name);
    for (std::size_t i = section->Header + 1; i < section->End; ++i) {
        std::size_t pos = 0;
        const std::string line = StripCr(lines_[i]);
        auto valueName = ValueLineName(line, pos);
        if (!valueName || !EqualFolded(*valueName, wanted)) continue;
        auto value = ParseValueData(lines_, i, pos);
        if (!value) return HiveValue{};  // present, but of a form this program does not read
        return value;
    }
    return std::nullopt;
}

void WineHive::Stamp(std::size_t header, std::int64_t unixTime) {
    std::string& line = lines_[header];
    std::size_t pos = 1;
    UnescapeHiveText(line, pos, ']');
    line = line.substr(0, pos) + " " + std::to_string(unixTime);
    if (header + 1 < lines_.size() && lines_[header + 1].rfind("#time=", 0) == 0) {
        lines_[header + 1] = StampLine(unixTime);
    } else {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(header + 1),
                      StampLine(unixTime));
    }
    Changed();
}

std::size_t WineHive::InsertSection(const std::string& path, std::int64_t unixTime) {
    const auto parts = SplitPath(path);
    std::string header(1, '[');
    header += EscapePath(parts);
    header += "] ";
    header += std::to_string(unixTime);
    for (const Section& s : Sections()) {
        if (ComparePaths(s.Path, parts) > 0) {
            const auto at = lines_.begin() + static_cast<std::ptrdiff_t>(s.Header);
            const std::size_t line = s.Header;
            lines_.insert(at, {header, StampLine(unixTime), ""});
            Changed();
            return line;
        }
    }
    if (!lines_.back().empty()) lines_.push_back("");
    lines_.push_back(header);
    lines_.push_back(StampLine(unixTime));
    finalNewline_ = true;
    Changed();
    return lines_.size() - 2;
}

void WineHive::SetValue(const std::string& path, const std::string& name, const HiveValue& value,
                        std::int64_t unixTime) {
    std::optional<Section> section = FindSection(path);
    if (!section) {
        InsertSection(path, unixTime);
        section = FindSection(path);
    }
    const std::u16string wanted = Utf8ToUtf16(name);
    const std::vector<std::string> formatted = SplitLines(FormatHiveValue(wanted, value));
    std::size_t lastContent = section->Header;
    for (std::size_t i = section->Header + 1; i < section->End; ++i) {
        const std::string line = StripCr(lines_[i]);
        if (!line.empty()) lastContent = i;
        std::size_t pos = 0;
        auto valueName = ValueLineName(line, pos);
        if (!valueName || !EqualFolded(*valueName, wanted)) continue;
        // The value keeps the spelling of its name, as Windows keeps it.
        const std::vector<std::string> replaced = SplitLines(FormatHiveValue(*valueName, value));
        const std::size_t count = ValueLineCount(lines_, i, section->End);
        const auto first = lines_.begin() + static_cast<std::ptrdiff_t>(i);
        lines_.erase(first, first + static_cast<std::ptrdiff_t>(count));
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(i), replaced.begin(),
                      replaced.end());
        Changed();
        Stamp(section->Header, unixTime);
        return;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(lastContent + 1), formatted.begin(),
                  formatted.end());
    Changed();
    Stamp(section->Header, unixTime);
}

void WineHive::CreateKey(const std::string& path, std::int64_t unixTime) {
    if (!HasKey(path)) InsertSection(path, unixTime);
}

void WineHive::RemoveKey(const std::string& path, std::int64_t unixTime) {
    const auto section = FindSection(path);
    if (!section) return;
    std::size_t first = section->Header;
    if (section->End == lines_.size()) {
        while (first > 1 && StripCr(lines_[first - 1]).empty()) --first;
    }
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(first),
                 lines_.begin() + static_cast<std::ptrdiff_t>(section->End));
    Changed();
    const std::size_t cut = path.rfind('\\');
    if (cut != std::string::npos && cut > 0) {
        const std::string parent = path.substr(0, cut);
        if (!HasKey(parent)) InsertSection(parent, unixTime);
    }
}

}  // namespace railkit::install
