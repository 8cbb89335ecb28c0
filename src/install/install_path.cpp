#include "install/install_path.h"

#include <filesystem>
#include <system_error>

#include "common/file_io.h"
#include "common/unicode_text.h"
#include "install/native_path.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace railkit::install {
namespace fs = std::filesystem;
namespace {

bool HoldsSimulator(const std::string& folder) {
    const std::string name = FindEntryNoCase(folder, kSimulatorExe);
    if (name.empty()) return false;
    std::error_code ec;
    return fs::is_regular_file(common::PathFromUtf8(folder) / common::PathFromUtf8(name), ec);
}

InstallFolder FromNative(const std::string& native, const PathMapper& mapper,
                         InstallSource source) {
    InstallFolder folder;
    folder.NativePath = WithNativeSeparator(native);
    const std::string windows = mapper.NativeToWindows(folder.NativePath);
    folder.WindowsPath = windows.empty() ? std::string() : WithBackslash(windows);
    folder.Source = source;
    return folder;
}

}  // namespace

bool FindNoLimitsPath(const std::string& ownFolder, Registry& registry, const PathMapper& mapper,
                      const AskForSimulator& ask, InstallFolder& folder) {
    const std::string own = WithNativeSeparator(ownFolder);
    if (!own.empty() && HoldsSimulator(own)) {
        folder = FromNative(own, mapper, InstallSource::OwnFolder);
        return true;
    }
    std::string path;
    if (registry.RegReadPath(kHkeyCurrentUser, kInstallKey, kInstallValue, path)) {
        // A text with a zero inside ends there for Windows, so the folder is the text before it;
        // such a value is suspect, so that folder counts only when it holds the simulator.
        const std::size_t zero = path.find('\0');
        const bool cut = zero != std::string::npos;
        if (cut) path.resize(zero);
        InstallFolder named;
        named.WindowsPath = WithBackslash(path);
        named.NativePath = mapper.WindowsToNative(named.WindowsPath);
        named.Source = InstallSource::Registry;
        // Otherwise the folder is taken as the registry names it, without looking for the
        // simulator.
        if (!cut ||
            (!path.empty() && !named.NativePath.empty() && HoldsSimulator(named.NativePath))) {
            folder = std::move(named);
            return true;
        }
    }
    if (!ask) return false;
    const std::optional<std::string> chosen = ask();
    if (!chosen) return false;
    std::string file = *chosen;
#ifdef _WIN32
    for (char& c : file) {
        if (c == '/') c = '\\';
    }
#endif
    const std::size_t cut = file.find_last_of(kNativeSeparator);
    const std::string parent = cut == std::string::npos ? std::string() : file.substr(0, cut);
    folder = FromNative(parent.empty() ? std::string(1, kNativeSeparator) : parent, mapper,
                        InstallSource::User);
    return true;
}

bool FolderHoldsSimulator(const std::string& nativeFolder) {
    const std::string folder = WithNativeSeparator(nativeFolder);
    return !folder.empty() && HoldsSimulator(folder);
}

bool LooksLikeWindowsPath(const std::string& text) {
    return text.size() >= 2 && text[1] == ':' &&
           ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
}

InstallFolder InstallFolderFromText(const std::string& text, const PathMapper& mapper) {
    if (LooksLikeWindowsPath(text)) {
        InstallFolder folder;
        folder.WindowsPath = WithBackslash(text);
        folder.NativePath = mapper.WindowsToNative(folder.WindowsPath);
        folder.Source = InstallSource::User;
        return folder;
    }
    std::error_code ec;
    const fs::path absolute = fs::absolute(common::PathFromUtf8(text), ec);
    return FromNative(ec ? text : common::Utf8FromPath(absolute.lexically_normal()), mapper,
                      InstallSource::User);
}

std::string WindowsFormOfFile(const std::string& text, const PathMapper& mapper) {
    if (text.empty() || LooksLikeWindowsPath(text)) return text;
    std::error_code ec;
    const fs::path absolute = fs::absolute(common::PathFromUtf8(text), ec);
    if (ec) return {};
    return mapper.NativeToWindows(common::Utf8FromPath(absolute.lexically_normal()));
}

std::string OwnExecutableFolder() {
    const std::string path = OwnExecutablePath();
#ifdef _WIN32
    const std::size_t cut = path.find_last_of("\\/");
#else
    const std::size_t cut = path.find_last_of('/');
#endif
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string OwnExecutablePath() {
#ifdef _WIN32
    std::wstring buffer(MAX_PATH, L'\0');
    while (true) {
        const DWORD n =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        // A full buffer means the path may have been cut: try again with more room.
        if (n < buffer.size()) {
            buffer.resize(n);
            break;
        }
        if (buffer.size() >= 32768) return {};
        buffer.resize(buffer.size() * 2);
    }
    return common::Utf16ToUtf8(std::u16string(buffer.begin(), buffer.end()));
#else
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return common::Utf8FromPath(exe);
#endif
}

}  // namespace railkit::install
