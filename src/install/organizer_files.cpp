#include "install/organizer_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "common/ansi_text.h"
#include "install/native_path.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace railkit::install {
namespace fs = std::filesystem;
namespace {

bool NameBefore(const std::string& a, const std::string& b) {
    const std::string la = common::ToLowerAscii(a);
    const std::string lb = common::ToLowerAscii(b);
    return la != lb ? la < lb : a < b;
}

std::string Trimmed(const std::string& folder) {
    std::string out = folder;
    while (out.size() > 1 && (out.back() == '/' || out.back() == kNativeSeparator)) out.pop_back();
    return out;
}

// Renames source to target unless target exists. On Linux the kernel checks that in the same
// step; elsewhere the check comes just before the rename.
common::Status RenameNoReplace(const std::string& source, const std::string& target) {
#ifdef _WIN32
    if (MoveFileA(source.c_str(), target.c_str())) return common::Status::Success();
    return common::Status::Failure("Cannot move \"" + source + "\" to \"" + target +
                                   "\" (Windows error " + std::to_string(GetLastError()) + ").");
#else
#if defined(SYS_renameat2)
    constexpr unsigned kNoReplace = 1;  // RENAME_NOREPLACE
    if (::syscall(SYS_renameat2, AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), kNoReplace) ==
        0) {
        return common::Status::Success();
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return common::Status::Failure("Cannot move \"" + source + "\" to \"" + target +
                                       "\": " + std::strerror(errno) + ".");
    }
#endif
    std::error_code ec;
    if (fs::exists(fs::symlink_status(target, ec))) {
        return common::Status::Failure("Cannot move \"" + source + "\" to \"" + target +
                                       "\": the target already exists.");
    }
    if (std::rename(source.c_str(), target.c_str()) != 0) {
        return common::Status::Failure("Cannot move \"" + source + "\" to \"" + target +
                                       "\": " + std::strerror(errno) + ".");
    }
    return common::Status::Success();
#endif
}

}  // namespace

const char* FileActionVerb(FileAction::Kind kind) {
    switch (kind) {
        case FileAction::Kind::CreateFolder:
            return "create folder";
        case FileAction::Kind::Copy:
            return "copy";
        case FileAction::Kind::Rewrite:
            return "rewrite";
        case FileAction::Kind::Move:
            return "move";
    }
    return "";
}

std::vector<std::string> DiskFiles::ListNormalFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const std::string name = it->path().filename().string();
#ifdef _WIN32
        const DWORD attributes = GetFileAttributesA(it->path().string().c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES ||
            (attributes &
             (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY))) {
            continue;
        }
#else
        // Wine shows files whose name starts with "." as hidden.
        if (!name.empty() && name[0] == '.') continue;
#endif
        names.push_back(name);
    }
    std::sort(names.begin(), names.end(), NameBefore);
    return names;
}

bool DiskFiles::Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(fs::path(path), ec);
}

bool DiskFiles::ReadTextFile(const std::string& path, std::string& text, std::string* error) {
    if (!common::FileExists(path)) return false;
    std::vector<std::uint8_t> bytes;
    if (!common::ReadWholeFile(path, bytes, error)) return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

common::Status DiskFiles::WriteTextFile(const std::string& path, const std::string& text) {
    common::Status status = common::WriteFileAtomic(path, text);
    if (status) Record(FileAction::Kind::Rewrite, path);
    return status;
}

common::Status DiskFiles::Copy(const std::string& source, const std::string& target) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!common::ReadWholeFile(source, bytes, &error)) return common::Status::Failure(error);
    common::Status status = common::WriteFileAtomic(target, bytes);
    if (status) Record(FileAction::Kind::Copy, source, target);
    return status;
}

common::Status DiskFiles::CreateFolder(const std::string& folder) {
    std::error_code ec;
    const std::string path = Trimmed(folder);
    fs::create_directories(path, ec);
    if (ec || !common::FolderExists(path)) {
        return common::Status::Failure(
            "Cannot create the folder \"" + path +
            "\": " + (ec ? ec.message() : std::string("a file has that name")) + ".");
    }
    Record(FileAction::Kind::CreateFolder, path);
    return common::Status::Success();
}

common::Status DiskFiles::Move(const std::string& source, const std::string& target) {
    common::Status status = RenameNoReplace(source, target);
    if (status) Record(FileAction::Kind::Move, source, target);
    return status;
}

std::vector<std::string> DryRunFiles::ListNormalFiles(const std::string& folder) {
    std::vector<std::string> names;
    const std::string base = Trimmed(folder);
    for (const std::string& name : disk_.ListNormalFiles(folder)) {
        const std::string path = WithNativeSeparator(base) + name;
        if (std::find(removed_.begin(), removed_.end(), path) == removed_.end())
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), NameBefore);
    return names;
}

bool DryRunFiles::Exists(const std::string& path) {
    const std::string wanted = Trimmed(path);
    if (std::find(removed_.begin(), removed_.end(), wanted) != removed_.end()) return false;
    for (const std::string& made : created_) {
        if (made == wanted ||
            (made.size() > wanted.size() && made.compare(0, wanted.size(), wanted) == 0 &&
             (made[wanted.size()] == '/' || made[wanted.size()] == kNativeSeparator))) {
            return true;
        }
    }
    return disk_.Exists(wanted);
}

bool DryRunFiles::ReadTextFile(const std::string& path, std::string& text, std::string* error) {
    for (auto it = written_.rbegin(); it != written_.rend(); ++it) {
        if (it->first == path) {
            text = it->second;
            return true;
        }
    }
    if (std::find(removed_.begin(), removed_.end(), path) != removed_.end()) return false;
    return disk_.ReadTextFile(path, text, error);
}

common::Status DryRunFiles::WriteTextFile(const std::string& path, const std::string& text) {
    written_.emplace_back(path, text);
    created_.push_back(path);
    Record(FileAction::Kind::Rewrite, path);
    return common::Status::Success();
}

common::Status DryRunFiles::Copy(const std::string& source, const std::string& target) {
    if (!Exists(source)) return common::Status::Failure("\"" + source + "\" does not exist.");
    created_.push_back(target);
    Record(FileAction::Kind::Copy, source, target);
    return common::Status::Success();
}

common::Status DryRunFiles::CreateFolder(const std::string& folder) {
    const std::string path = Trimmed(folder);
    created_.push_back(path);
    Record(FileAction::Kind::CreateFolder, path);
    return common::Status::Success();
}

common::Status DryRunFiles::Move(const std::string& source, const std::string& target) {
    if (Exists(target)) {
        return common::Status::Failure("Cannot move \"" + source + "\" to \"" + target +
                                       "\": the target already exists.");
    }
    removed_.push_back(Trimmed(source));
    created_.push_back(target);
    Record(FileAction::Kind::Move, source, target);
    return common::Status::Success();
}

std::string ResolveBelow(const std::string& root, const std::string& relative) {
    if (relative.empty() || relative[0] == '\\' || relative[0] == '/' ||
        relative.find(':') != std::string::npos) {
        return {};
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t at = relative.find_first_of("\\/", start);
        if (at == std::string::npos) at = relative.size();
        const std::string part = relative.substr(start, at - start);
        if (part == "..") {
            if (parts.empty()) return {};
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = at + 1;
    }
    if (parts.empty()) return {};
    std::string path = WithNativeSeparator(root);
#ifdef _WIN32
    for (std::size_t i = 0; i < parts.size(); ++i) path += (i ? "\\" : "") + parts[i];
#else
    // Below root the names are in the ANSI code page; the file system spells them in UTF-8.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string name = common::AnsiToUtf8(parts[i]);
        const std::string found = FindEntryNoCase(path, name);
        path += found.empty() ? name : found;
        if (i + 1 < parts.size()) path += '/';
    }
#endif
    return path;
}

}  // namespace railkit::install
