#include "common/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace railkit::common {
namespace fs = std::filesystem;

namespace {

// Paths are byte strings: UTF-8 on POSIX systems, the ANSI code page on Windows.
fs::path PathOf(const std::string& path) { return fs::path(path); }

std::string SystemError() { return std::strerror(errno); }

std::string TemporaryNameBeside(const std::string& path) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".tmp%016llx",
                  static_cast<unsigned long long>(random()));
    return path + suffix;
}

#ifdef _WIN32
Status WriteAndReplace(const std::string& path, const std::string& temp, const std::uint8_t* data,
                       std::size_t size) {
    HANDLE file = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return Status::Failure("Cannot create \"" + temp + "\" (Windows error " +
                               std::to_string(GetLastError()) + ").");
    }
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < size) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
        DWORD written = 0;
        ok = WriteFile(file, data + done, chunk, &written, nullptr) && written == chunk;
        done += written;
    }
    ok = ok && FlushFileBuffers(file);
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (!ok) {
        DeleteFileA(temp.c_str());
        return Status::Failure("Cannot write \"" + path + "\" (Windows error " +
                               std::to_string(error) + ").");
    }
    if (!MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD moveError = GetLastError();
        DeleteFileA(temp.c_str());
        return Status::Failure("Cannot replace \"" + path + "\" (Windows error " +
                               std::to_string(moveError) + ").");
    }
    return Status::Success();
}
#else
Status WriteAndReplace(const std::string& path, const std::string& temp, const std::uint8_t* data,
                       std::size_t size) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return Status::Failure("Cannot create \"" + temp + "\": " + SystemError() + ".");
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            const std::string reason = SystemError();
            ::close(fd);
            ::unlink(temp.c_str());
            return Status::Failure("Cannot write \"" + path + "\": " + reason + ".");
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const std::string reason = SystemError();
        ::unlink(temp.c_str());
        return Status::Failure("Cannot write \"" + path + "\": " + reason + ".");
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string reason = SystemError();
        ::unlink(temp.c_str());
        return Status::Failure("Cannot replace \"" + path + "\": " + reason + ".");
    }
    return Status::Success();
}
#endif

}  // namespace

bool FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(PathOf(path), ec);
}

bool FolderExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(PathOf(path), ec);
}

std::optional<std::uint64_t> FileSize(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(PathOf(path), ec);
    if (ec) return std::nullopt;
    return static_cast<std::uint64_t>(size);
}

namespace {

// Opens path, sizes the target through allocate(size) and reads the whole file into it at once.
template <class Allocate>
bool ReadInto(const std::string& path, std::string* error, Allocate&& allocate) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return fail("Cannot open \"" + path + "\": " + SystemError() + ".");
    std::error_code ec;
    const auto size = fs::file_size(PathOf(path), ec);
    if (ec) {
        std::fclose(file);
        return fail("Cannot read the size of \"" + path + "\".");
    }
    std::uint8_t* target = allocate(static_cast<std::size_t>(size));
    const std::size_t got = size ? std::fread(target, 1, static_cast<std::size_t>(size), file) : 0;
    const bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (readError || got != size) return fail("Cannot read \"" + path + "\".");
    return true;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string* error) {
    const bool ok = ReadInto(path, error, [&](std::size_t size) {
        bytes.resize(size);
        return bytes.data();
    });
    if (!ok) bytes.clear();
    return ok;
}

bool FileBytes::Load(const std::string& path, std::string* error) {
    const bool ok = ReadInto(path, error, [&](std::size_t size) {
        data_.reset(new std::uint8_t[size ? size : 1]);
        size_ = size;
        return data_.get();
    });
    if (!ok) {
        data_.reset();
        size_ = 0;
    }
    return ok;
}

Status WriteFileAtomic(const std::string& path, const std::uint8_t* data, std::size_t size) {
    if (path.empty()) return Status::Failure("No file name was given.");
    if (FolderExists(path)) return Status::Failure("\"" + path + "\" is a folder.");
    return WriteAndReplace(path, TemporaryNameBeside(path), data, size);
}

}  // namespace railkit::common
