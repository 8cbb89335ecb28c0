// The file routines of the environment organizer, behind an interface so that a dry run can
// record what a run would do without changing anything.
#pragma once

#include <string>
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

// File operations on native paths.
class OrganizerFiles {
  public:
    virtual ~OrganizerFiles() = default;

    // The normal files of folder (no folders, no hidden or system files), sorted by name.
    virtual std::vector<std::string> ListNormalFiles(const std::string& folder) = 0;
    // True when a file or a folder exists at path.
    virtual bool Exists(const std::string& path) = 0;
    // Reads the whole file as bytes into text. False when it does not exist or cannot be read
    // (error then says why when it exists).
    virtual bool ReadTextFile(const std::string& path, std::string& text, std::string* error) = 0;
    // Replaces the file with text, atomically.
    virtual common::Status WriteTextFile(const std::string& path, const std::string& text) = 0;
    // Copies the file source byte for byte to target, replacing target atomically.
    virtual common::Status Copy(const std::string& source, const std::string& target) = 0;
    // Creates folder and its missing parents.
    virtual common::Status CreateFolder(const std::string& folder) = 0;
    // Renames source to target; fails when target already exists.
    virtual common::Status Move(const std::string& source, const std::string& target) = 0;

    // Every change made so far, in order.
    const std::vector<FileAction>& Actions() const { return actions_; }

  protected:
    void Record(FileAction::Kind kind, std::string path, std::string target = {}) {
        actions_.push_back({kind, std::move(path), std::move(target)});
    }

  private:
    std::vector<FileAction> actions_;
};

// The real file system.
class DiskFiles : public OrganizerFiles {
  public:
    std::vector<std::string> ListNormalFiles(const std::string& folder) override;
    bool Exists(const std::string& path) override;
    bool ReadTextFile(const std::string& path, std::string& text, std::string* error) override;
    common::Status WriteTextFile(const std::string& path, const std::string& text) override;
    common::Status Copy(const std::string& source, const std::string& target) override;
    common::Status CreateFolder(const std::string& folder) override;
    common::Status Move(const std::string& source, const std::string& target) override;
};

// Reads the real file system and changes nothing: every change is recorded, and later reads
// see the files and folders the recorded changes would have made or moved away.
class DryRunFiles : public OrganizerFiles {
  public:
    std::vector<std::string> ListNormalFiles(const std::string& folder) override;
    bool Exists(const std::string& path) override;
    bool ReadTextFile(const std::string& path, std::string& text, std::string* error) override;
    common::Status WriteTextFile(const std::string& path, const std::string& text) override;
    common::Status Copy(const std::string& source, const std::string& target) override;
    common::Status CreateFolder(const std::string& folder) override;
    common::Status Move(const std::string& source, const std::string& target) override;

  private:
    DiskFiles disk_;
    std::vector<std::string> created_;  // files and folders the run would make
    std::vector<std::string> removed_;  // files the run would move away
    std::vector<std::pair<std::string, std::string>> written_;  // path, the text it would hold
};

// Resolves a Windows-relative path ("Environments\Sub\x.bmp", "\" separated) below root
// (native, with a trailing separator). Each part is matched exactly, else without regard to
// letter case against what exists (the first match in name order); parts that match nothing keep
// their spelling. Empty parts and "." are skipped, ".." goes one part up. Empty when the path is
// absolute, names a drive (holds ":"), or leads above root.
std::string ResolveBelow(const std::string& root, const std::string& relative);

}  // namespace railkit::install
