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

// Every signal whose default action ends the process and that another program or the terminal
// may send during a save. SIGXFSZ is not among them: it is ignored while a save writes, so that
// a write past the file size limit fails as any other write does.
constexpr int kHandledSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,
                                   SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2};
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

// While one lives, SIGXFSZ is ignored by the process, so that a write past the file size limit
// fails with "File too large" instead of ending the process. The action before the first is
// put back when the last ends.
class FileSizeSignalIgnored {
  public:
    FileSizeSignalIgnored() {
        std::lock_guard<std::mutex> lock(Mutex());
        if (Count()++ > 0) return;
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGXFSZ, &ignore, &Previous());
    }
    ~FileSizeSignalIgnored() {
        std::lock_guard<std::mutex> lock(Mutex());
        if (--Count() > 0) return;
        sigaction(SIGXFSZ, &Previous(), nullptr);
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

  private:
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
    static int& Count() {
        static int count = 0;
        return count;
    }
    static struct sigaction& Previous() {
        static struct sigaction previous {};
        return previous;
    }
};

}  // namespace

bool ReadInto(const std::string& path, std::string* error, std::string_view tag,
              const Allocator& allocate, const ViewTaker&) {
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

namespace {

// Replaces the entry name of the folder open as dirFd (whose path is folder) with the bytes,
// atomically; a name that is a symbolic link is refused, not followed. Messages name shown.
Status WriteInFolder(int dirFd, const std::string& folder, const std::string& name,
                     const ByteProducer& produce, const std::string& shown) {
    auto cannot = [&](int code) {
        return Status::Failure("Cannot save " + shown + ": " + SystemError(code) + ".");
    };
    struct stat old {};
    const bool exists = ::fstatat(dirFd, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT) return cannot(errno);
    if (exists) {
        if (S_ISLNK(old.st_mode)) return Status::Failure(shown + " is a symbolic link.");
        if (S_ISDIR(old.st_mode)) return Status::Failure(shown + " is a folder.");
        if (!S_ISREG(old.st_mode)) return Status::Failure(shown + " is not a regular file.");
        // Asked of the system for this user, so root may still replace a file without write bits.
        if (::faccessat(dirFd, name.c_str(), W_OK, AT_EACCESS) != 0) {
            if (errno == EACCES || errno == EPERM || errno == EROFS) {
                return Status::Failure(shown + " is read-only.");
            }
            return cannot(errno);
        }
    }

    std::string tempName;
    int code = 0;
    Descriptor file;
    std::unique_ptr<TemporaryInFlight> registered;
    for (int attempt = 0; attempt < 8 && file.Fd < 0; ++attempt) {
        tempName = TemporaryName();
        registered.reset();
        registered = std::make_unique<TemporaryInFlight>(JoinName(folder, tempName));
        // Only this user may read the new bytes until they carry the old file's permissions.
        file.Fd =
            ::openat(dirFd, tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                     exists ? 0600 : 0666);
        code = errno;
        if (file.Fd < 0 && code != EEXIST) break;
    }
    if (file.Fd < 0) return cannot(code);

    auto abandon = [&](int reason) {
        ::close(file.Fd);
        file.Fd = -1;
        ::unlinkat(dirFd, tempName.c_str(), 0);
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
    {
        const FileSizeSignalIgnored quietLimit;
        int writeError = 0;
        const ByteSink sink = [&](const std::uint8_t* data, std::size_t size) {
            if (writeError) return false;
            std::size_t done = 0;
            while (done < size) {
                const ssize_t n = ::write(file.Fd, data + done, size - done);
                if (n < 0) {
                    if (errno == EINTR) continue;
                    writeError = errno;
                    return false;
                }
                done += static_cast<std::size_t>(n);
            }
            return true;
        };
        const Status produced = produce(sink);
        if (writeError) return abandon(writeError);
        if (!produced) {
            ::close(file.Fd);
            file.Fd = -1;
            ::unlinkat(dirFd, tempName.c_str(), 0);
            return produced;
        }
    }
    if (::fsync(file.Fd) != 0) return abandon(errno);
    const int closed = ::close(file.Fd);
    file.Fd = -1;
    if (closed != 0) {
        code = errno;
        ::unlinkat(dirFd, tempName.c_str(), 0);
        return cannot(code);
    }
    if (::renameat(dirFd, tempName.c_str(), dirFd, name.c_str()) != 0) {
        code = errno;
        ::unlinkat(dirFd, tempName.c_str(), 0);
        return cannot(code);
    }
    registered.reset();
    // The rename itself reaches the disk with the folder's entry.
    Descriptor dir;
    dir.Fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.Fd >= 0) ::fsync(dir.Fd);
    return Status::Success();
}

// The real path of an open descriptor, as the system names what it holds; empty when it cannot
// tell (no /proc, or a file removed since).
std::string RealPathOfDescriptor(int fd) {
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    std::string target(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(link.c_str(), target.data(), target.size());
        if (n < 0) return {};
        if (static_cast<std::size_t>(n) < target.size()) {
            target.resize(static_cast<std::size_t>(n));
            break;
        }
        target.resize(target.size() * 2);
    }
    if (target.empty() || target[0] != '/') return {};  // "pipe:[...]", "anon_inode:..."
    constexpr std::string_view kRemoved = " (deleted)";
    if (target.size() > kRemoved.size() &&
        target.compare(target.size() - kRemoved.size(), kRemoved.size(), kRemoved) == 0) {
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) != 0 || ::stat(target.c_str(), &named) != 0 ||
            held.st_dev != named.st_dev || held.st_ino != named.st_ino) {
            return {};
        }
    }
    return target;
}

// The last name of a path and its folder ("." when it has none).
std::pair<std::string, std::string> FolderAndName(const std::string& path) {
    const auto cut = path.find_last_of('/');
    if (cut == std::string::npos) return {".", path};
    return {FolderOf(path), path.substr(cut + 1)};
}

}  // namespace

Status WriteAndReplace(const std::string& path, const ByteProducer& produce) {
    const std::string shown = Quoted(path);
    auto cannot = [&](int code) {
        return Status::Failure("Cannot save " + shown + ": " + SystemError(code) + ".");
    };
    std::string target;
    int code = 0;
    if (!FollowLinks(path, target, code)) return cannot(code);
    const auto [folder, name] = FolderAndName(target);
    if (name.empty()) return Status::Failure(shown + " is a folder.");
    Descriptor dir;
    dir.Fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir.Fd < 0) return cannot(errno);
    return WriteInFolder(dir.Fd, folder, name, produce, shown);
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

std::string Utf8FromPath(const std::filesystem::path& path) { return path.native(); }

FolderHandle::~FolderHandle() {
    if (native_ != kClosed) ::close(static_cast<int>(native_));
}

bool FolderHandle::Open(const std::string& path, std::string* error) {
    if (native_ != kClosed) ::close(static_cast<int>(native_));
    native_ = kClosed;
    path_ = path;
    const int fd = ::open(path.empty() ? "." : path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (error) {
            *error = "Cannot open the folder " + file_io_detail::Quoted(path) + ": " +
                     std::strerror(errno) + ".";
        }
        return false;
    }
    native_ = fd;
    return true;
}

std::string FolderHandle::RealPath() const {
    if (native_ == kClosed) return {};
    return file_io_detail::RealPathOfDescriptor(static_cast<int>(native_));
}

bool ReadFileIn(const FolderHandle& folder, const std::string& name,
                std::vector<std::uint8_t>& bytes, std::string* error, const std::string& shown,
                std::string* realPath) {
    using file_io_detail::Quoted;
    bytes.clear();
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        bytes.clear();
        return false;
    };
    if (!folder.IsOpen() || name.empty() || name.find('/') != std::string::npos) {
        return fail("Cannot open " + Quoted(shown) + ": " + std::strerror(ENOENT) + ".");
    }
    const int dirFd = static_cast<int>(folder.Native());
    // Looked at before it is opened: opening a FIFO or a device can block or act on the device.
    struct stat st {};
    if (::fstatat(dirFd, name.c_str(), &st, 0) != 0) {
        return fail("Cannot open " + Quoted(shown) + ": " + std::strerror(errno) + ".");
    }
    if (S_ISDIR(st.st_mode)) return fail(Quoted(shown) + " is a folder.");
    if (!S_ISREG(st.st_mode)) return fail(Quoted(shown) + " is not a regular file.");
    file_io_detail::Descriptor file;
    file.Fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (file.Fd < 0)
        return fail("Cannot open " + Quoted(shown) + ": " + std::strerror(errno) + ".");
    if (::fstat(file.Fd, &st) != 0) return fail("Cannot read the size of " + Quoted(shown) + ".");
    if (S_ISDIR(st.st_mode)) return fail(Quoted(shown) + " is a folder.");
    if (!S_ISREG(st.st_mode)) return fail(Quoted(shown) + " is not a regular file.");
    if (realPath) *realPath = file_io_detail::RealPathOfDescriptor(file.Fd);
    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > SIZE_MAX / 2) {
        return fail("Cannot read the size of " + Quoted(shown) + ".");
    }
    const auto total = static_cast<std::size_t>(st.st_size);
    try {
        bytes.resize(total);
    } catch (const std::bad_alloc&) {
        return fail(Quoted(shown) + " is too large to read (" + std::to_string(total) + " bytes).");
    }
    if (!file_io_detail::ReadAll(file.Fd, bytes.data(), total)) {
        return fail("Cannot read " + Quoted(shown) + ".");
    }
    return true;
}

Status WriteFileAtomicIn(const FolderHandle& folder, const std::string& name,
                         const std::uint8_t* data, std::size_t size, const std::string& shown) {
    const std::string quoted = file_io_detail::Quoted(shown);
    if (!folder.IsOpen() || name.empty() || name == "." || name == ".." ||
        name.find('/') != std::string::npos) {
        return Status::Failure("Cannot save " + quoted + ": " + std::strerror(EINVAL) + ".");
    }
    std::string path = folder.RealPath();
    if (path.empty()) path = folder.Path();
    return file_io_detail::WriteInFolder(static_cast<int>(folder.Native()), path, name,
                                         file_io_detail::WholeBytes(data, size), quoted);
}

}  // namespace railkit::common

#endif  // !_WIN32
