#include "install/native_path.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "common/file_io.h"
#include "common/unicode_text.h"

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
    return common::EqualsNoCaseUtf8(a, b);
}

std::string FindEntryNoCase(const std::string& folder, const std::string& name) {
    if (name.empty()) return {};
    std::error_code ec;
    const fs::path base = folder.empty() ? fs::path(".") : common::PathFromUtf8(folder);
    // The exact name needs no listing of the folder.
    if (fs::exists(fs::symlink_status(base / common::PathFromUtf8(name), ec))) return name;
    std::vector<std::string> matches;
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = common::Utf8FromPath(it->path().filename());
        if (entry == name) return name;
        if (SameNameNoCase(entry, name)) matches.push_back(entry);
    }
    if (matches.empty()) return {};
    return *std::min_element(matches.begin(), matches.end());
}

}  // namespace railkit::install
