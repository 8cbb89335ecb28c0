// What organizer_files.cpp shares with its two system halves, organizer_files_posix.cpp and
// organizer_files_win32.cpp: the path text helpers every half uses, and the calls each system
// makes its own way. Nothing here is for use outside the organizer.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/file_io.h"
#include "common/status.h"
#include "install/organizer/organizer_files.h"

namespace railkit::install::organizer_detail {

#ifdef _WIN32
inline constexpr char kSeparator = '\\';
// "C:" names a drive's current folder and "C:\\" its root, so a trimmed drive keeps its "\\".
inline constexpr bool kDriveLetters = true;
#else
inline constexpr char kSeparator = '/';
inline constexpr bool kDriveLetters = false;
#endif

inline bool IsSeparator(char c) { return c == '/' || c == kSeparator; }

// path in double quotes, as every message shows it.
std::string Quoted(const std::string& path);

// path without trailing separators (a lone root separator stays).
std::string Trimmed(const std::string& path);

// path without trailing separators, without copying it.
std::string_view TrimmedView(const std::string& path);

// folder and name joined with the system's separator.
std::string Joined(std::string_view folder, std::string_view name);

// The folder part and the last name of a trimmed path, as views into path; the folder is empty
// for a bare name.
std::pair<std::string_view, std::string_view> SplitLastView(std::string_view path);

// Each system half defines the rest.

// The system's words for the last failed call.
std::string LastError();

// Renames source to target unless target exists, checked in the same step as the rename where
// the system can.
common::Status RenameNoReplace(const std::string& source, const std::string& target);

// Renames sourceName in the folder from to targetName in the folder into, unless that exists;
// the messages name source and target.
common::Status RenameNoReplaceIn(const common::FolderHandle& from, const std::string& sourceName,
                                 const common::FolderHandle& into, const std::string& targetName,
                                 const std::string& source, const std::string& target);

// The names of folder's regular files that are neither hidden nor system files, in any order.
std::vector<std::string> NormalFileNames(const std::string& folder);

// The names of every entry of folder but "." and "..", in any order ("." when folder is empty).
std::vector<std::string> EntryNames(const std::string& folder);

// What path names once its links are followed.
EntryKind KindOfPath(const std::string& path);

// True when the system opens name as a device in every folder.
bool IsDeviceName(const std::string& name);

// True when path is absolute for the system.
bool IsAbsolute(std::string_view path);

// Looks at the entry at (trimmed): its real path and whether it exists. isRoot says that at has
// no parent part; otherwise abovePath is the real path of the folder that holds it (which
// exists) and name its last part. False when it cannot be placed (a dangling link, a loop, no
// permission).
bool RealPathOfEntry(const std::string& at, bool isRoot, const std::string& abovePath,
                     std::string_view name, std::string& real, bool& exists);

}  // namespace railkit::install::organizer_detail
