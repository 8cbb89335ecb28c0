#include "install/native_path.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "common/ansi_text.h"
#include "install/wine_hive.h"

namespace railkit::install {
namespace fs = std::filesystem;

std::string WithNativeSeparator(const std::string& folder) {
    if (folder.empty()) return folder;
    const char last = folder.back();
    if (last == kNativeSeparator || last == '/') return folder;
    return folder + kNativeSeparator;
}

std::string WithBackslash(const std::string& text) {
    if (!text.empty() && text.back() == '\\') return text;
    return text + "\\";
}

bool SameNameNoCase(const std::string& a, const std::string& b) {
    if (common::EqualsNoCase(a, b)) return true;
    auto ascii = [](const std::string& text) {
        for (char c : text) {
            if (static_cast<unsigned char>(c) >= 0x80) return false;
        }
        return true;
    };
    if (ascii(a) && ascii(b)) return false;
#ifdef _WIN32
    const std::string ua = common::AnsiToUtf8(a);
    const std::string ub = common::AnsiToUtf8(b);
#else
    const std::string& ua = a;
    const std::string& ub = b;
#endif
    const std::u16string x = Utf8ToUtf16(ua);
    const std::u16string y = Utf8ToUtf16(ub);
    if (x.size() != y.size()) return false;
    auto fold = [](char16_t c) -> char16_t {
        if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
        if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 32);
        return c;
    };
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (fold(x[i]) != fold(y[i])) return false;
    }
    return true;
}

std::string FindEntryNoCase(const std::string& folder, const std::string& name) {
    if (name.empty()) return {};
    std::error_code ec;
    const fs::path base = folder.empty() ? fs::path(".") : fs::path(folder);
    // The exact name needs no listing of the folder.
    if (fs::exists(fs::symlink_status(base / name, ec))) return name;
    std::vector<std::string> matches;
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry == name) return name;
        if (SameNameNoCase(entry, name)) matches.push_back(entry);
    }
    if (matches.empty()) return {};
    return *std::min_element(matches.begin(), matches.end());
}

}  // namespace railkit::install
