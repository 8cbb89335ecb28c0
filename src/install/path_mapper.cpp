#include "install/path_mapper.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "common/ansi_text.h"
#include "common/file_io.h"
#include "common/unicode_text.h"
#include "install/native_path.h"

namespace railkit::install {
namespace fs = std::filesystem;
namespace {

struct Drive {
    char Letter;      // upper case
    fs::path Folder;  // the link's target, absolute and normal
};

// The drive links of prefix/dosdevices ("c:" -> "../drive_c").
std::vector<Drive> ReadDrives(const std::string& prefix) {
    std::vector<Drive> drives;
    const fs::path devices = fs::path(prefix) / "dosdevices";
    std::error_code ec;
    for (fs::directory_iterator it(devices, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != 2 || name[1] != ':') continue;
        const char letter = common::ToUpperAscii(name.substr(0, 1))[0];
        if (letter < 'A' || letter > 'Z') continue;
        std::error_code linkError;
        fs::path target = fs::read_symlink(it->path(), linkError);
        if (linkError) continue;
        if (target.is_relative()) target = devices / target;
        drives.push_back({letter, target.lexically_normal()});
    }
    return drives;
}

// The parts of a normal absolute path, without empty ones.
std::vector<std::string> Parts(const fs::path& path) {
    std::vector<std::string> parts;
    for (const fs::path& part : path.relative_path()) {
        const std::string text = common::Utf8FromPath(part);
        if (!text.empty()) parts.push_back(text);
    }
    return parts;
}

}  // namespace

std::string WinePathMapper::WindowsToNative(const std::string& windowsPath) const {
    if (windowsPath.size() < 2 || windowsPath[1] != ':') return {};
    const char letter = common::ToUpperAscii(windowsPath.substr(0, 1))[0];
    const Drive* drive = nullptr;
    const std::vector<Drive> drives = ReadDrives(prefix_);
    for (const Drive& d : drives) {
        if (d.Letter == letter) drive = &d;
    }
    if (!drive) return {};
    std::vector<std::string> parts;
    std::size_t start = 2;
    const std::string& rest = windowsPath;
    while (start <= rest.size()) {
        std::size_t at = rest.find_first_of("\\/", start);
        if (at == std::string::npos) at = rest.size();
        const std::string part = rest.substr(start, at - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = at + 1;
    }
    std::string native = common::Utf8FromPath(drive->Folder);
    for (const std::string& part : parts) {
        native = WithNativeSeparator(native);
        const std::string found = FindEntryNoCase(native, part);
        native += found.empty() ? part : found;
    }
    const char last = windowsPath.back();
    if (last == '\\' || last == '/' || parts.empty()) native = WithNativeSeparator(native);
    return native;
}

std::string WinePathMapper::NativeToWindows(const std::string& nativePath) const {
    if (nativePath.empty()) return {};
    std::error_code ec;
    const fs::path path = fs::absolute(common::PathFromUtf8(nativePath), ec).lexically_normal();
    if (ec) return {};
    const std::vector<std::string> wanted = Parts(path);
    const Drive* best = nullptr;
    std::size_t bestLength = 0;
    const std::vector<Drive> drives = ReadDrives(prefix_);
    for (const Drive& d : drives) {
        const std::vector<std::string> folder = Parts(d.Folder);
        if (folder.size() > wanted.size()) continue;
        bool match = true;
        for (std::size_t i = 0; i < folder.size() && match; ++i) match = folder[i] == wanted[i];
        if (!match) continue;
        if (!best || folder.size() > bestLength ||
            (folder.size() == bestLength && d.Letter < best->Letter)) {
            best = &d;
            bestLength = folder.size();
        }
    }
    if (!best) return {};
    std::string windows = std::string(1, best->Letter) + ":";
    for (std::size_t i = bestLength; i < wanted.size(); ++i) {
        windows += '\\';
        windows += wanted[i];
    }
    const char last = nativePath.back();
    if (last == '/' || last == '\\' || bestLength == wanted.size()) windows += "\\";
    return windows;
}

std::string DefaultWinePrefix() {
    const char* prefix = std::getenv("WINEPREFIX");
    if (prefix && *prefix) return prefix;
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.wine";
    return {};
}

}  // namespace railkit::install
