#include "install/win32_registry.h"

#ifdef _WIN32

#include <windows.h>

#include <cstring>

namespace railkit::install {
namespace {

HKEY RootKey(std::uint32_t root) { return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(root)); }

std::string WindowsMessage(LONG code) {
    char text[512] = {};
    const DWORD n =
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                       static_cast<DWORD>(code), 0, text, sizeof text, nullptr);
    std::string message(text, n);
    while (!message.empty() &&
           (message.back() == '\n' || message.back() == '\r' || message.back() == ' ')) {
        message.pop_back();
    }
    return message + " (Windows error " + std::to_string(code) + ")";
}

RegError Failure(LONG code, const std::string& what) {
    RegFailure kind = RegFailure::System;
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) kind = RegFailure::NotFound;
    if (code == ERROR_MORE_DATA) kind = RegFailure::TooLarge;
    if (code == ERROR_ACCESS_DENIED) kind = RegFailure::AccessDenied;
    return {kind, what + ": " + WindowsMessage(code) + "."};
}

}  // namespace

RegError Win32Registry::QueryValue(std::uint32_t root, const std::string& keyPath,
                                   const std::string& valueName, Query& query) {
    const std::string where = RootName(root) + "\\" + keyPath;
    HKEY key = nullptr;
    LONG code = RegOpenKeyExA(RootKey(root), keyPath.c_str(), 0, kRegAccessMask, &key);
    if (code != ERROR_SUCCESS) return Failure(code, "Cannot open " + where);
    unsigned char buffer[kRegReadLimit];
    std::memset(buffer, 0, sizeof buffer);
    DWORD type = 0;
    DWORD length = sizeof buffer;
    code = RegQueryValueExA(key, valueName.c_str(), nullptr, &type, buffer, &length);
    RegCloseKey(key);
    if (code != ERROR_SUCCESS)
        return Failure(code, "Cannot read \"" + valueName + "\" of " + where);
    query.Type = type;
    query.Data.assign(reinterpret_cast<const char*>(buffer),
                      std::min<DWORD>(length, sizeof buffer));
    return {};
}

RegError Win32Registry::SetValue(std::uint32_t root, const std::string& keyPath,
                                 const std::string& valueName, std::uint32_t type,
                                 const std::string& data, bool& existed) {
    const std::string where = RootName(root) + "\\" + keyPath;
    HKEY key = nullptr;
    existed =
        RegOpenKeyExA(RootKey(root), keyPath.c_str(), 0, kRegAccessMask, &key) == ERROR_SUCCESS;
    if (!existed) {
        key = nullptr;
        const LONG created = RegCreateKeyA(RootKey(root), keyPath.c_str(), &key);
        if (created != ERROR_SUCCESS) return Failure(created, "Cannot create " + where);
    }
    if (type == 0) {
        RegCloseKey(key);
        return {};
    }
    const LONG code =
        RegSetValueExA(key, valueName.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()),
                       static_cast<DWORD>(data.size()));
    RegCloseKey(key);
    if (code != ERROR_SUCCESS)
        return Failure(code, "Cannot write \"" + valueName + "\" of " + where);
    return {};
}

RegError Win32Registry::DeleteKey(std::uint32_t root, const std::string& keyPath) {
    const std::string where = RootName(root) + "\\" + keyPath;
    if (keyPath.empty()) return {RegFailure::NotFound, "No key was named."};
    const LONG code = RegDeleteKeyA(RootKey(root), keyPath.c_str());
    if (code == ERROR_SUCCESS) return {};
    RegError e = Failure(code, "Cannot remove " + where);
    // A key with subkeys is refused with "access denied"; say so plainly.
    if (code == ERROR_ACCESS_DENIED) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(RootKey(root), keyPath.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
            DWORD subkeys = 0;
            if (RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
                subkeys > 0) {
                e = {RegFailure::HasSubkeys, "The key " + where + " still has subkeys."};
            }
            RegCloseKey(key);
        }
    }
    return e;
}

}  // namespace railkit::install

#endif
