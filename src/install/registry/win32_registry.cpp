/*
 * Carries out the registry hooks with the wide Win32 API. Names and text data are converted from
 * UTF-8 just before a call and back just after it, while data of other types passes through as
 * bytes. Each method opens the key it needs and closes it before returning, so no handle is kept
 * between calls. Windows error codes become a RegError through Failure, which picks the kind and
 * adds the system's own message.
 */
#include "install/registry/win32_registry.h"

#ifdef _WIN32

#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

#include <cstring>

#include "common/unicode_text.h"

namespace railkit::install {
namespace {

HKEY RootKey(std::uint32_t root) { return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(root)); }

// UTF-8 text as the wide API takes it, converted at the call.
std::wstring Wide(const std::string& utf8) {
    // Copies unit by unit, which fits because wchar_t has 16 bits on Windows. Zeros inside the
    // text are kept, as SetValue needs for the terminating one.
    const std::u16string text = common::Utf8ToUtf16(utf8);
    return std::wstring(text.begin(), text.end());
}

std::string FromWide(const wchar_t* text, std::size_t length) {
    return common::Utf16ToUtf8(std::u16string(text, text + length));
}

bool IsStringType(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

std::string WindowsMessage(LONG code) {
    wchar_t text[512] = {};
    // Some system messages contain placeholders such as %1; IGNORE_INSERTS leaves them in place,
    // since there are no arguments to fill them. If no message is found, n is 0 and only the error
    // number is reported.
    const DWORD n =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                       static_cast<DWORD>(code), 0, text, sizeof text / sizeof text[0], nullptr);
    std::string message = FromWide(text, n);
    // System messages end with a line break, which would split the sentence before the number is
    // added.
    while (!message.empty() &&
           (message.back() == '\n' || message.back() == '\r' || message.back() == ' ')) {
        message.pop_back();
    }
    return message + " (Windows error " + std::to_string(code) + ")";
}

RegError Failure(LONG code, const std::string& what) {
    // Codes not listed below stay System. ERROR_MORE_DATA is what a query returns when the value
    // does not fit the buffer, so it counts as TooLarge.
    RegFailure kind = RegFailure::System;
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) kind = RegFailure::NotFound;
    if (code == ERROR_MORE_DATA) kind = RegFailure::TooLarge;
    if (code == ERROR_ACCESS_DENIED) kind = RegFailure::AccessDenied;
    return RegError::Fail(kind, what + ": " + WindowsMessage(code) + ".");
}

}  // namespace

RegError Win32Registry::QueryValue(std::uint32_t root, const std::string& keyPath,
                                   const std::string& valueName, Query& query) {
    const std::string where = RootName(root) + "\\" + keyPath;
    HKEY key = nullptr;
    // The mask includes write access, so a key that the user may only read fails here with
    // AccessDenied.
    LONG code = RegOpenKeyExW(RootKey(root), Wide(keyPath).c_str(), 0, kRegAccessMask, &key);
    if (code != ERROR_SUCCESS) return Failure(code, "Cannot open " + where);
    // Text comes as UTF-16, two bytes a unit: the buffer holds the 1,024 characters that the
    // ANSI form would.
    unsigned char buffer[kRegReadLimit * 2];
    std::memset(buffer, 0, sizeof buffer);
    DWORD type = 0;
    // Goes in as the buffer's size in bytes and comes back as the size of the data. A binary value
    // of 1,500 bytes fits these 2,048 and succeeds here; Registry::Read then refuses it by its own
    // limit of 1,024.
    DWORD length = sizeof buffer;
    code = RegQueryValueExW(key, Wide(valueName).c_str(), nullptr, &type, buffer, &length);
    // Closed before the result is looked at, so that the failure path releases the handle too.
    RegCloseKey(key);
    if (code != ERROR_SUCCESS)
        return Failure(code, "Cannot read \"" + valueName + "\" of " + where);
    length = std::min<DWORD>(length, sizeof buffer);
    query.Type = type;
    if (IsStringType(type)) {
        // Taken by length, not up to the first zero: the terminating zero stays in Data for Read
        // to drop, and a text stored without one loses nothing. Halving ignores an odd last byte.
        std::wstring text(length / 2, L'\0');
        std::memcpy(text.data(), buffer, text.size() * 2);
        query.Data = FromWide(text.data(), text.size());
    } else {
        query.Data.assign(reinterpret_cast<const char*>(buffer), length);
    }
    return {};
}

RegError Win32Registry::SetValue(std::uint32_t root, const std::string& keyPath,
                                 const std::string& valueName, std::uint32_t type,
                                 const std::string& data, bool& existed) {
    const std::string where = RootName(root) + "\\" + keyPath;
    const std::wstring path = Wide(keyPath);
    HKEY key = nullptr;
    // A key that cannot be opened for whatever reason counts as not existing; if creating it fails
    // as well, the error of that second call is the one reported.
    existed = RegOpenKeyExW(RootKey(root), path.c_str(), 0, kRegAccessMask, &key) == ERROR_SUCCESS;
    if (!existed) {
        key = nullptr;
        const LONG created = RegCreateKeyW(RootKey(root), path.c_str(), &key);
        if (created != ERROR_SUCCESS) return Failure(created, "Cannot create " + where);
    }
    // The key is open or newly created at this point, which is all that type 0 asks for.
    if (type == 0) {
        RegCloseKey(key);
        return {};
    }
    LONG code = ERROR_SUCCESS;
    if (IsStringType(type)) {
        // data holds the text and its terminating zero: written as UTF-16, zero included.
        const std::wstring text = Wide(data);
        // The size is in bytes and already covers the zero, since data brought it along: "ab" and
        // its zero are 3 units, so 6 bytes.
        code = RegSetValueExW(key, Wide(valueName).c_str(), 0, type,
                              reinterpret_cast<const BYTE*>(text.c_str()),
                              static_cast<DWORD>(text.size() * sizeof(wchar_t)));
    } else {
        code = RegSetValueExW(key, Wide(valueName).c_str(), 0, type,
                              reinterpret_cast<const BYTE*>(data.data()),
                              static_cast<DWORD>(data.size()));
    }
    RegCloseKey(key);
    if (code != ERROR_SUCCESS)
        return Failure(code, "Cannot write \"" + valueName + "\" of " + where);
    return {};
}

RegError Win32Registry::DeleteKey(std::uint32_t root, const std::string& keyPath) {
    const std::string where = RootName(root) + "\\" + keyPath;
    // An empty path would stand for the root itself, so it must not reach RegDeleteKeyW.
    if (keyPath.empty()) return RegError::Fail(RegFailure::NotFound, "No key was named.");
    const std::wstring path = Wide(keyPath);
    const LONG code = RegDeleteKeyW(RootKey(root), path.c_str());
    if (code == ERROR_SUCCESS) return {};
    RegError e = Failure(code, "Cannot remove " + where);
    // A key with subkeys is refused with "access denied"; say so plainly.
    if (code == ERROR_ACCESS_DENIED) {
        HKEY key = nullptr;
        // KEY_READ is enough to count subkeys and may be granted where the full mask is not. If
        // the key does not open or has no subkeys, e keeps the AccessDenied it was given above.
        if (RegOpenKeyExW(RootKey(root), path.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
            DWORD subkeys = 0;
            if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
                subkeys > 0) {
                e = RegError::Fail(RegFailure::HasSubkeys,
                                   "The key " + where + " still has subkeys.");
            }
            RegCloseKey(key);
        }
    }
    return e;
}

void Win32Registry::NotifyFileTypesChanged() {
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

std::optional<std::string> Win32Registry::Variable(const std::string& name) {
    // Lets Windows do the lookup by expanding the text %NAME%, which also makes the letter case of
    // the name irrelevant.
    const std::wstring reference = L"%" + Wide(name) + L"%";
    // With no buffer the call returns the size needed in characters, terminating zero included.
    const DWORD n = ExpandEnvironmentStringsW(reference.c_str(), nullptr, 0);
    if (n == 0) return std::nullopt;
    std::wstring expanded(n, L'\0');
    // The variable may change between the two calls. If it has grown, got is larger than n and the
    // buffer is not usable, so the variable is reported as having no value.
    const DWORD got = ExpandEnvironmentStringsW(reference.c_str(), expanded.data(), n);
    if (got == 0 || got > n) return std::nullopt;
    // got counts the terminating zero, which must go before the comparison with reference, or the
    // two could not be equal.
    expanded.resize(got - 1);
    // A variable without a value is left as it was written.
    if (expanded == reference) return std::nullopt;
    return FromWide(expanded.data(), expanded.size());
}

}  // namespace railkit::install

#endif
