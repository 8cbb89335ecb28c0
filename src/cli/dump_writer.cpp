#include "cli/dump_writer.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace railkit::cli {

std::string_view JsonFloat(float value, char (&buffer)[64]) {
    if (!std::isfinite(value)) return "null";
    // The JSON library's own shortest-digits routine, so that the text is the one its
    // serializer wrote for the same float.
    char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, static_cast<std::size_t>(end - buffer)};
}

std::string_view FlatFloat(float value, char (&buffer)[64]) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, static_cast<std::size_t>(end - buffer)};
}

void AppendJsonString(std::string_view utf8, std::string& out) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t plain = 0;  // start of the run of characters copied as they are
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(utf8.substr(plain, i - plain));
        plain = i + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
        }
    }
    out.append(utf8.substr(plain));
    out += '"';
}

void JsonDumpWriter::Int(std::int64_t value) {
    BeforeValue();
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out_.Add(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void FlatDumpWriter::Int(std::int64_t value) {
    BeforeValue();
    char digits[24];
    Line(IntText(value, digits));
}

std::string_view FlatDumpWriter::IntText(std::int64_t value, char (&digits)[24]) {
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    return {digits, static_cast<std::size_t>(end - digits)};
}

}  // namespace railkit::cli
