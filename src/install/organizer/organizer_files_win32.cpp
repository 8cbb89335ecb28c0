// The Windows half of the organizer's file routines: wide calls on UTF-16 paths.
#ifdef _WIN32

#include <windows.h>

#include <string>

#include "common/ansi_text.h"
#include "install/organizer/organizer_files_platform.h"

namespace railkit::install {
namespace fs = std::filesystem;
namespace organizer_detail {
namespace {

// A handle closed when it goes out of scope.
struct Handle {
    HANDLE Value = INVALID_HANDLE_VALUE;
    ~Handle() {
        if (Value != INVALID_HANDLE_VALUE) CloseHandle(Value);
    }
};

// The path an open handle really names, in the "C:\..." form; empty when unknown.
std::string FinalPathOf(const fs::path& path) {
    Handle h;
    h.Value = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h.Value == INVALID_HANDLE_VALUE) return {};
    std::wstring buffer(512, L'\0');
    DWORD got =
        GetFinalPathNameByHandleW(h.Value, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
    if (got >= buffer.size()) {
        buffer.assign(got + 1, L'\0');
        got =
            GetFinalPathNameByHandleW(h.Value, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
    }
    if (got == 0 || got >= buffer.size()) return {};
    buffer.resize(got);
    if (buffer.rfind(L"\\\\?\\UNC\\", 0) == 0) {
        buffer = L"\\\\" + buffer.substr(8);
    } else if (buffer.rfind(L"\\\\?\\", 0) == 0) {
        buffer = buffer.substr(4);
    }
    return Trimmed(Utf8Of(fs::path(buffer)));
}

}  // namespace

std::string LastError() { return "Windows error " + std::to_string(GetLastError()); }

// Names Windows opens as devices in every folder: CON, PRN, AUX, NUL, COM1-9 and LPT1-9, with
// any extension.
bool IsDeviceName(const std::string& name) {
    std::string base = common::ToUpperAscii(name.substr(0, name.find('.')));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
           base[3] >= '1' && base[3] <= '9';
}

common::Status RenameNoReplace(const std::string& source, const std::string& target) {
    const std::string prefix = "Cannot move " + Quoted(source) + " to " + Quoted(target);
    if (MoveFileExW(PathFromUtf8(source).c_str(), PathFromUtf8(target).c_str(), 0))
        return common::Status::Success();
    return common::Status::Failure(prefix + " (" + LastError() + ").");
}

common::Status RenameNoReplaceIn(const common::FolderHandle& from, const std::string& sourceName,
                                 const common::FolderHandle& into, const std::string& targetName,
                                 const std::string& source, const std::string& target) {
    // The folders are held without delete sharing, so neither can be renamed away meanwhile.
    const std::string fromPath = from.RealPath();
    const std::string intoPath = into.RealPath();
    if (fromPath.empty() || intoPath.empty()) {
        return common::Status::Failure("Cannot move " + Quoted(source) + " to " + Quoted(target) +
                                       ".");
    }
    return RenameNoReplace(Joined(fromPath, sourceName), Joined(intoPath, targetName));
}

std::vector<std::string> NormalFileNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(PathFromUtf8(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const std::string name = Utf8Of(it->path().filename());
        const DWORD attributes = GetFileAttributesW(it->path().c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES ||
            (attributes &
             (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY))) {
            continue;
        }
        names.push_back(name);
    }
    return names;
}

std::vector<std::string> EntryNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(PathFromUtf8(folder.empty() ? "." : folder), ec), end;
         !ec && it != end; it.increment(ec)) {
        names.push_back(Utf8Of(it->path().filename()));
    }
    return names;
}

EntryKind KindOfPath(const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(PathFromUtf8(path), ec);
    switch (status.type()) {
        case fs::file_type::regular:
            return EntryKind::File;
        case fs::file_type::directory:
            return EntryKind::Folder;
        case fs::file_type::not_found:
        case fs::file_type::none:
            return EntryKind::Missing;
        default:
            return EntryKind::Other;
    }
}

bool IsAbsolute(std::string_view path) { return PathFromUtf8(std::string(path)).is_absolute(); }

bool RealPathOfEntry(const std::string& at, bool isRoot, const std::string& abovePath,
                     std::string_view name, std::string& real, bool& exists) {
    const DWORD attributes = GetFileAttributesW(PathFromUtf8(at).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD why = GetLastError();
        if (isRoot || (why != ERROR_FILE_NOT_FOUND && why != ERROR_PATH_NOT_FOUND)) return false;
        real = Joined(abovePath, name);
        exists = false;
        return true;
    }
    exists = true;
    // Where it really lies is asked of the handle of what opens: Wine shows a link of the Linux
    // file system as a plain file or folder, without the reparse-point attribute.
    const std::string final = FinalPathOf(PathFromUtf8(at));
    if (final.empty()) {
        if (isRoot) {
            real = at;
            return true;
        }
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return false;
        real = Joined(abovePath, name);
        return true;
    }
    // The final path spells the names as the file system does; the path as found keeps the
    // spelling the resolver matched, so it is kept when both name the same place.
    const std::string joined = isRoot ? at : Joined(abovePath, name);
    real = PathWithin(final, joined) && PathWithin(joined, final) ? joined : final;
    return true;
}

}  // namespace organizer_detail

bool PathWithin(const std::string& folder, const std::string& path) {
    if (folder.empty() || path.empty()) return false;
    const std::string base = organizer_detail::Trimmed(folder);
    const std::string full = organizer_detail::Trimmed(path);
    // Windows matches names without regard to case, with its own table for all of Unicode.
    const std::wstring a = PathFromUtf8(base).wstring();
    const std::wstring b = PathFromUtf8(full).wstring();
    if (a.empty() || b.size() < a.size()) return false;
    if (CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                             static_cast<int>(a.size()), TRUE) != CSTR_EQUAL) {
        return false;
    }
    return b.size() == a.size() || a.back() == L'\\' || a.back() == L'/' || b[a.size()] == L'\\' ||
           b[a.size()] == L'/';
}

}  // namespace railkit::install

#endif  // _WIN32
