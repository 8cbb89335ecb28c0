// The POSIX half of file_io: reads and atomic saves through file descriptors, and the signal
// handlers that remove a save's temporary file when the process is interrupted.
#ifndef _WIN32

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

#include "common/file_io.h"
#include "common/file_io_platform.h"

namespace railkit::common {
namespace file_io_detail {
namespace {

constexpr int kHandledSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction gPreviousActions[std::size(kHandledSignals)];

void OnInterrupt(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    RemoveTemporariesInFlight();
    for (std::size_t i = 0; i < std::size(kHandledSignals); ++i) {
        if (kHandledSignals[i] != signal) continue;
        const struct sigaction& previous = gPreviousActions[i];
        if (previous.sa_flags & SA_SIGINFO) {
            previous.sa_sigaction(signal, info, context);
        } else if (previous.sa_handler == SIG_DFL) {
            // Ends the process as the signal would have, once this handler returns.
            struct sigaction fallback {};
            fallback.sa_handler = SIG_DFL;
            sigemptyset(&fallback.sa_mask);
            sigaction(signal, &fallback, nullptr);
            raise(signal);
        } else if (previous.sa_handler != SIG_IGN) {
            previous.sa_handler(signal);
        }
    }
    errno = savedErrno;
}

std::string SystemError(int code) { return std::strerror(code); }

// Follows symbolic links from path to the name of what they finally lead to (which need not
// exist yet). False, with the reason, on a loop or an unreadable link.
bool FollowLinks(const std::string& path, std::string& target, int& code) {
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0) {
            if (errno == ENOENT) return true;
            code = errno;
            return false;
        }
        if (!S_ISLNK(st.st_mode)) return true;
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        for (;;) {
            const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
            if (n < 0) {
                code = errno;
                return false;
            }
            if (static_cast<std::size_t>(n) < link.size()) {
                link.resize(static_cast<std::size_t>(n));
                break;
            }
            link.resize(link.size() * 2);
        }
        // A relative link is relative to the folder that holds it.
        target = !link.empty() && link[0] == '/' ? link : JoinName(FolderOf(target), link);
    }
    code = ELOOP;
    return false;
}

bool ReadAll(int fd, std::uint8_t* target, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, target + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

struct Descriptor {
    int Fd = -1;
    ~Descriptor() {
        if (Fd >= 0) ::close(Fd);
    }
};

}  // namespace

bool ReadInto(const std::string& path, std::string* error, std::string_view tag,
              const Allocator& allocate) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    auto refuseKind = [&](const struct stat& st) {
        if (S_ISDIR(st.st_mode)) return fail(Quoted(path) + " is a folder.");
        return fail(Quoted(path) + " is not a regular file.");
    };
    // Looked at before it is opened: opening a FIFO or a device can block or act on the device.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return fail("Cannot open " + Quoted(path) + ": " + SystemError(errno) + ".");
    }
    if (!S_ISREG(st.st_mode)) return refuseKind(st);
    Descriptor file;
    file.Fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (file.Fd < 0) return fail("Cannot open " + Quoted(path) + ": " + SystemError(errno) + ".");
    if (::fstat(file.Fd, &st) != 0) return fail("Cannot read the size of " + Quoted(path) + ".");
    if (!S_ISREG(st.st_mode)) return refuseKind(st);
    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > SIZE_MAX / 2) {
        return fail("Cannot read the size of " + Quoted(path) + ".");
    }
    const auto total = static_cast<std::size_t>(st.st_size);
    return ReadTaggedBody(
        path, total, tag,
        [&](std::uint8_t* target, std::size_t n) { return ReadAll(file.Fd, target, n); }, allocate,
        fail);
}

Status WriteAndReplace(const std::string& path, const FileProducer& produce) {
    const std::string shown = Quoted(path);
    auto cannot = [&](int code) {
        return Status::Failure("Cannot save " + shown + ": " + SystemError(code) + ".");
    };
    std::string target;
    int code = 0;
    if (!FollowLinks(path, target, code)) return cannot(code);

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return cannot(errno);
    if (exists) {
        if (S_ISDIR(old.st_mode)) return Status::Failure(shown + " is a folder.");
        if (!S_ISREG(old.st_mode)) return Status::Failure(shown + " is not a regular file.");
        // Asked of the system for this user, so root may still replace a file without write bits.
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
            if (errno == EACCES || errno == EPERM || errno == EROFS) {
                return Status::Failure(shown + " is read-only.");
            }
            return cannot(errno);
        }
    }

    const std::string folder = FolderOf(target);
    std::string temp;
    Descriptor file;
    std::unique_ptr<TemporaryInFlight> registered;
    for (int attempt = 0; attempt < 8 && file.Fd < 0; ++attempt) {
        temp = JoinName(folder, TemporaryName());
        registered.reset();
        registered = std::make_unique<TemporaryInFlight>(temp);
        // Only this user may read the new bytes until they carry the old file's permissions.
        file.Fd =
            ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
        code = errno;
        if (file.Fd < 0 && code != EEXIST) break;
    }
    if (file.Fd < 0) return cannot(code);

    auto abandon = [&](int reason) {
        ::close(file.Fd);
        file.Fd = -1;
        ::unlink(temp.c_str());
        return cannot(reason);
    };
    if (exists) {
        // The owner first, as changing it clears the set-user-ID and set-group-ID bits. A user
        // who does not own the file may not give it away, but may still set a group of theirs;
        // when neither is allowed the new file is this user's.
        const bool owned = ::fchown(file.Fd, old.st_uid, old.st_gid) == 0 ||
                           ::fchown(file.Fd, static_cast<uid_t>(-1), old.st_gid) == 0;
        static_cast<void>(owned);
        if (::fchmod(file.Fd, old.st_mode & 07777) != 0) return abandon(errno);
    }
    int failure = 0;
    const ByteSink sink = [&](const std::uint8_t* data, std::size_t size) {
        std::size_t done = 0;
        while (failure == 0 && done < size) {
            const ssize_t n = ::write(file.Fd, data + done, size - done);
            if (n < 0) {
                if (errno != EINTR) failure = errno;
                continue;
            }
            done += static_cast<std::size_t>(n);
        }
        return failure == 0;
    };
    produce(sink);
    if (failure != 0) return abandon(failure);
    if (::fsync(file.Fd) != 0) return abandon(errno);
    const int closed = ::close(file.Fd);
    file.Fd = -1;
    if (closed != 0) {
        code = errno;
        ::unlink(temp.c_str());
        return cannot(code);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        code = errno;
        ::unlink(temp.c_str());
        return cannot(code);
    }
    registered.reset();
    // The rename itself reaches the disk with the folder's entry.
    Descriptor dir;
    dir.Fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.Fd >= 0) ::fsync(dir.Fd);
    return Status::Success();
}

void RemoveNativeFile(const NativeChar* path) { ::unlink(path); }

void InstallInterruptHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_sigaction = OnInterrupt;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        for (int signal : kHandledSignals) sigaddset(&action.sa_mask, signal);
        for (std::size_t i = 0; i < std::size(kHandledSignals); ++i) {
            struct sigaction previous {};
            if (sigaction(kHandledSignals[i], nullptr, &previous) != 0) continue;
            // A signal the program ignores (nohup, a background job) stays ignored.
            if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN) continue;
            gPreviousActions[i] = previous;
            sigaction(kHandledSignals[i], &action, nullptr);
        }
    });
}

std::string FolderOf(const std::string& path) {
    const auto cut = path.find_last_of('/');
    if (cut == std::string::npos) return ".";
    if (cut == 0) return path.substr(0, 1);
    return path.substr(0, cut);
}

std::string JoinName(const std::string& folder, const std::string& name) {
    const char last = folder.empty() ? '/' : folder.back();
    if (last == '/') return folder + name;
    return folder + "/" + name;
}

}  // namespace file_io_detail

bool FileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PathExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

std::optional<std::uint64_t> FileSize(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::string(utf8));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    return path.native();
}

}  // namespace railkit::common

#endif  // !_WIN32
