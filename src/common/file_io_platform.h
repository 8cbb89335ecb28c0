// What file_io.cpp shares with its two system halves, file_io_posix.cpp and file_io_win32.cpp.
//
// The shared part holds the rules that are the same everywhere (the tag check, the temporary
// file's name, the table of temporary files in flight); each half holds the calls into its own
// system. Nothing here is for use outside src/common.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/file_io.h"
#include "common/status.h"

namespace railkit::common::file_io_detail {

// The character type of the system's own paths.
#ifdef _WIN32
using NativeChar = wchar_t;
#else
using NativeChar = char;
#endif

// Hands out the memory a whole file is read into; may throw std::bad_alloc.
using Allocator = std::function<std::uint8_t*(std::size_t)>;

// Takes a read-only view of a whole file that a system half mapped into memory instead of
// reading it; the view goes when the last copy of the pointer goes.
using ViewTaker = std::function<void(std::shared_ptr<const std::uint8_t> view, std::size_t size)>;

// path in double quotes, as every message shows it.
std::string Quoted(const std::string& path);

// A fresh name for a temporary file: short, so that it fits in any folder that holds the target
// whatever the length of the target's own name.
std::string TemporaryName();

// The longest tag a file is checked for.
constexpr std::size_t kLongestTag = 8;

// Why a file of total bytes whose first bytes are head must be refused when it should start with
// tag; empty when it starts with tag, when no tag is asked for and when the file is shorter than
// the tag (it is read whole, so that its decoder says where it ends). head holds at least tag's
// length of bytes whenever the file does.
std::string TagRefusal(const std::string& path, std::size_t total, std::string_view tag,
                       const std::uint8_t* head);

// Reads the total bytes of an open file through readAll into the buffer allocate gives: the tag
// first, when one is asked for and the file can hold it, so that a file of another kind is
// refused before the rest of it is read. On failure returns what fail returns.
bool ReadTaggedBody(const std::string& path, std::size_t total, std::string_view tag,
                    const std::function<bool(std::uint8_t*, std::size_t)>& readAll,
                    const Allocator& allocate, const std::function<bool(const std::string&)>& fail);

// Registers a temporary file for removal by the interrupt handlers while it lives. A path too
// long for the table, or a full table, is simply not registered: the save still works.
class TemporaryInFlight {
  public:
    explicit TemporaryInFlight(const std::basic_string<NativeChar>& path);
    ~TemporaryInFlight();
    TemporaryInFlight(const TemporaryInFlight&) = delete;
    TemporaryInFlight& operator=(const TemporaryInFlight&) = delete;

  private:
    int slot_ = -1;
};

// Removes every registered temporary file. Async-signal-safe: the system halves call it from
// their signal or console handlers.
void RemoveTemporariesInFlight();

// Each system half defines the rest.

// Deletes one file by its native name. Async-signal-safe.
void RemoveNativeFile(const NativeChar* path);

// Installs, once per process, the handlers that remove the temporary files in flight when the
// process is interrupted.
void InstallInterruptHandlers();

// The folder part of a path ("." when it has none).
std::string FolderOf(const std::string& path);

// folder and name joined with the system's separator.
std::string JoinName(const std::string& folder, const std::string& name);

// Reads the whole regular file at path (never empty) into the memory allocate gives, refusing a
// folder, a FIFO or a device before it is opened. On failure returns false and sets error.
// With takeView, a system half may hand it a mapped view of the file instead (the Windows half
// does for a large file on a fixed drive, once its tag is checked); then allocate is not called.
bool ReadInto(const std::string& path, std::string* error, std::string_view tag,
              const Allocator& allocate, const ViewTaker& takeView = {});

// Replaces path (never empty), atomically, as WriteFileAtomic promises, with the bytes produce
// hands to its sink. A failure of produce abandons the new file and is returned as it stands.
Status WriteAndReplace(const std::string& path, const ByteProducer& produce);

// A producer that writes size bytes from data in one piece.
ByteProducer WholeBytes(const std::uint8_t* data, std::size_t size);

}  // namespace railkit::common::file_io_detail
