// The files opened last (shown in the File menu) and the folder used last, kept between runs in
// a settings store the view provides: QSettings under the user's configuration folder on Linux,
// the registry under HKEY_CURRENT_USER\Software on Windows, a map in the tests.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace railkit::app {

// Named texts that outlive the program. Keys are plain ASCII ("RecentFile1", "LastFolder");
// values UTF-8. A store that cannot be written loses the values silently: remembering files is
// a convenience, never a reason to fail.
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    virtual std::optional<std::string> Read(const std::string& key) const = 0;
    virtual void Write(const std::string& key, const std::string& value) = 0;
    virtual void Remove(const std::string& key) = 0;
};

// A store in memory (tests, and a view without a place to keep settings).
class MemorySettingsStore : public SettingsStore {
  public:
    std::optional<std::string> Read(const std::string& key) const override;
    void Write(const std::string& key, const std::string& value) override;
    void Remove(const std::string& key) override;
    const std::map<std::string, std::string>& Values() const { return values_; }

  private:
    std::map<std::string, std::string> values_;
};

// The number of recent files kept.
inline constexpr std::size_t kRecentFileCount = 8;

// The keys used in the store: kRecentFileKey followed by 1 .. 8, and kLastFolderKey.
inline constexpr const char* kRecentFileKey = "RecentFile";
inline constexpr const char* kLastFolderKey = "LastFolder";

// The title of the message about a recent file that is gone.
inline constexpr const char* kRecentMissingTitle = "Recent Files";

// The message shown when a recent file no longer exists: "The file <path> no longer exists. It
// has been removed from the recent files."
std::string RecentFileMissingText(const std::string& path);

// True when path names an existing file (the default check of RecentFiles).
bool RecentFileExists(const std::string& path);

class RecentFiles {
  public:
    using ExistsCheck = std::function<bool(const std::string&)>;

    // Reads the list from store (which must outlive this object). exists tells whether a file is
    // still there (default: RecentFileExists).
    explicit RecentFiles(SettingsStore& store, ExistsCheck exists = {});

    // The files, latest first, at most kRecentFileCount.
    const std::vector<std::string>& Files() const { return files_; }
    // The folder of the file opened or saved last (with its trailing separator), or empty.
    const std::string& LastFolder() const { return lastFolder_; }

    // A document was opened from, or saved to, path: it moves to the top of the list (once; the
    // oldest falls off past kRecentFileCount) and its folder becomes the last folder. Written to
    // the store at once.
    void Add(const std::string& path);
    // Drops path from the list (written to the store).
    void Remove(const std::string& path);
    // Remembers folder (a trailing separator is added when missing) as the last one used.
    void SetLastFolder(const std::string& folder);

    // The result of choosing entry index of the list.
    struct Choice {
        std::string Path;     // the file to open; empty when there is none
        std::string Message;  // when the file is gone: why it was dropped (show it)
    };
    // The file of entry index when it still exists; otherwise drops it and says so. An index
    // past the list gives an empty choice.
    Choice Choose(std::size_t index);

  private:
    void Load();
    void Store();

    SettingsStore& store_;
    ExistsCheck exists_;
    std::vector<std::string> files_;
    std::string lastFolder_;
};

// The folder part of path, up to and including its last "/" or "\" (empty when there is none).
std::string FolderOf(const std::string& path);

}  // namespace railkit::app
