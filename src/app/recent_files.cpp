#include "app/recent_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/file_io.h"

namespace railkit::app {
namespace {

// Two names of the same file: Windows file names do not depend on case (ASCII letters are
// enough here: the list only avoids showing one file twice).
bool SamePath(const std::string& a, const std::string& b) {
#ifdef _WIN32
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        return lower(x) == lower(y);
    });
#else
    return a == b;
#endif
}

std::string FileKey(std::size_t index) { return kRecentFileKey + std::to_string(index + 1); }

}  // namespace

std::optional<std::string> MemorySettingsStore::Read(const std::string& key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

void MemorySettingsStore::Write(const std::string& key, const std::string& value) {
    values_[key] = value;
}

void MemorySettingsStore::Remove(const std::string& key) { values_.erase(key); }

std::string RecentFileMissingText(const std::string& path) {
    return "The file " + path + " no longer exists. It has been removed from the recent files.";
}

bool RecentFileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(common::PathFromUtf8(path), error);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

RecentFiles::RecentFiles(SettingsStore& store, ExistsCheck exists)
    : store_(store), exists_(exists ? std::move(exists) : ExistsCheck(RecentFileExists)) {
    Load();
}

void RecentFiles::Load() {
    files_.clear();
    for (std::size_t i = 0; i < kRecentFileCount; ++i) {
        const std::optional<std::string> path = store_.Read(FileKey(i));
        if (!path || path->empty()) continue;
        const bool known = std::any_of(files_.begin(), files_.end(),
                                       [&](const std::string& f) { return SamePath(f, *path); });
        if (!known) files_.push_back(*path);
    }
    lastFolder_ = store_.Read(kLastFolderKey).value_or(std::string());
}

void RecentFiles::Store() {
    for (std::size_t i = 0; i < kRecentFileCount; ++i) {
        if (i < files_.size()) {
            store_.Write(FileKey(i), files_[i]);
        } else {
            store_.Remove(FileKey(i));
        }
    }
    if (lastFolder_.empty()) {
        store_.Remove(kLastFolderKey);
    } else {
        store_.Write(kLastFolderKey, lastFolder_);
    }
}

void RecentFiles::Add(const std::string& path) {
    if (path.empty()) return;
    std::erase_if(files_, [&](const std::string& f) { return SamePath(f, path); });
    files_.insert(files_.begin(), path);
    if (files_.size() > kRecentFileCount) files_.resize(kRecentFileCount);
    const std::string folder = FolderOf(path);
    if (!folder.empty()) lastFolder_ = folder;
    Store();
}

void RecentFiles::Remove(const std::string& path) {
    std::erase_if(files_, [&](const std::string& f) { return SamePath(f, path); });
    Store();
}

void RecentFiles::SetLastFolder(const std::string& folder) {
    if (folder.empty()) return;
    lastFolder_ = folder;
    const char end = lastFolder_.back();
    if (end != '/' && end != '\\') {
#ifdef _WIN32
        lastFolder_ += '\\';
#else
        lastFolder_ += '/';
#endif
    }
    Store();
}

RecentFiles::Choice RecentFiles::Choose(std::size_t index) {
    if (index >= files_.size()) return {};
    const std::string path = files_[index];
    if (exists_(path)) return {path, {}};
    Remove(path);
    return {{}, RecentFileMissingText(path)};
}

}  // namespace railkit::app
