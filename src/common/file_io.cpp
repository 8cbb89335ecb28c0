#include "common/file_io.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <random>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace railkit::common {
namespace {

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

bool SameTag(const std::uint8_t* bytes, std::string_view tag) {
    for (std::size_t i = 0; i < tag.size(); ++i) {
        auto upper = [](unsigned char c) {
            return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        };
        if (upper(bytes[i]) != upper(static_cast<unsigned char>(tag[i]))) return false;
    }
    return true;
}

// A fresh name for a temporary file: short, so that it fits in any folder that holds the target
// whatever the length of the target's own name.
std::string TemporaryName() {
    std::random_device random;
    const std::uint64_t bits = (static_cast<std::uint64_t>(random()) << 32) ^ random();
    char name[32];
    std::snprintf(name, sizeof name, ".rk%016llx", static_cast<unsigned long long>(bits));
    return name;
}

// Reads the total bytes of an open file through readAll into the buffer allocate gives: the tag
// first, when one is asked for and the file can hold it, so that a file of another kind is
// refused before the rest of it is read.
template <class ReadAllFn, class Allocate, class Fail>
bool ReadTaggedBody(const std::string& path, std::size_t total, std::string_view tag,
                    ReadAllFn&& readAll, Allocate&& allocate, Fail&& fail) {
    std::uint8_t head[8];
    std::size_t have = 0;
    if (!tag.empty() && tag.size() <= sizeof head && total >= tag.size()) {
        if (!readAll(head, tag.size())) return fail("Cannot read " + Quoted(path) + ".");
        if (!SameTag(head, tag)) {
            return fail(Quoted(path) + " does not start with the tag \"" + std::string(tag) +
                        "\".");
        }
        have = tag.size();
    }
    std::uint8_t* target = nullptr;
    try {
        target = allocate(total);
    } catch (const std::bad_alloc&) {
        return fail(Quoted(path) + " is too large to read (" + std::to_string(total) + " bytes).");
    }
    std::copy(head, head + have, target);
    if (!readAll(target + have, total - have)) return fail("Cannot read " + Quoted(path) + ".");
    return true;
}

// ---------------------------------------------------------------------------------------------
// Temporary files in flight.
//
// This is the one piece of process-wide state in the core, and it is there on purpose: when the
// user interrupts the program (Ctrl+C, SIGTERM, closing the console) during a save, the process
// ends inside that save, and nothing but a signal handler (a console control handler on Windows)
// can still remove the temporary file. The handler may only make async-signal-safe calls, so the
// registry is a fixed table of fixed buffers that saves claim and release with atomic state
// changes: no locks, no allocation. The handlers are installed on the first save and then
// forward to whatever handled the signal before (the default action ends the process).
// ---------------------------------------------------------------------------------------------
#ifdef _WIN32
using NativeChar = wchar_t;
#else
using NativeChar = char;
#endif

constexpr std::size_t kSlotCount = 16;
constexpr std::size_t kSlotChars = 4096;

enum SlotState : int { kFree, kFilling, kLive, kRemoving };

struct TemporarySlot {
    std::atomic<int> State{kFree};
    NativeChar Path[kSlotChars];
};
static_assert(std::atomic<int>::is_always_lock_free);

TemporarySlot gTemporaries[kSlotCount];

// Removes every registered temporary file. Async-signal-safe.
void RemoveTemporariesInFlight() {
    for (TemporarySlot& slot : gTemporaries) {
        int live = kLive;
        if (!slot.State.compare_exchange_strong(live, kRemoving)) continue;
#ifdef _WIN32
        DeleteFileW(slot.Path);
#else
        ::unlink(slot.Path);
#endif
        slot.State.store(kLive);
    }
}

#ifdef _WIN32
BOOL WINAPI OnConsoleControl(DWORD event) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT ||
        event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
        RemoveTemporariesInFlight();
    }
    return FALSE;  // the next handler (in the end the default one) still ends the process
}

void InstallInterruptHandlers() {
    static std::once_flag once;
    std::call_once(once, [] { SetConsoleCtrlHandler(OnConsoleControl, TRUE); });
}
#else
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
#endif

// Registers a temporary file for removal by the interrupt handlers while it lives. A path too
// long for the table, or a full table, is simply not registered: the save still works.
class TemporaryInFlight {
  public:
    explicit TemporaryInFlight(const std::basic_string<NativeChar>& path) {
        InstallInterruptHandlers();
        if (path.size() >= kSlotChars) return;
        for (std::size_t i = 0; i < kSlotCount; ++i) {
            int free = kFree;
            if (!gTemporaries[i].State.compare_exchange_strong(free, kFilling)) continue;
            std::copy(path.begin(), path.end(), gTemporaries[i].Path);
            gTemporaries[i].Path[path.size()] = 0;
            gTemporaries[i].State.store(kLive);
            slot_ = static_cast<int>(i);
            return;
        }
    }
    ~TemporaryInFlight() {
        if (slot_ < 0) return;
        // A handler on another thread may be removing the file right now: wait for it.
        for (;;) {
            int live = kLive;
            if (gTemporaries[slot_].State.compare_exchange_weak(live, kFree)) break;
        }
    }
    TemporaryInFlight(const TemporaryInFlight&) = delete;
    TemporaryInFlight& operator=(const TemporaryInFlight&) = delete;

  private:
    int slot_ = -1;
};

// The folder part of a path ("." when it has none), and the separator to put after it.
std::string FolderOf(const std::string& path) {
#ifdef _WIN32
    const auto cut = path.find_last_of("\\/");
#else
    const auto cut = path.find_last_of('/');
#endif
#ifdef _WIN32
    if (cut == std::string::npos && path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
#endif
    if (cut == std::string::npos) return ".";
    if (cut == 0) return path.substr(0, 1);
#ifdef _WIN32
    if (path[cut - 1] == ':') return path.substr(0, cut + 1);  // "C:\", "\\?\C:\"
#endif
    return path.substr(0, cut);
}

std::string JoinName(const std::string& folder, const std::string& name) {
    const char last = folder.empty() ? '/' : folder.back();
#ifdef _WIN32
    if (last == '\\' || last == '/' || last == ':') return folder + name;
    return folder + "\\" + name;
#else
    if (last == '/') return folder + name;
    return folder + "/" + name;
#endif
}

#ifdef _WIN32
// ---------------------------------------------------------------------------------------------
// Windows: every call goes through the wide API with the UTF-8 path converted at the call.
// ---------------------------------------------------------------------------------------------

// The UTF-16 form of a UTF-8 path; false when the text is not UTF-8.
bool Wide(const std::string& utf8, std::wstring& wide) {
    wide.clear();
    if (utf8.empty()) return true;
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                      static_cast<int>(utf8.size()), nullptr, 0);
    if (n <= 0) return false;
    wide.resize(static_cast<std::size_t>(n));
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                        wide.data(), n);
    return true;
}

std::string Narrow(const wchar_t* wide, std::size_t length) {
    if (length == 0) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), nullptr, 0,
                                      nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(std::max(n, 0)), '\0');
    if (n > 0) {
        WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), utf8.data(), n, nullptr,
                            nullptr);
    }
    return utf8;
}

// The system's sentence for a Windows error code, without its final full stop.
std::string SystemError(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string sentence = text ? Narrow(text, n) : std::string();
    if (text) LocalFree(text);
    while (!sentence.empty() && (sentence.back() == '\n' || sentence.back() == '\r' ||
                                 sentence.back() == ' ' || sentence.back() == '.')) {
        sentence.pop_back();
    }
    if (sentence.empty()) sentence = "Windows error " + std::to_string(code);
    return sentence;
}

std::string NotUtf8(const std::string& path) {
    return Quoted(path) + " is not a valid file name (its text is not UTF-8).";
}

bool Attributes(const std::string& path, WIN32_FILE_ATTRIBUTE_DATA& data) {
    std::wstring wide;
    return !path.empty() && Wide(path, wide) &&
           GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data);
}

struct Handle {
    HANDLE H = INVALID_HANDLE_VALUE;
    ~Handle() {
        if (H != INVALID_HANDLE_VALUE) CloseHandle(H);
    }
    explicit operator bool() const { return H != INVALID_HANDLE_VALUE; }
};

// The final path of an existing file or folder once its links are followed.
bool FinalPath(const std::wstring& path, std::wstring& final) {
    Handle h;
    h.H = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (!h) return false;
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            GetFinalPathNameByHandleW(h.H, buffer.data(), static_cast<DWORD>(buffer.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0) return false;
        if (n < buffer.size()) {
            buffer.resize(n);
            break;
        }
        buffer.resize(n + 1);
    }
    final = buffer;
    return true;
}

// What exists at a path: nothing, a regular file (with its attributes), or something else.
enum class Kind { Missing, File, Folder, Other, Unknown };

Kind KindOf(const std::wstring& path, DWORD& attributes, DWORD& error) {
    attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return Kind::Missing;
        return Kind::Unknown;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Kind::Folder;
    if (attributes & FILE_ATTRIBUTE_DEVICE) return Kind::Other;
    // Device names ("NUL", "CON", ...) and pipes answer to GetFileAttributes too.
    Handle h;
    h.H = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h && GetFileType(h.H) != FILE_TYPE_DISK) return Kind::Other;
    return Kind::File;
}

bool ReadAll(HANDLE file, std::uint8_t* target, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(file, target + done, chunk, &got, nullptr) || got == 0) return false;
        done += got;
    }
    return true;
}

template <class Allocate>
bool ReadInto(const std::string& path, std::string* error, std::string_view tag,
              Allocate&& allocate) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    std::wstring wide;
    if (!Wide(path, wide)) return fail(NotUtf8(path));
    DWORD attributes = 0, code = 0;
    switch (KindOf(wide, attributes, code)) {
        case Kind::Folder:
            return fail(Quoted(path) + " is a folder.");
        case Kind::Other:
            return fail(Quoted(path) + " is not a regular file.");
        default:
            break;
    }
    Handle file;
    file.H = CreateFileW(wide.c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (!file)
        return fail("Cannot open " + Quoted(path) + ": " + SystemError(GetLastError()) + ".");
    if (GetFileType(file.H) != FILE_TYPE_DISK)
        return fail(Quoted(path) + " is not a regular file.");
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.H, &size) || size.QuadPart < 0 ||
        static_cast<std::uint64_t>(size.QuadPart) > SIZE_MAX / 2) {
        return fail("Cannot read the size of " + Quoted(path) + ".");
    }
    const auto total = static_cast<std::size_t>(size.QuadPart);
    return ReadTaggedBody(
        path, total, tag,
        [&](std::uint8_t* target, std::size_t n) { return ReadAll(file.H, target, n); }, allocate,
        fail);
}

Status WriteAndReplace(const std::string& path, const FileProducer& produce) {
    const std::string shown = Quoted(path);
    auto cannot = [&](DWORD code) {
        return Status::Failure("Cannot save " + shown + ": " + SystemError(code) + ".");
    };
    std::wstring target;
    if (!Wide(path, target)) return Status::Failure(NotUtf8(path));
    DWORD attributes = 0, code = 0;
    Kind kind = KindOf(target, attributes, code);
    if (kind == Kind::File) {
        // The file a symbolic link leads to is the one replaced, in its own folder. Wine shows
        // a link of the Linux file system as a plain file, so the final path is asked for
        // every file; where a file system cannot tell it, the name as given is that file.
        std::wstring final;
        if (FinalPath(target, final)) {
            target = final;
            kind = KindOf(target, attributes, code);
        } else if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            return cannot(GetLastError());
        }
    }
    switch (kind) {
        case Kind::Unknown:
            return cannot(code);
        case Kind::Folder:
            return Status::Failure(shown + " is a folder.");
        case Kind::Other:
            return Status::Failure(shown + " is not a regular file.");
        case Kind::File:
            if (attributes & FILE_ATTRIBUTE_READONLY) {
                return Status::Failure(shown + " is read-only.");
            }
            break;
        case Kind::Missing:
            break;
    }
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD newAttributes =
        kind == Kind::File && (attributes & kKept) ? (attributes & kKept) : FILE_ATTRIBUTE_NORMAL;

    const std::string folder = FolderOf(Narrow(target.data(), target.size()));
    std::wstring temp;
    Handle file;
    std::unique_ptr<TemporaryInFlight> registered;
    for (int attempt = 0; attempt < 8 && !file; ++attempt) {
        Wide(JoinName(folder, TemporaryName()), temp);
        registered = std::make_unique<TemporaryInFlight>(temp);
        // FILE_SHARE_DELETE lets the console control handler delete it while it is being written.
        file.H = CreateFileW(temp.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                             newAttributes, nullptr);
        code = GetLastError();
        if (!file && code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) break;
    }
    if (!file) return cannot(code);

    bool ok = true;
    const ByteSink sink = [&](const std::uint8_t* data, std::size_t size) {
        std::size_t done = 0;
        while (ok && done < size) {
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
            DWORD written = 0;
            ok = WriteFile(file.H, data + done, chunk, &written, nullptr) && written == chunk;
            if (!ok) code = GetLastError();
            done += written;
        }
        return ok;
    };
    produce(sink);
    if (ok) {
        ok = FlushFileBuffers(file.H);
        code = GetLastError();
    }
    CloseHandle(file.H);
    file.H = INVALID_HANDLE_VALUE;
    if (!ok) {
        DeleteFileW(temp.c_str());
        return cannot(code);
    }
    if (!MoveFileExW(temp.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        code = GetLastError();
        DeleteFileW(temp.c_str());
        return cannot(code);
    }
    return Status::Success();
}

#else
// ---------------------------------------------------------------------------------------------
// POSIX
// ---------------------------------------------------------------------------------------------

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

template <class Allocate>
bool ReadInto(const std::string& path, std::string* error, std::string_view tag,
              Allocate&& allocate) {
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
#endif

}  // namespace

bool FileExists(const std::string& path) {
#ifdef _WIN32
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return Attributes(path, data) &&
           !(data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
#else
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
#endif
}

bool FolderExists(const std::string& path) {
#ifdef _WIN32
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return Attributes(path, data) && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
#else
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
#endif
}

bool PathExists(const std::string& path) {
#ifdef _WIN32
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return Attributes(path, data);
#else
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
#endif
}

std::optional<std::uint64_t> FileSize(const std::string& path) {
#ifdef _WIN32
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!Attributes(path, data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return std::nullopt;
    }
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
#else
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
#endif
}

std::filesystem::path PathFromUtf8(std::string_view utf8) {
#ifdef _WIN32
    std::wstring wide;
    if (!utf8.empty()) {
        const int n =
            MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
        wide.resize(static_cast<std::size_t>(std::max(n, 0)));
        if (n > 0) {
            MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                                n);
        }
    }
    return std::filesystem::path(wide);
#else
    return std::filesystem::path(std::string(utf8));
#endif
}

std::string Utf8FromPath(const std::filesystem::path& path) {
#ifdef _WIN32
    return Narrow(path.native().data(), path.native().size());
#else
    return path.native();
#endif
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string* error,
                   std::string_view expectedTag) {
    bytes.clear();
    const bool ok = !path.empty() && ReadInto(path, error, expectedTag, [&](std::size_t size) {
        bytes.resize(size);
        return bytes.data();
    });
    if (path.empty() && error) *error = "No file name was given.";
    if (!ok) bytes.clear();
    return ok;
}

bool FileBytes::Load(const std::string& path, std::string* error, std::string_view expectedTag) {
    data_.reset();
    size_ = 0;
    const bool ok = !path.empty() && ReadInto(path, error, expectedTag, [&](std::size_t size) {
        data_.reset(new std::uint8_t[size ? size : 1]);
        size_ = size;
        return data_.get();
    });
    if (path.empty() && error) *error = "No file name was given.";
    if (!ok) {
        data_.reset();
        size_ = 0;
    }
    return ok;
}

Status WriteFileAtomic(const std::string& path, const std::uint8_t* data, std::size_t size) {
    if (path.empty()) return Status::Failure("No file name was given.");
    return WriteAndReplace(path, [&](const ByteSink& sink) { sink(data, size); });
}

Status WriteFileAtomicStreamed(const std::string& path, const FileProducer& produce) {
    if (path.empty()) return Status::Failure("No file name was given.");
    return WriteAndReplace(path, produce);
}

}  // namespace railkit::common
