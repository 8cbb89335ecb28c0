// The file routines of the environment organizer, behind an interface so that a dry run can
// record what a run would do without changing anything, and the path rules that keep every one
// of its reads and writes inside the installation's "Environments" folder.
//
// Native paths are UTF-8 text on every platform; on Windows they become std::filesystem paths
// through std::u8string and reach the system as UTF-16.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/file_io.h"

namespace railkit::install {

// One change the organizer makes, in the order it makes them. Paths are native.
struct FileAction {
    enum class Kind { CreateFolder, Copy, Rewrite, Move };
    Kind What = Kind::CreateFolder;
    std::string Path;  // the folder created, the copy's source, the file rewritten, the moved file
    std::string Target;  // the copy's or the move's target; empty otherwise
};

// "create folder", "copy", "rewrite" or "move".
const char* FileActionVerb(FileAction::Kind kind);

// What a path names, its symbolic links followed.
enum class EntryKind { Missing, File, Folder, Other };

// Hash and equality that look strings up by std::string_view too.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};
template <class Value>
using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;
using TextSet = std::unordered_set<std::string, TextHash, std::equal_to<>>;

// File operations on native paths. Only regular files are read, copied or moved, and no call
// blocks on a FIFO or a device.
class OrganizerFiles {
  public:
    virtual ~OrganizerFiles() = default;

    // The normal files of folder (regular files, no folders, no hidden or system files), sorted
    // by name.
    virtual std::vector<std::string> ListNormalFiles(const std::string& folder) = 0;
    // True when a file or a folder exists at path.
    virtual bool Exists(const std::string& path) = 0;
    // What path names: nothing, a regular file, a folder, or something else (FIFO, device).
    virtual EntryKind KindOf(const std::string& path) = 0;
    // Reads the whole regular file as bytes into text. False when it does not exist, is not a
    // regular file or cannot be read (error then says why when it exists).
    virtual bool ReadTextFile(const std::string& path, std::string& text, std::string* error) = 0;
    // Replaces the file with text, atomically.
    virtual common::Status WriteTextFile(const std::string& path, const std::string& text) = 0;
    // Copies the regular file source byte for byte to target, replacing target atomically.
    virtual common::Status Copy(const std::string& source, const std::string& target) = 0;
    // Creates folder and its missing parents.
    virtual common::Status CreateFolder(const std::string& folder) = 0;
    // Renames source to target; fails when target already exists.
    virtual common::Status Move(const std::string& source, const std::string& target) = 0;

    // Marks an environment's folder as being filled by a run that has not finished yet (a
    // hidden marker file inside it), and removes the mark once the environment is done. A
    // folder still marked is not organized. Not recorded as actions.
    virtual common::Status MarkUnfinished(const std::string& folder) = 0;
    virtual common::Status MarkFinished(const std::string& folder) = 0;
    virtual bool IsUnfinished(const std::string& folder) = 0;

    // Confines every later read and change to folder (a real path, as PathResolver::Real gives
    // it): each is made through a handle of the folder it happens in, and what that handle (and
    // the handle of a file read) really is must lie inside folder, so that a link swapped in
    // during a run makes a step fail but never reach outside. Empty lifts the confinement.
    virtual void Confine(const std::string& folder) { confined_ = folder; }
    const std::string& Confinement() const { return confined_; }

    // Every change made so far, in order.
    const std::vector<FileAction>& Actions() const { return actions_; }

  protected:
    void Record(FileAction::Kind kind, std::string path, std::string target = {}) {
        actions_.push_back({kind, std::move(path), std::move(target)});
    }

  private:
    std::vector<FileAction> actions_;
    std::string confined_;
};

// The real file system.
class DiskFiles : public OrganizerFiles {
  public:
    std::vector<std::string> ListNormalFiles(const std::string& folder) override;
    bool Exists(const std::string& path) override;
    EntryKind KindOf(const std::string& path) override;
    bool ReadTextFile(const std::string& path, std::string& text, std::string* error) override;
    common::Status WriteTextFile(const std::string& path, const std::string& text) override;
    common::Status Copy(const std::string& source, const std::string& target) override;
    common::Status CreateFolder(const std::string& folder) override;
    common::Status Move(const std::string& source, const std::string& target) override;
    common::Status MarkUnfinished(const std::string& folder) override;
    common::Status MarkFinished(const std::string& folder) override;
    bool IsUnfinished(const std::string& folder) override;

  private:
    common::Status Write(const std::string& path, const char* data, std::size_t size);
};

// Reads the real file system and changes nothing: every change is recorded, and later reads
// see the files and folders the recorded changes would have made or moved away.
class DryRunFiles : public OrganizerFiles {
  public:
    std::vector<std::string> ListNormalFiles(const std::string& folder) override;
    bool Exists(const std::string& path) override;
    EntryKind KindOf(const std::string& path) override;
    bool ReadTextFile(const std::string& path, std::string& text, std::string* error) override;
    common::Status WriteTextFile(const std::string& path, const std::string& text) override;
    common::Status Copy(const std::string& source, const std::string& target) override;
    common::Status CreateFolder(const std::string& folder) override;
    common::Status Move(const std::string& source, const std::string& target) override;
    common::Status MarkUnfinished(const std::string& folder) override;
    common::Status MarkFinished(const std::string& folder) override;
    bool IsUnfinished(const std::string& folder) override;

    void Confine(const std::string& folder) override {
        OrganizerFiles::Confine(folder);
        disk_.Confine(folder);
    }

  private:
    void Created(const std::string& path, EntryKind kind);

    DiskFiles disk_;
    TextMap<EntryKind> created_;    // what the run would make, with its folders
    TextSet removed_;               // files the run would move away
    TextMap<EntryKind> seen_;       // what the disk holds
    TextMap<std::string> written_;  // path, the text it would hold
};

// The name of the marker file of an unfinished environment folder.
inline constexpr const char* kUnfinishedMarker = ".organizing";

// A std::filesystem path from native UTF-8 text, and back.
using common::PathFromUtf8;
inline std::string Utf8Of(const std::filesystem::path& path) { return common::Utf8FromPath(path); }

// Finds names and real paths below an installation the way Windows does, listing each folder
// and resolving each folder's links once per run.
class PathResolver {
  public:
    // The entry of folder named name (UTF-8): the exact name when it exists, else the first
    // match without regard to letter case (ASCII and Latin-1 letters) in name order; empty when
    // there is none. Each folder is listed once; Added tells of entries made since.
    std::string Find(const std::string& folder, const std::string& name);
    bool Added(const std::string& folder, const std::string& name);  // false when known

    // Resolves a Windows-relative path (Windows-1252, "\" and "/" both separators) below root
    // (native, with a trailing separator) as Windows does: empty parts and "." are skipped, ".."
    // goes one part up before anything is looked up, one final "." of each folder name and every
    // final "." and " " of the last name are dropped, and each part is then matched with Find
    // (parts that match nothing keep their spelling). Empty when the path is absolute, names a
    // drive or a stream (holds ":"), names a device on Windows, leads above root or is longer
    // than Windows can open (WindowsPathLength above kLongestWindowsPath). Needs no recursion and
    // memory in proportion to the path's length.
    std::string Below(const std::string& root, const std::string& relative);

    // The real path of path: every symbolic link followed in the part that exists, the rest
    // appended. Empty when it cannot be resolved (a dangling link, a loop, no permission). The
    // text stays valid as long as the resolver.
    const std::string& Real(const std::string& path);
    // True when path existed on disk when Real first looked at it.
    bool ExistedOnDisk(const std::string& path);

  private:
    struct Listing {
        TextSet Names;
        TextMap<std::string> Folded;  // folded name -> first real name
    };
    struct RealPath {
        std::string Path;  // empty when it cannot be resolved
        bool Exists = false;
    };
    Listing& ListingOf(std::string_view folder);
    const RealPath& Resolved(std::string_view path);
    RealPath Step(const RealPath& above, std::string_view name);
    RealPath Walked(std::string_view path);
    const RealPath& ResolvedAbsolute(const std::string& path);

    TextMap<Listing> listings_;
    TextMap<RealPath> real_;
    TextMap<std::string> folders_;  // root and folder part of a relative path -> the folder
};

// The longest path Windows opens, in UTF-16 characters.
inline constexpr std::size_t kLongestWindowsPath = 32767;

// The length in UTF-16 characters of root (native, UTF-8) followed by relative (Windows-1252).
std::size_t WindowsPathLength(std::string_view root, std::string_view relative);

// True when path (a real path) is folder (a real path) or lies inside it. Letter case counts
// except on Windows.
bool PathWithin(const std::string& folder, const std::string& path);

// PathResolver::Below with a resolver of its own.
std::string ResolveBelow(const std::string& root, const std::string& relative);

}  // namespace railkit::install
