/*
 * Holds what the backends share: the checks and conversions around the raw hooks QueryValue,
 * SetValue, DeleteKey and Variable. Both reading calls meet in Read, which queries the backend,
 * checks size and type, and expands variables if asked. Writing goes the other way: EncodeRegData
 * turns the data into bytes before the backend is called. Results leave through Failed and
 * Succeeded, which fill the optional error and give the bool to return.
 */
#include "install/registry/registry.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "common/unicode_text.h"

namespace railkit::install {
namespace {

bool Failed(const RegError& e, RegError* error) {
    if (error) *error = e;
    return false;
}

// Clears an error left from an earlier call, so that the caller can reuse one RegError.
bool Succeeded(RegError* error) {
    if (error) *error = {};
    return true;
}

// A text as a 32-bit signed number: a decimal number with optional blanks around it, rounded
// half to even.
bool TextToLong(const std::string& text, std::int32_t& out) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // otherwise refuse a good number.
    errno = 0;
    const double v = std::strtod(begin, &end);
    if (end == begin || errno == ERANGE) return false;
    while (*end == ' ' || *end == '\t') ++end;
    // Anything left after the blanks refuses the text, as in "12 px". The isfinite test is for
    // "inf" and "nan", which strtod accepts as numbers.
    if (*end != '\0' || !std::isfinite(v)) return false;
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4. The range is tested after
    // rounding: 2147483647.4 becomes 2147483647 and passes, while 2147483647.5 becomes 2147483648
    // and is refused. Without that test the cast below would be undefined for large values.
    const double r = std::nearbyint(v);
    if (r < std::numeric_limits<std::int32_t>::min() ||
        r > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    out = static_cast<std::int32_t>(r);
    return true;
}

}  // namespace

std::string RootName(std::uint32_t root) {
    if (root == kHkeyClassesRoot) return "HKEY_CLASSES_ROOT";
    if (root == kHkeyCurrentUser) return "HKEY_CURRENT_USER";
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(root));
    return text;
}

bool EncodeRegData(std::int32_t valueType, const RegData& value, std::string& bytes) {
    if (valueType == kRegSz || valueType == kRegBinary) {
        // For both types a number is written as its decimal digits, so 5 as kRegBinary becomes the
        // one byte of the character "5", not a binary integer.
        if (const auto* text = std::get_if<std::string>(&value)) {
            bytes = *text;
        } else {
            bytes = std::to_string(std::get<std::int64_t>(value));
        }
        // The zero belongs to the stored data, so an empty text is written as one byte. Read takes
        // one zero off again.
        if (valueType == kRegSz) bytes.push_back('\0');
        return true;
    }
    if (valueType == kRegDword) {
        std::int32_t number = 0;
        if (const auto* text = std::get_if<std::string>(&value)) {
            if (!TextToLong(*text, number)) return false;
        } else {
            const std::int64_t n = std::get<std::int64_t>(value);
            // Compared while still 64 bits wide; after the cast a number too large could no longer
            // be told from a valid one.
            if (n < std::numeric_limits<std::int32_t>::min() ||
                n > std::numeric_limits<std::int32_t>::max()) {
                return false;
            }
            number = static_cast<std::int32_t>(n);
        }
        // Unsigned, so that the shifts are well defined for negative numbers too. The lowest byte
        // goes first whatever the host's byte order: 258 gives 02 01 00 00 and -1 gives four FF
        // bytes.
        const auto u = static_cast<std::uint32_t>(number);
        bytes.assign({static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                      static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)});
        return true;
    }
    bytes.clear();
    return true;
}

bool ExpandVariables(const std::string& text,
                     const std::function<std::optional<std::string>(const std::string&)>& variable,
                     std::string& expanded, std::string& unknown) {
    expanded.clear();
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('%', at);
        // Percent signs are taken in pairs from the left. With A set to C:\a, the text %A%\x%
        // gives C:\a\x%: the last sign has no partner, so the rest is copied as it stands.
        const std::size_t close = open == std::string::npos ? open : text.find('%', open + 1);
        if (close == std::string::npos) {
            expanded.append(text, at, std::string::npos);
            break;
        }
        expanded.append(text, at, open - at);
        const std::string name = text.substr(open + 1, close - open - 1);
        if (name.empty()) {  // "%%" names no variable
            expanded += "%%";
            at = close + 1;
            continue;
        }
        const std::optional<std::string> value = variable(name);
        if (!value) {
            // expanded holds only the part before this name now, so a caller must not use it after
            // a false result.
            unknown = name;
            return false;
        }
        // The value is appended and the scan goes on behind the closing sign in text, so percent
        // signs inside a value are not expanded again.
        expanded += *value;
        at = close + 1;
    }
    return true;
}

std::optional<std::string> Registry::Variable(const std::string&) { return std::nullopt; }

bool Registry::RegReadValue(std::uint32_t root, const std::string& keyPath,
                            const std::string& valueName, std::string& result, RegError* error) {
    return Read(root, keyPath, valueName, false, result, error);
}

bool Registry::RegReadPath(std::uint32_t root, const std::string& keyPath,
                           const std::string& valueName, std::string& result, RegError* error) {
    return Read(root, keyPath, valueName, true, result, error);
}

// The steps run in a fixed order: backend failure, size, type, expansion. result is assigned only
// after the last of them, which is what keeps it unchanged on failure.
bool Registry::Read(std::uint32_t root, const std::string& keyPath, const std::string& valueName,
                    bool expand, std::string& result, RegError* error) {
    Query query;
    const RegError e = QueryValue(root, keyPath, valueName, query);
    if (e.Kind != RegFailure::None) return Failed(e, error);
    // The text types REG_SZ, REG_EXPAND_SZ and REG_MULTI_SZ. Their data arrives as UTF-8, so it is
    // converted back to count UTF-16 units: 1,000 letters é and the zero are 2,001 bytes but 1,001
    // units, and pass the limit.
    const bool isText = query.Type == 1 || query.Type == 2 || query.Type == 7;
    const std::size_t size = isText ? common::Utf8ToUtf16(query.Data).size() : query.Data.size();
    if (size > kRegReadLimit) {
        return Failed(RegError::Fail(RegFailure::TooLarge, "The value \"" + valueName + "\" of " +
                                                               RootName(root) + "\\" + keyPath +
                                                               " is longer than 1024 characters."),
                      error);
    }
    const bool expandable = expand && query.Type == 2;  // REG_EXPAND_SZ
    if (query.Type != static_cast<std::uint32_t>(kRegSz) && !expandable) {
        return Failed(
            RegError::Fail(RegFailure::WrongType,
                           "The value \"" + valueName + "\" of " + RootName(root) + "\\" + keyPath +
                               (expand ? " is not a text (REG_SZ or REG_EXPAND_SZ)."
                                       : " is not a text (REG_SZ).")),
            error);
    }
    std::string text = std::move(query.Data);
    // Takes off one zero at most; data ending in two zeros keeps the first of them.
    if (!text.empty() && text.back() == '\0') text.pop_back();
    if (expandable) {
        // Only the text up to a zero counts, as for Windows; the caller looks at the rest.
        const std::size_t zero = text.find('\0');
        // The tail starts with the zero itself and is put back after the expansion, so a %NAME%
        // behind the zero is neither looked up nor able to fail the read.
        std::string tail = zero == std::string::npos ? std::string() : text.substr(zero);
        if (zero != std::string::npos) text.resize(zero);
        std::string expanded, unknown;
        if (!ExpandVariables(
                text, [this](const std::string& name) { return Variable(name); }, expanded,
                unknown)) {
            return Failed(
                RegError::Fail(RegFailure::BadData,
                               "The value \"" + valueName + "\" of " + RootName(root) + "\\" +
                                   keyPath + " (\"" + text + "\") names the variable %" + unknown +
                                   "%, which has no value (" + Describe() + ")."),
                error);
        }
        text = expanded + tail;
    }
    result = std::move(text);
    return Succeeded(error);
}

bool Registry::RegWriteValue(std::uint32_t root, const std::string& keyPath, std::int32_t valueType,
                             const std::string& valueName, RegData& value, RegError* error) {
    std::string bytes;
    const bool known = valueType == kRegSz || valueType == kRegBinary || valueType == kRegDword;
    // Encoding comes before SetValue, so a text that is no 32-bit number fails without creating
    // the key.
    if (known && !EncodeRegData(valueType, value, bytes)) {
        value = std::string();
        return Failed(RegError::Fail(RegFailure::BadData, "The value \"" + valueName + "\" for " +
                                                              RootName(root) + "\\" + keyPath +
                                                              " is not a 32-bit number."),
                      error);
    }
    bool existed = false;
    // Type 0 asks the backend to open or create the key and store nothing.
    const std::uint32_t type = known ? static_cast<std::uint32_t>(valueType) : 0u;
    RegError e = SetValue(root, keyPath, valueName, type, bytes, existed);
    // For an unknown type the backend has succeeded even if it had to create the key. That case is
    // turned into a failure here, so the new key exists although the call returns false; a second
    // call finds the key and returns true.
    if (e.Kind == RegFailure::None && !known && !existed) {
        e = RegError::Fail(RegFailure::NotFound, "The key " + RootName(root) + "\\" + keyPath +
                                                     " did not exist, and the value type " +
                                                     std::to_string(valueType) +
                                                     " is not written.");
    }
    if (e.Kind != RegFailure::None) {
        // Assigning a string also switches the variant to text, so a caller that passed a number
        // must not read it back as one after a failure.
        value = std::string();
        return Failed(e, error);
    }
    return Succeeded(error);
}

bool Registry::RegRemoveKey(std::uint32_t root, const std::string& keyPath, RegError* error) {
    const RegError e = DeleteKey(root, keyPath);
    if (e.Kind != RegFailure::None) return Failed(e, error);
    return Succeeded(error);
}

}  // namespace railkit::install
