// Whole-file reading and atomic whole-file replacement.
//
// Every path is UTF-8 text, on every system. On Windows each call converts it to UTF-16 and uses
// the wide API, so any file name the system allows can be opened and saved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"

namespace railkit::common {

// True when path names an existing regular file (symbolic links are followed).
bool FileExists(const std::string& path);

// True when path names an existing folder (symbolic links are followed).
bool FolderExists(const std::string& path);

// True when anything exists at path once symbolic links are followed: a file, a folder, a FIFO,
// a device.
bool PathExists(const std::string& path);

// The size of the file in bytes, or nothing when it does not exist, is a folder or cannot be
// examined.
std::optional<std::uint64_t> FileSize(const std::string& path);

// The path of UTF-8 text, built the way the system expects (UTF-16 on Windows). Malformed UTF-8
// becomes U+FFFD; never throws.
std::filesystem::path PathFromUtf8(std::string_view utf8);

// The UTF-8 text of a path. Never throws.
std::string Utf8FromPath(const std::filesystem::path& path);

// Reads the whole file into bytes with one read. A folder, FIFO or device is refused without
// being read ("... is a folder", "... is not a regular file"). When expectedTag is given (4
// bytes, such as "NLIM"), a file of at least that many bytes whose first bytes differ from it
// (ASCII letters compared without regard to case) is refused after reading only those bytes.
// On failure returns false, sets error (naming path) and leaves bytes empty.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string* error,
                   std::string_view expectedTag = {});

// The bytes of a whole file, read with one read into memory that is not zeroed first. On
// Windows a large file on a fixed drive is mapped into memory instead: the system then brings in
// the file's pages as they are read, many at a time, where a fresh buffer of that size would be
// faulted in one page at a time and copied into as well. The bytes are the same either way.
class FileBytes {
  public:
    // Reads the whole file, refusing what ReadWholeFile refuses. On failure returns false, sets
    // error and holds no bytes.
    bool Load(const std::string& path, std::string* error, std::string_view expectedTag = {});
    std::span<const std::uint8_t> Span() const { return {data_.get(), size_}; }
    std::size_t Size() const { return size_; }

  private:
    std::shared_ptr<const std::uint8_t> data_;
    std::size_t size_ = 0;
};

// Replaces path with exactly these bytes, atomically: they are written to a temporary file with a
// short name (".rk" and 16 hex digits) in the target's folder, flushed to disk, then renamed over
// the target.
// - An existing target keeps its permission bits and, where the process may set them, its owner
//   and group (on Windows: its hidden, system and archive attributes).
// - A symbolic link is followed: the file it points to is replaced, in that file's own folder,
//   and the link stays a link.
// - Refused, with nothing created or changed: a target the user may not write ("... is
//   read-only"; the read-only attribute on Windows), a folder ("... is a folder") and anything
//   else that is not a regular file ("... is not a regular file").
// - Messages name path as the caller gave it, never the temporary file.
// - On any failure the target is left as it was and the temporary file is removed; a save cut
//   short by SIGINT, SIGTERM or SIGHUP (a console Ctrl+C, Ctrl+Break or close on Windows) removes
//   its temporary file before the process ends. The handlers for this are installed by the
//   first save and hand each signal on to the handler that was there before (or its default
//   action); a signal the program ignores stays ignored.
Status WriteFileAtomic(const std::string& path, const std::uint8_t* data, std::size_t size);

// Receives the bytes of a file being written, piece by piece; false when they could not be
// written (the producer should then stop).
using ByteSink = std::function<bool(const std::uint8_t* data, std::size_t size)>;

// Writes a file piece by piece into the sink it is given; returns why it stopped, if it failed.
using ByteProducer = std::function<Status(const ByteSink& sink)>;

// WriteFileAtomic for output made piece by piece, so that memory does not grow with the file:
// the target is replaced, with the same guarantees, only when produce succeeds and every piece
// was written. When produce fails, its result is returned and the target is left as it was.
Status WriteFileAtomicStreamed(const std::string& path, const ByteProducer& produce);

// A folder held open by a handle, so that files are read, made and replaced in the folder that
// was opened whatever its name comes to lead to later (a folder swapped for a link).
class FolderHandle {
  public:
    FolderHandle() = default;
    ~FolderHandle();
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;

    // Opens the folder at path, its symbolic links followed. On failure returns false and sets
    // error (naming path).
    bool Open(const std::string& path, std::string* error);
    bool IsOpen() const { return native_ != kClosed; }

    // The real path of the folder held, asked of the system through the handle (no links in it;
    // on Windows in the "C:\..." form). Empty when the system cannot tell.
    std::string RealPath() const;

    // The system's handle (a file descriptor on POSIX systems, a HANDLE on Windows).
    std::intptr_t Native() const { return native_; }
    // The path it was opened by.
    const std::string& Path() const { return path_; }

  private:
    static constexpr std::intptr_t kClosed = -1;
    std::intptr_t native_ = kClosed;
    std::string path_;
};

// Reads the whole regular file name (one name, no separator) of the folder held. A symbolic link
// as name is followed, and realPath, when given, is set to the real path of the file that was
// opened, asked of the system through the open handle, so that the caller can decide where it
// really lies. Refuses what ReadWholeFile refuses; messages name shown.
bool ReadFileIn(const FolderHandle& folder, const std::string& name,
                std::vector<std::uint8_t>& bytes, std::string* error, const std::string& shown,
                std::string* realPath = nullptr);

// Replaces the entry name (one name, no separator) of the folder held with exactly these bytes,
// atomically, as WriteFileAtomic does, but in the folder held whatever its path now leads to; a
// name that is a symbolic link is refused ("... is a symbolic link"), not followed. Messages name
// shown.
Status WriteFileAtomicIn(const FolderHandle& folder, const std::string& name,
                         const std::uint8_t* data, std::size_t size, const std::string& shown);

inline Status WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    return WriteFileAtomic(path, bytes.data(), bytes.size());
}

inline Status WriteFileAtomic(const std::string& path, const std::string& text) {
    return WriteFileAtomic(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

}  // namespace railkit::common
