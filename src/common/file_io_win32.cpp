// The Windows half of file_io: every call goes through the wide API with the UTF-8 path
// converted at the call, and a console control handler removes a save's temporary file when the
// console is interrupted or closed.
#ifdef _WIN32

#include <windows.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>

#include "common/file_io.h"
#include "common/file_io_platform.h"

namespace railkit::common {
namespace file_io_detail {
namespace {

// The system runs this on a thread of its own, so the save may still be writing while the
// temporary files are deleted. That is why it goes through the table of files in flight and shares
// no other state with the save.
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
    // An empty text is settled here because MultiByteToWideChar fails on a length of zero, which
    // would look the same as text that is not UTF-8.
    if (utf8.empty()) return true;
    // The first call only measures and, with MB_ERR_INVALID_CHARS, returns 0 for malformed text;
    // the second fills the buffer. As the length is passed explicitly, n counts no terminator.
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                      static_cast<int>(utf8.size()), nullptr, 0);
    if (n <= 0) return false;
    wide.resize(static_cast<std::size_t>(n));
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                        wide.data(), n);
    return true;
}

// The way back from Wide, for names the system gives. It has no failure result: when the
// conversion fails the text is empty, so callers that need a path must test for that.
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
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
    // the pointer, hence the cast of &text and the LocalFree below. FORMAT_MESSAGE_IGNORE_INSERTS
    // leaves placeholders such as %1 as they stand, since there are no arguments to fill them.
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string sentence = text ? Narrow(text, n) : std::string();
    if (text) LocalFree(text);
    // "Access is denied.\r\n" becomes "Access is denied", so that a caller can close its own
    // sentence with one full stop.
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

// Shared by the existence and size queries below. An empty path, one that is not UTF-8 and one the
// system cannot look up all give false, with data not to be used.
bool Attributes(const std::string& path, WIN32_FILE_ATTRIBUTE_DATA& data) {
    std::wstring wide;
    return !path.empty() && Wide(path, wide) &&
           GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data);
}

// Closes H when the scope ends. Code that closes H earlier must set it back to
// INVALID_HANDLE_VALUE, as the save does, or it would be closed twice. That value, not null, is
// what CreateFileW returns on failure.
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
    // FILE_FLAG_BACKUP_SEMANTICS is what allows a folder to be opened. Without
    // FILE_FLAG_OPEN_REPARSE_POINT the open follows links, so the handle stands for what they lead
    // to.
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
        // On success n is the length without the terminator, so it is below the buffer size;
        // otherwise it is the size needed, terminator included. With a MAX_PATH of 260 and a path
        // of 300 characters, the first call returns 301, the buffer grows to 302 and the second
        // call returns 300.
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

// Sets error only when the attributes cannot be read; attributes is then INVALID_FILE_ATTRIBUTES,
// which has every bit set and must not be tested for single flags. For a symbolic link the
// attributes are those of the link itself.
Kind KindOf(const std::wstring& path, DWORD& attributes, DWORD& error) {
    attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        error = GetLastError();
        // A missing parent folder counts as Missing too. A save then goes on and fails when it
        // creates its temporary file, which gives the system's reason.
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
    // When the open fails, for lack of access for instance, the answer stays File, and the
    // caller's own open reports the reason.
    if (h && GetFileType(h.H) != FILE_TYPE_DISK) return Kind::Other;
    return Kind::File;
}

// Opens the regular file at path to read it through, named shown in the messages. False with the
// reason in why when it is a folder or not a regular file, or cannot be opened.
bool OpenToRead(const std::wstring& path, const std::string& shown, Handle& file,
                std::string& why) {
    DWORD attributes = 0, code = 0;
    const Kind kind = KindOf(path, attributes, code);
    if (kind == Kind::Folder) {
        why = Quoted(shown) + " is a folder.";
        return false;
    }
    if (kind != Kind::Other) {
        file.H = CreateFileW(path.c_str(), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (!file) {
            why = "Cannot open " + Quoted(shown) + ": " + SystemError(GetLastError()) + ".";
            return false;
        }
        if (GetFileType(file.H) == FILE_TYPE_DISK) return true;
    }
    why = Quoted(shown) + " is not a regular file.";
    return false;
}

// The size of an open file, when it can be told and read into memory whole.
std::optional<std::size_t> SizeToRead(HANDLE file) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size) || size.QuadPart < 0 ||
        static_cast<std::uint64_t>(size.QuadPart) > SIZE_MAX / 2) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(size.QuadPart);
}

bool ReadAll(HANDLE file, std::uint8_t* target, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        // ReadFile takes a 32-bit count, so a large file is read in pieces of at most 1 GiB: 2.5
        // GiB takes pieces of 1, 1 and 0.5 GiB when each is filled.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
        DWORD got = 0;
        // Zero bytes without an error is the end of the file: it has become shorter than the size
        // measured before. Without this test the loop would not end.
        if (!ReadFile(file, target + done, chunk, &got, nullptr) || got == 0) return false;
        done += got;
    }
    return true;
}

// Files from this size up to kMapAtMost are mapped when they can be (FileBytes); smaller ones are
// read into memory the heap already holds, and a larger one is read (or refused as too large to
// read) as before.
constexpr std::uint64_t kMapAtLeast = 256 * 1024;
constexpr std::uint64_t kMapAtMost = 256 * 1024 * 1024;

// True when path lies on a fixed drive. A mapped file on a network or removable drive that goes
// away while it is read would end the program; no other program can shorten a mapped file on a
// fixed drive.
bool OnFixedDrive(const std::wstring& path) {
    wchar_t volume[MAX_PATH + 1];
    return GetVolumePathNameW(path.c_str(), volume, MAX_PATH + 1) &&
           GetDriveTypeW(volume) == DRIVE_FIXED;
}

// A read-only view of the first size bytes of an open file, or null when the system does not
// give one.
std::shared_ptr<const std::uint8_t> MapWhole(HANDLE file, std::size_t size) {
    HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (mapping == nullptr) return nullptr;
    void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, size);
    CloseHandle(mapping);  // the view keeps the mapping while it lives
    if (view == nullptr) return nullptr;
    return std::shared_ptr<const std::uint8_t>(
        static_cast<const std::uint8_t*>(view),
        [](const std::uint8_t* bytes) { UnmapViewOfFile(bytes); });
}

}  // namespace

bool ReadInto(const std::string& path, std::string* error, std::string_view tag,
              const Allocator& allocate, const ViewTaker& takeView) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    std::wstring wide;
    if (!Wide(path, wide)) return fail(NotUtf8(path));
    Handle file;
    std::string why;
    if (!OpenToRead(wide, path, file, why)) return fail(why);
    const std::optional<std::size_t> size = SizeToRead(file.H);
    if (!size) return fail("Cannot read the size of " + Quoted(path) + ".");
    const std::size_t total = *size;
    if (takeView && total >= kMapAtLeast && total <= kMapAtMost && OnFixedDrive(wide)) {
        if (std::shared_ptr<const std::uint8_t> view = MapWhole(file.H, total)) {
            const std::string refusal = TagRefusal(path, total, tag, view.get());
            if (!refusal.empty()) return fail(refusal);
            takeView(std::move(view), total);
            return true;
        }
    }
    return ReadTaggedBody(
        path, total, tag,
        [&](std::uint8_t* target, std::size_t n) { return ReadAll(file.H, target, n); }, allocate,
        fail);
}

namespace {

// WriteAndReplace with messages that name shown (already quoted).
Status WriteAndReplaceShown(const std::string& path, const ByteProducer& produce,
                            const std::string& shown) {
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
            // The first answer described the name as given, perhaps a link. The read-only test and
            // the attributes to keep must come from the file that will be replaced.
            kind = KindOf(target, attributes, code);
        } else if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            return cannot(GetLastError());
        }
    }
    switch (kind) {
        // Something may exist here that could not be examined, so it is not treated as a free
        // name.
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
    // The kind is tested first because attributes has every bit set when the file is missing. A
    // hidden file with the archive bit keeps both; one with none of the kept bits gets
    // FILE_ATTRIBUTE_NORMAL, which is valid only on its own.
    const DWORD newAttributes =
        kind == Kind::File && (attributes & kKept) ? (attributes & kKept) : FILE_ATTRIBUTE_NORMAL;

    // The temporary file goes into the target's own folder so that the final move is a rename
    // within one volume; MOVEFILE_COPY_ALLOWED is not given, so a move to another volume would
    // fail.
    const std::string folder = FolderOf(Narrow(target.data(), target.size()));
    std::wstring temp;
    Handle file;
    std::unique_ptr<TemporaryInFlight> registered;
    for (int attempt = 0; attempt < 8 && !file; ++attempt) {
        Wide(JoinName(folder, TemporaryName()), temp);
        // Registered before the file is created, so that an interrupt just after the creation
        // already finds the name in the table.
        registered = std::make_unique<TemporaryInFlight>(temp);
        // FILE_SHARE_DELETE lets the console control handler delete it while it is being written.
        file.H = CreateFileW(temp.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                             newAttributes, nullptr);
        code = GetLastError();
        // Only a name already taken is worth another try with a fresh one; CREATE_NEW reports it
        // instead of opening the existing file. Other errors would come back each time, so they
        // end the loop.
        if (!file && code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) break;
    }
    if (!file) return cannot(code);

    bool ok = true;
    DWORD writeError = 0;
    // Once a write fails, ok stays false and later calls write nothing and return false, so a
    // producer that ignores the result cannot add bytes after a gap. A short write counts as a
    // failure as well.
    const ByteSink sink = [&](const std::uint8_t* data, std::size_t size) {
        std::size_t done = 0;
        while (ok && done < size) {
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
            DWORD written = 0;
            ok = WriteFile(file.H, data + done, chunk, &written, nullptr) && written == chunk;
            if (!ok) writeError = GetLastError();
            done += written;
        }
        return ok;
    };
    const Status produced = produce(sink);
    // A failed write takes precedence over the producer's status, as the producer may have failed
    // just because the sink returned false. The message then carries the system's reason.
    if (ok && !produced) {
        CloseHandle(file.H);
        file.H = INVALID_HANDLE_VALUE;
        DeleteFileW(temp.c_str());
        return produced;
    }
    code = writeError;
    if (ok) {
        // The bytes are flushed before the rename, so that the target's name does not come to
        // stand for contents still waiting in the cache. The error code is taken before
        // CloseHandle can change it.
        ok = FlushFileBuffers(file.H);
        code = GetLastError();
    }
    CloseHandle(file.H);
    file.H = INVALID_HANDLE_VALUE;
    if (!ok) {
        DeleteFileW(temp.c_str());
        return cannot(code);
    }
    // Until this call succeeds the old file is untouched, and each failure above leaves it in
    // place. MOVEFILE_WRITE_THROUGH makes the call wait until the move has reached the disk.
    if (!MoveFileExW(temp.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        code = GetLastError();
        DeleteFileW(temp.c_str());
        return cannot(code);
    }
    // The temporary name stays registered until the return. After the move it no longer exists, so
    // an interrupt here finds nothing to delete under it.
    return Status::Success();
}

// The final path of an open handle in the "C:\\..." form; empty when the system cannot tell.
std::string FinalPathOfHandle(HANDLE h) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            GetFinalPathNameByHandleW(h, buffer.data(), static_cast<DWORD>(buffer.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0) return {};
        if (n < buffer.size()) {
            buffer.resize(n);
            break;
        }
        buffer.resize(n + 1);
    }
    // The UNC prefix is tested first because it also begins with the shorter one. Dropping its 8
    // characters turns "\\?\UNC\server\share" into "\\server\share"; dropping 4 turns
    // "\\?\C:\data" into "C:\data".
    if (buffer.rfind(L"\\\\?\\UNC\\", 0) == 0) {
        buffer = L"\\\\" + buffer.substr(8);
    } else if (buffer.rfind(L"\\\\?\\", 0) == 0) {
        buffer = buffer.substr(4);
    }
    return Narrow(buffer.data(), buffer.size());
}

// True when a and b name the same path, letter case aside, as Windows compares names.
bool SamePath(const std::string& a, const std::string& b) {
    std::wstring x, y;
    // Text that cannot be converted matches nothing. Trailing separators are then dropped from
    // both sides, so "C:\data\" equals "C:\data"; separators inside the path must be the same
    // character.
    if (!Wide(a, x) || !Wide(b, y)) return false;
    while (!x.empty() && (x.back() == L'\\' || x.back() == L'/')) x.pop_back();
    while (!y.empty() && (y.back() == L'\\' || y.back() == L'/')) y.pop_back();
    // The comparison goes by character values with case ignored, whatever the user's language. It
    // must be held against CSTR_EQUAL, since "less" and "greater" are nonzero results too.
    return CompareStringOrdinal(x.c_str(), static_cast<int>(x.size()), y.c_str(),
                                static_cast<int>(y.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

Status WriteAndReplace(const std::string& path, const ByteProducer& produce) {
    return WriteAndReplaceShown(path, produce, Quoted(path));
}

void RemoveNativeFile(const NativeChar* path) { DeleteFileW(path); }

// Handlers run from the last installed to the first, so this one is called before those the
// program installed earlier, and its FALSE passes the event on to them.
void InstallInterruptHandlers() {
    static std::once_flag once;
    std::call_once(once, [] { SetConsoleCtrlHandler(OnConsoleControl, TRUE); });
}

std::string FolderOf(const std::string& path) {
    const auto cut = path.find_last_of("\\/");
    // "C:a.txt" gives "C:", the current folder of that drive. It is neither "." nor the root
    // "C:\".
    if (cut == std::string::npos && path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
    if (cut == std::string::npos) return ".";
    if (cut == 0) return path.substr(0, 1);
    if (path[cut - 1] == ':') return path.substr(0, cut + 1);  // "C:\", "\\?\C:\"
    return path.substr(0, cut);
}

std::string JoinName(const std::string& folder, const std::string& name) {
    const char last = folder.empty() ? '/' : folder.back();
    // No separator after a colon: "C:" and "a.txt" must give "C:a.txt", as "C:\a.txt" would be in
    // the root of the drive. An empty folder gives the name alone.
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
    // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
    // For 5 GiB the halves are 1 and 1073741824, which make 5368709120.
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Unlike Wide this has no way to report bad text: MB_ERR_INVALID_CHARS is left out, so malformed
// bytes become replacement characters. An empty text gives an empty path.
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

FolderHandle::~FolderHandle() {
    if (native_ != kClosed) CloseHandle(reinterpret_cast<HANDLE>(native_));
}

bool FolderHandle::Open(const std::string& path, std::string* error) {
    using file_io_detail::Quoted;
    // The folder held before is let go first, so a failed Open leaves the object closed and not on
    // its old folder, though path_ already holds the new text.
    if (native_ != kClosed) CloseHandle(reinterpret_cast<HANDLE>(native_));
    native_ = kClosed;
    path_ = path;
    std::wstring wide;
    if (!file_io_detail::Wide(path.empty() ? "." : path, wide)) {
        if (error) *error = file_io_detail::NotUtf8(path);
        return false;
    }
    // Without FILE_SHARE_DELETE: while it is held, the folder cannot be renamed or removed.
    const HANDLE h = CreateFileW(wide.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        if (error) {
            *error = "Cannot open the folder " + Quoted(path) + ": " +
                     file_io_detail::SystemError(GetLastError()) + ".";
        }
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    // FILE_FLAG_BACKUP_SEMANTICS opens plain files as well as folders, so the kind is checked on
    // the handle, and native_ is set only after that.
    if (!GetFileInformationByHandle(h, &info) ||
        !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(h);
        if (error) *error = Quoted(path) + " is not a folder.";
        return false;
    }
    native_ = reinterpret_cast<std::intptr_t>(h);
    return true;
}

// Empty both for a closed folder and when the system cannot tell. ReadFileIn then falls back on
// Path(), while WriteFileAtomicIn refuses.
std::string FolderHandle::RealPath() const {
    if (native_ == kClosed) return {};
    return file_io_detail::FinalPathOfHandle(reinterpret_cast<HANDLE>(native_));
}

bool ReadFileIn(const FolderHandle& folder, const std::string& name,
                std::vector<std::uint8_t>& bytes, std::string* error, const std::string& shown,
                std::string* realPath) {
    using namespace file_io_detail;
    bytes.clear();
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        bytes.clear();
        return false;
    };
    std::string base = folder.RealPath();
    if (base.empty()) base = folder.Path();
    std::wstring wide;
    if (!folder.IsOpen() || name.empty() || name.find_first_of("\\/") != std::string::npos ||
        !Wide(JoinName(base, name), wide)) {
        return fail("Cannot open " + Quoted(shown) + ": " + SystemError(ERROR_FILE_NOT_FOUND) +
                    ".");
    }
    Handle file;
    std::string why;
    if (!OpenToRead(wide, shown, file, why)) return fail(why);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.H, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return fail(Quoted(shown) + " is not a regular file.");
    }
    if (realPath) *realPath = FinalPathOfHandle(file.H);
    const std::optional<std::size_t> size = SizeToRead(file.H);
    if (!size) return fail("Cannot read the size of " + Quoted(shown) + ".");
    const std::size_t total = *size;
    try {
        bytes.resize(total);
    } catch (const std::bad_alloc&) {
        return fail(Quoted(shown) + " is too large to read (" + std::to_string(total) + " bytes).");
    }
    if (!ReadAll(file.H, bytes.data(), total)) return fail("Cannot read " + Quoted(shown) + ".");
    return true;
}

Status WriteFileAtomicIn(const FolderHandle& folder, const std::string& name,
                         const std::uint8_t* data, std::size_t size, const std::string& shown) {
    using namespace file_io_detail;
    const std::string quoted = Quoted(shown);
    const std::string base = folder.RealPath();
    // There is no fallback on Path() here, because the link test below compares full paths in the
    // form RealPath gives. A colon is refused because "a.txt:b" names a stream inside a.txt and
    // "C:b" a place on a drive.
    if (!folder.IsOpen() || base.empty() || name.empty() || name == "." || name == ".." ||
        name.find_first_of("\\/:") != std::string::npos) {
        return Status::Failure("Cannot save " + quoted + ": " + SystemError(ERROR_INVALID_NAME) +
                               ".");
    }
    const std::string target = JoinName(base, name);
    std::wstring wide;
    if (!Wide(target, wide)) return Status::Failure(NotUtf8(shown));
    // A link, whether Windows shows it as a reparse point or (under Wine) as a plain file that
    // leads somewhere else, is refused.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        // FinalPathOfHandle gives the same form as the folder's RealPath.
        Handle h;
        h.H = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        const std::string final = h ? FinalPathOfHandle(h.H) : std::string();
        // For "a.cfg" in "C:\data" that leads to "D:\b.cfg", the two paths differ and the save is
        // refused; "A.CFG" on disk still matches. When the file cannot be opened, final is empty
        // and the reparse attribute alone decides.
        const bool elsewhere = !final.empty() && !SamePath(final, target);
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) || elsewhere) {
            return Status::Failure(quoted + " is a symbolic link.");
        }
    }
    // The checks for a folder, a device or a read-only file are left to this call, which looks at
    // the target again.
    return WriteAndReplaceShown(target, WholeBytes(data, size), quoted);
}

}  // namespace railkit::common

#endif  // _WIN32
