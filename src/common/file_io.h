// Whole-file reading and atomic whole-file replacement.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/status.h"

namespace railkit::common {

// True when path names an existing regular file.
bool FileExists(const std::string& path);

// True when path names an existing folder.
bool FolderExists(const std::string& path);

// The size of the file in bytes, or nothing when it does not exist or cannot be examined.
std::optional<std::uint64_t> FileSize(const std::string& path);

// Reads the whole file into bytes with one read. On failure returns false and sets error.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string* error);

// The bytes of a whole file, read with one read into memory that is not zeroed first.
class FileBytes {
public:
    // Reads the whole file. On failure returns false, sets error and holds no bytes.
    bool Load(const std::string& path, std::string* error);
    std::span<const std::uint8_t> Span() const { return {data_.get(), size_}; }
    std::size_t Size() const { return size_; }

private:
    std::unique_ptr<std::uint8_t[]> data_;
    std::size_t size_ = 0;
};

// Replaces path with exactly these bytes: they are written to a temporary file in the same
// folder, flushed to disk, then renamed over the target. On any failure the target is left as it
// was and the temporary file is removed.
Status WriteFileAtomic(const std::string& path, const std::uint8_t* data, std::size_t size);

inline Status WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    return WriteFileAtomic(path, bytes.data(), bytes.size());
}

inline Status WriteFileAtomic(const std::string& path, const std::string& text) {
    return WriteFileAtomic(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

}  // namespace railkit::common
