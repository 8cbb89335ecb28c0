// The POSIX half of the organizer's file routines.
#ifndef _WIN32

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "install/organizer/organizer_files_platform.h"

namespace railkit::install {
namespace organizer_detail {
namespace {

// Every entry of folder but "." and "..", with whether it is a regular file (links followed).
template <class Visit>
void ListFolder(const std::string& folder, Visit&& visit) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat st;
            regular = ::fstatat(::dirfd(dir), entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        visit(std::string(name), regular);
    }
    ::closedir(dir);
}

}  // namespace

std::string LastError() { return std::strerror(errno); }

common::Status RenameNoReplace(const std::string& source, const std::string& target) {
    const std::string prefix = "Cannot move " + Quoted(source) + " to " + Quoted(target);
#if defined(SYS_renameat2)
    constexpr unsigned kNoReplace = 1;  // RENAME_NOREPLACE
    if (::syscall(SYS_renameat2, AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), kNoReplace) ==
        0) {
        return common::Status::Success();
    }
    if (errno != EINVAL && errno != ENOSYS)
        return common::Status::Failure(prefix + ": " + LastError() + ".");
#endif
    struct stat st;
    if (::lstat(target.c_str(), &st) == 0)
        return common::Status::Failure(prefix + ": the target already exists.");
    if (std::rename(source.c_str(), target.c_str()) != 0)
        return common::Status::Failure(prefix + ": " + LastError() + ".");
    return common::Status::Success();
}

common::Status RenameNoReplaceIn(const common::FolderHandle& from, const std::string& sourceName,
                                 const common::FolderHandle& into, const std::string& targetName,
                                 const std::string& source, const std::string& target) {
    const std::string prefix = "Cannot move " + Quoted(source) + " to " + Quoted(target);
    const int fromFd = static_cast<int>(from.Native());
    const int intoFd = static_cast<int>(into.Native());
#if defined(SYS_renameat2)
    constexpr unsigned kNoReplace = 1;  // RENAME_NOREPLACE
    if (::syscall(SYS_renameat2, fromFd, sourceName.c_str(), intoFd, targetName.c_str(),
                  kNoReplace) == 0) {
        return common::Status::Success();
    }
    if (errno != EINVAL && errno != ENOSYS)
        return common::Status::Failure(prefix + ": " + LastError() + ".");
#endif
    struct stat st;
    if (::fstatat(intoFd, targetName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return common::Status::Failure(prefix + ": the target already exists.");
    if (::renameat(fromFd, sourceName.c_str(), intoFd, targetName.c_str()) != 0)
        return common::Status::Failure(prefix + ": " + LastError() + ".");
    return common::Status::Success();
}

std::vector<std::string> NormalFileNames(const std::string& folder) {
    std::vector<std::string> names;
    ListFolder(folder, [&](std::string name, bool regular) {
        // Wine shows files whose name starts with "." as hidden.
        if (regular && name[0] != '.') names.push_back(std::move(name));
    });
    return names;
}

std::vector<std::string> EntryNames(const std::string& folder) {
    std::vector<std::string> names;
    ListFolder(folder, [&](std::string name, bool) { names.push_back(std::move(name)); });
    return names;
}

EntryKind KindOfPath(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return EntryKind::Missing;
    if (S_ISREG(st.st_mode)) return EntryKind::File;
    return S_ISDIR(st.st_mode) ? EntryKind::Folder : EntryKind::Other;
}

bool IsDeviceName(const std::string&) { return false; }

bool IsAbsolute(std::string_view path) { return !path.empty() && path[0] == '/'; }

bool RealPathOfEntry(const std::string& at, bool isRoot, const std::string& abovePath,
                     std::string_view name, std::string& real, bool& exists) {
    exists = true;
    if (isRoot) {
        real = at;
        return true;
    }
    struct stat st;
    if (::lstat(at.c_str(), &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) return false;
        real = Joined(abovePath, name);
        exists = false;
        return true;
    }
    if (S_ISLNK(st.st_mode)) {
        // A link that leads nowhere cannot be placed, so it counts as outside everything.
        char* resolved = ::realpath(at.c_str(), nullptr);
        if (!resolved) return false;
        real = resolved;
        std::free(resolved);
        return true;
    }
    real = Joined(abovePath, name);
    return true;
}

}  // namespace organizer_detail

bool PathWithin(const std::string& folder, const std::string& path) {
    using organizer_detail::IsSeparator;
    using organizer_detail::TrimmedView;
    if (folder.empty() || path.empty()) return false;
    const std::string_view base = TrimmedView(folder);
    const std::string_view full = TrimmedView(path);
    if (full.size() < base.size() || full.compare(0, base.size(), base) != 0) return false;
    return full.size() == base.size() || IsSeparator(base.back()) || IsSeparator(full[base.size()]);
}

}  // namespace railkit::install

#endif  // !_WIN32
