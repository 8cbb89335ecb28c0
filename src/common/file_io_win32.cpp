// The Windows half of file_io: every call goes through the wide API with the UTF-8 path
// converted at the call, and a console control handler removes a save's temporary file when the
// console is interrupted or closed.
#ifdef _WIN32

#include <windows.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "common/file_io.h"
#include "common/file_io_platform.h"

namespace railkit::common {
namespace file_io_detail {
namespace {

BOOL WINAPI OnConsoleControl(DWORD event) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT ||
        event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
        RemoveTemporariesInFlight();
    }
    return FALSE;  // the next handler (in the end the default one) still ends the process
}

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

}  // namespace

bool ReadInto(const std::string& path, std::string* error, std::string_view tag,
              const Allocator& allocate) {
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

void RemoveNativeFile(const NativeChar* path) { DeleteFileW(path); }

void InstallInterruptHandlers() {
    static std::once_flag once;
    std::call_once(once, [] { SetConsoleCtrlHandler(OnConsoleControl, TRUE); });
}

std::string FolderOf(const std::string& path) {
    const auto cut = path.find_last_of("\\/");
    if (cut == std::string::npos && path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
    if (cut == std::string::npos) return ".";
    if (cut == 0) return path.substr(0, 1);
    if (path[cut - 1] == ':') return path.substr(0, cut + 1);  // "C:\", "\\?\C:\"
    return path.substr(0, cut);
}

std::string JoinName(const std::string& folder, const std::string& name) {
    const char last = folder.empty() ? '/' : folder.back();
    if (last == '\\' || last == '/' || last == ':') return folder + name;
    return folder + "\\" + name;
}

}  // namespace file_io_detail

using file_io_detail::Attributes;
using file_io_detail::Narrow;

bool FileExists(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return Attributes(path, data) &&
           !(data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

bool FolderExists(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return Attributes(path, data) && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool PathExists(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return Attributes(path, data);
}

std::optional<std::uint64_t> FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!Attributes(path, data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return std::nullopt;
    }
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::filesystem::path PathFromUtf8(std::string_view utf8) {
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
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    return Narrow(path.native().data(), path.native().size());
}

}  // namespace railkit::common

#endif  // _WIN32
