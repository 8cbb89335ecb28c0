#include "install/organizer/organizer_files.h"

#include <algorithm>
#include <string_view>

#include "common/ansi_text.h"
#include "install/organizer/organizer_files_platform.h"

namespace railkit::install {
namespace fs = std::filesystem;

namespace organizer_detail {

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

std::string Trimmed(const std::string& path) {
    std::string out = path;
    while (out.size() > 1 && IsSeparator(out.back())) out.pop_back();
    if (kDriveLetters && out.size() == 2 && out[1] == ':') out += '\\';
    return out;
}

std::string_view TrimmedView(const std::string& path) {
    std::string_view view = path;
    while (view.size() > 1 && IsSeparator(view.back())) view.remove_suffix(1);
    if (kDriveLetters && view.size() == 2 && view[1] == ':') {
        return std::string_view(path).substr(0, 3);
    }
    return view;
}

std::string Joined(std::string_view folder, std::string_view name) {
    std::string out;
    out.reserve(folder.size() + 1 + name.size());
    out += folder;
    if (!folder.empty() && !IsSeparator(folder.back())) out += kSeparator;
    out += name;
    return out;
}

std::pair<std::string_view, std::string_view> SplitLastView(std::string_view path) {
    std::size_t at = path.size();
    while (at > 0 && !IsSeparator(path[at - 1])) --at;
    if (at == 0) return {std::string_view(), path};
    std::string_view folder = path.substr(0, at);
    while (folder.size() > 1 && IsSeparator(folder.back())) folder.remove_suffix(1);
    if (kDriveLetters && folder.size() == 2 && folder[1] == ':') folder = path.substr(0, 3);
    return {folder, path.substr(at)};
}

}  // namespace organizer_detail

namespace {

using organizer_detail::IsSeparator;
using organizer_detail::Joined;
using organizer_detail::Quoted;
using organizer_detail::SplitLastView;
using organizer_detail::Trimmed;
using organizer_detail::TrimmedView;

// Name order: ASCII letters compared in lower case first, then the exact bytes.
bool NameBefore(const std::string& a, const std::string& b) {
    auto lower = [](char c) {
        return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    };
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = lower(a[i]);
        const unsigned char y = lower(b[i]);
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

// path itself when it has no trailing separator, else its trimmed copy kept in storage.
const std::string& TrimmedRef(const std::string& path, std::string& storage) {
    if (TrimmedView(path).size() == path.size()) return path;
    storage = Trimmed(path);
    return storage;
}

// The folder part and the last name of a trimmed path; the folder is empty for a bare name.
std::pair<std::string, std::string> SplitLast(const std::string& path) {
    std::size_t at = path.size();
    while (at > 0 && !IsSeparator(path[at - 1])) --at;
    if (at == 0) return {std::string(), path};
    std::string folder = path.substr(0, at);
    if (folder.size() > 1) folder = Trimmed(folder);
    return {folder, path.substr(at)};
}

// A name folded for comparing without regard to case: ASCII letters and the Latin-1 letters
// U+00E0..U+00FE (but U+00F7) of UTF-8 text to upper case, as Windows and Wine match names.
std::string Folded(const std::string& name) {
    std::string out = name;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'a' && c <= 'z') {
            out[i] = static_cast<char>(c - 32);
        } else if (c == 0xC3 && i + 1 < out.size()) {
            const auto d = static_cast<unsigned char>(out[i + 1]);
            if (d >= 0xA0 && d <= 0xBE && d != 0xB7) out[i + 1] = static_cast<char>(d - 32);
            ++i;
        }
    }
    return out;
}

// Replaces path atomically (links followed, permissions kept, read-only targets refused).
common::Status WriteAtomic(const std::string& path, const char* data, std::size_t size) {
    return common::WriteFileAtomic(path, reinterpret_cast<const std::uint8_t*>(data), size);
}

// Reads a whole regular file. Anything else (a folder, a FIFO, a device) is refused before it
// is opened, and checked again on the open handle, so no read ever waits for a writer.
bool ReadRegularFile(const std::string& path, std::string& out, std::string* error) {
    std::vector<std::uint8_t> bytes;
    if (!common::ReadWholeFile(path, bytes, error)) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

// The message of a step that would reach outside the confinement.
std::string LeadsOutside(const std::string& path, const std::string& within) {
    return Quoted(path) + " leads outside " + Quoted(within) + "; it is left as it is.";
}

// Opens the folder that holds path and checks, on the open handle, that it really lies inside
// within; name is then path's last name. On failure says why in error.
bool OpenFolderInside(const std::string& path, const std::string& within,
                      common::FolderHandle& folder, std::string& name, std::string& error) {
    const auto [parent, last] = SplitLast(Trimmed(path));
    if (parent.empty() || last.empty()) {
        error = LeadsOutside(path, within);
        return false;
    }
    if (!folder.Open(parent, &error)) return false;
    const std::string real = folder.RealPath();
    if (real.empty() || !PathWithin(within, real)) {
        error = LeadsOutside(path, within);
        return false;
    }
    name = last;
    return true;
}

// Reads the regular file at path through a handle of its folder that lies inside within, and
// only when the file opened lies inside within too.
bool ReadInside(const std::string& path, const std::string& within, std::string& out,
                std::string* error) {
    common::FolderHandle folder;
    std::string name;
    std::string why;
    if (!OpenFolderInside(path, within, folder, name, why)) {
        if (error) *error = why;
        return false;
    }
    std::vector<std::uint8_t> bytes;
    std::string real;
    if (!common::ReadFileIn(folder, name, bytes, error, path, &real)) return false;
    if (real.empty() || !PathWithin(within, real)) {
        if (error) *error = LeadsOutside(path, within);
        return false;
    }
    out.assign(bytes.begin(), bytes.end());
    return true;
}

// Replaces the file at path through a handle of its folder that lies inside within; a link
// there is refused, not followed.
common::Status WriteInside(const std::string& path, const std::string& within, const char* data,
                           std::size_t size) {
    common::FolderHandle folder;
    std::string name;
    std::string why;
    if (!OpenFolderInside(path, within, folder, name, why)) return common::Status::Failure(why);
    return common::WriteFileAtomicIn(folder, name, reinterpret_cast<const std::uint8_t*>(data),
                                     size, path);
}

}  // namespace

const char* FileActionVerb(FileAction::Kind kind) {
    switch (kind) {
        case FileAction::Kind::CreateFolder:
            return "create folder";
        case FileAction::Kind::Copy:
            return "copy";
        case FileAction::Kind::Rewrite:
            return "rewrite";
        case FileAction::Kind::Move:
            return "move";
    }
    return "";
}

std::vector<std::string> DiskFiles::ListNormalFiles(const std::string& folder) {
    std::vector<std::string> names = organizer_detail::NormalFileNames(folder);
    std::sort(names.begin(), names.end(), NameBefore);
    return names;
}

bool DiskFiles::Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(PathFromUtf8(path), ec);
}

EntryKind DiskFiles::KindOf(const std::string& path) {
    if (path.empty()) return EntryKind::Missing;
    return organizer_detail::KindOfPath(path);
}

bool DiskFiles::ReadTextFile(const std::string& path, std::string& text, std::string* error) {
    if (KindOf(path) == EntryKind::Missing) return false;
    if (!Confinement().empty()) return ReadInside(path, Confinement(), text, error);
    return ReadRegularFile(path, text, error);
}

common::Status DiskFiles::Write(const std::string& path, const char* data, std::size_t size) {
    if (!Confinement().empty()) return WriteInside(path, Confinement(), data, size);
    return WriteAtomic(path, data, size);
}

common::Status DiskFiles::WriteTextFile(const std::string& path, const std::string& text) {
    common::Status status = Write(path, text.data(), text.size());
    if (status) Record(FileAction::Kind::Rewrite, path);
    return status;
}

common::Status DiskFiles::Copy(const std::string& source, const std::string& target) {
    std::string bytes;
    std::string error;
    const bool read = Confinement().empty() ? ReadRegularFile(source, bytes, &error)
                                            : ReadInside(source, Confinement(), bytes, &error);
    if (!read) return common::Status::Failure(error);
    common::Status status = Write(target, bytes.data(), bytes.size());
    if (status) Record(FileAction::Kind::Copy, source, target);
    return status;
}

common::Status DiskFiles::CreateFolder(const std::string& folder) {
    std::error_code ec;
    const std::string path = Trimmed(folder);
    common::FolderHandle held;
    std::string name;
    std::string why;
    const std::string parent = SplitLast(path).first;
    if (!Confinement().empty() && KindOf(parent) == EntryKind::Folder &&
        !OpenFolderInside(path, Confinement(), held, name, why)) {
        return common::Status::Failure(why);
    }
    fs::create_directories(PathFromUtf8(path), ec);
    if (ec || KindOf(path) != EntryKind::Folder) {
        return common::Status::Failure("Cannot create the folder " + Quoted(path) + ": " +
                                       (ec ? ec.message() : std::string("a file has that name")) +
                                       ".");
    }
    if (!Confinement().empty()) {
        common::FolderHandle made;
        if (!made.Open(path, &why)) return common::Status::Failure(why);
        const std::string real = made.RealPath();
        if (real.empty() || !PathWithin(Confinement(), real))
            return common::Status::Failure(LeadsOutside(path, Confinement()));
    }
    Record(FileAction::Kind::CreateFolder, path);
    return common::Status::Success();
}

common::Status DiskFiles::Move(const std::string& source, const std::string& target) {
    common::Status status;
    if (Confinement().empty()) {
        status = organizer_detail::RenameNoReplace(source, target);
    } else {
        common::FolderHandle from, into;
        std::string sourceName, targetName, why;
        if (!OpenFolderInside(source, Confinement(), from, sourceName, why) ||
            !OpenFolderInside(target, Confinement(), into, targetName, why)) {
            return common::Status::Failure(why);
        }
        status =
            organizer_detail::RenameNoReplaceIn(from, sourceName, into, targetName, source, target);
    }
    if (status) Record(FileAction::Kind::Move, source, target);
    return status;
}

common::Status DiskFiles::MarkUnfinished(const std::string& folder) {
    if (IsUnfinished(folder)) return common::Status::Success();
    return Write(Joined(folder, kUnfinishedMarker), "", 0);
}

common::Status DiskFiles::MarkFinished(const std::string& folder) {
    std::string marker = Joined(folder, kUnfinishedMarker);
    if (!Confinement().empty()) {
        common::FolderHandle held;
        std::string name, why;
        if (!OpenFolderInside(marker, Confinement(), held, name, why))
            return common::Status::Failure(why);
        marker = Joined(held.RealPath(), name);
    }
    std::error_code ec;
    fs::remove(PathFromUtf8(marker), ec);
    if (ec)
        return common::Status::Failure("Cannot remove " + Quoted(marker) + ": " + ec.message() +
                                       ".");
    return common::Status::Success();
}

bool DiskFiles::IsUnfinished(const std::string& folder) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(PathFromUtf8(Joined(folder, kUnfinishedMarker)), ec));
}

void DryRunFiles::Created(const std::string& path, EntryKind kind) {
    const std::string_view at = TrimmedView(path);
    const auto made = created_.find(at);
    if (made != created_.end()) {
        made->second = kind;
    } else {
        created_.emplace(std::string(at), kind);
    }
    const auto gone = removed_.find(at);
    if (gone != removed_.end()) removed_.erase(gone);
    // Its folders exist too from now on.
    std::string_view child = at;
    while (true) {
        const std::string_view parent = SplitLastView(child).first;
        if (parent.empty() || parent == child || created_.find(parent) != created_.end()) break;
        created_.emplace(std::string(parent), EntryKind::Folder);
        child = parent;
    }
}

std::vector<std::string> DryRunFiles::ListNormalFiles(const std::string& folder) {
    std::vector<std::string> names;
    const std::string base = Trimmed(folder);
    for (const std::string& name : disk_.ListNormalFiles(folder)) {
        if (!removed_.count(Joined(base, name))) names.push_back(name);
    }
    for (const auto& [path, kind] : created_) {
        if (kind != EntryKind::File) continue;
        const auto [parent, name] = SplitLast(path);
        if (parent == base && !name.empty() && name[0] != '.' &&
            std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end(), NameBefore);
    return names;
}

bool DryRunFiles::Exists(const std::string& path) { return KindOf(path) != EntryKind::Missing; }

EntryKind DryRunFiles::KindOf(const std::string& path) {
    std::string storage;
    const std::string& wanted = TrimmedRef(path, storage);
    if (removed_.find(std::string_view(wanted)) != removed_.end()) return EntryKind::Missing;
    const auto made = created_.find(wanted);
    if (made != created_.end()) return made->second;
    // A dry run changes nothing on disk, so what is there is looked at once.
    const auto seen = seen_.find(wanted);
    if (seen != seen_.end()) return seen->second;
    return seen_.emplace(wanted, disk_.KindOf(wanted)).first->second;
}

bool DryRunFiles::ReadTextFile(const std::string& path, std::string& text, std::string* error) {
    const auto it = written_.find(path);
    if (it != written_.end()) {
        text = it->second;
        return true;
    }
    if (removed_.count(Trimmed(path))) return false;
    return disk_.ReadTextFile(path, text, error);
}

common::Status DryRunFiles::WriteTextFile(const std::string& path, const std::string& text) {
    if (KindOf(path) == EntryKind::Folder)
        return common::Status::Failure(Quoted(path) + " is a folder.");
    written_[path] = text;
    Created(path, EntryKind::File);
    Record(FileAction::Kind::Rewrite, path);
    return common::Status::Success();
}

common::Status DryRunFiles::Copy(const std::string& source, const std::string& target) {
    const EntryKind kind = KindOf(source);
    if (kind == EntryKind::Missing)
        return common::Status::Failure(Quoted(source) + " does not exist.");
    if (kind != EntryKind::File)
        return common::Status::Failure(Quoted(source) + " is not a regular file.");
    const auto text = written_.find(source);
    if (text != written_.end()) written_[target] = text->second;
    Created(target, EntryKind::File);
    Record(FileAction::Kind::Copy, source, target);
    return common::Status::Success();
}

common::Status DryRunFiles::CreateFolder(const std::string& folder) {
    const std::string path = Trimmed(folder);
    if (KindOf(path) == EntryKind::File)
        return common::Status::Failure("Cannot create the folder " + Quoted(path) +
                                       ": a file has that name.");
    Created(path, EntryKind::Folder);
    Record(FileAction::Kind::CreateFolder, path);
    return common::Status::Success();
}

common::Status DryRunFiles::Move(const std::string& source, const std::string& target) {
    if (Exists(target)) {
        return common::Status::Failure("Cannot move " + Quoted(source) + " to " + Quoted(target) +
                                       ": the target already exists.");
    }
    const EntryKind kind = KindOf(source);
    removed_.insert(Trimmed(source));
    Created(target, kind == EntryKind::Missing ? EntryKind::File : kind);
    Record(FileAction::Kind::Move, source, target);
    return common::Status::Success();
}

common::Status DryRunFiles::MarkUnfinished(const std::string&) { return common::Status::Success(); }

common::Status DryRunFiles::MarkFinished(const std::string&) { return common::Status::Success(); }

bool DryRunFiles::IsUnfinished(const std::string& folder) { return disk_.IsUnfinished(folder); }

PathResolver::Listing& PathResolver::ListingOf(std::string_view folder) {
    const auto found = listings_.find(folder);
    if (found != listings_.end()) return found->second;
    const std::string key(folder);
    Listing& listing = listings_[key];
    std::vector<std::string> names = organizer_detail::EntryNames(key);
    // The first match in name order wins, whatever order the folder lists its entries in.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        listing.Names.insert(name);
        listing.Folded.emplace(Folded(name), name);
    }
    return listing;
}

std::string PathResolver::Find(const std::string& folder, const std::string& name) {
    if (name.empty()) return {};
    Listing& listing = ListingOf(TrimmedView(folder));
    if (listing.Names.find(std::string_view(name)) != listing.Names.end()) return name;
    const auto match = listing.Folded.find(std::string_view(Folded(name)));
    return match == listing.Folded.end() ? std::string() : match->second;
}

bool PathResolver::Added(const std::string& folder, const std::string& name) {
    if (name.empty()) return false;
    Listing& listing = ListingOf(TrimmedView(folder));
    if (!listing.Names.insert(name).second) return false;
    std::string folded = Folded(name);
    const auto at = listing.Folded.find(std::string_view(folded));
    if (at == listing.Folded.end()) {
        listing.Folded.emplace(std::move(folded), name);
    } else if (name < at->second) {
        at->second = name;
    }
    return true;
}

std::size_t WindowsPathLength(std::string_view root, std::string_view relative) {
    // Every character of the root (UTF-8) counts once, or twice beyond U+FFFF as in UTF-16;
    // the relative path is Windows-1252, one character per byte.
    std::size_t length = relative.size();
    for (const char c : root) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80) ++length;
        if (byte >= 0xF0) ++length;
    }
    return length;
}

std::string PathResolver::Below(const std::string& root, const std::string& relative) {
    if (relative.empty() || relative[0] == '\\' || relative[0] == '/' ||
        relative.find(':') != std::string::npos ||
        WindowsPathLength(root, relative) > kLongestWindowsPath) {
        return {};
    }
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t at = relative.find_first_of("\\/", start);
        if (at == std::string::npos) at = relative.size();
        const std::string_view part = std::string_view(relative).substr(start, at - start);
        if (part == "..") {
            if (parts.empty()) return {};
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = at + 1;
    }
    // Windows drops one final "." of each folder name, and every final "." and " " of the last
    // name: "Environments\dot.bmp." opens "dot.bmp". A last name of dots alone names its folder.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        std::string_view& part = parts[i];
        if (part.size() >= 2 && part.back() == '.' && part[part.size() - 2] != '.') {
            part.remove_suffix(1);
        }
    }
    if (!parts.empty()) {
        std::string_view& last = parts.back();
        while (!last.empty() && (last.back() == '.' || last.back() == ' ')) last.remove_suffix(1);
        if (last.empty()) parts.pop_back();
    }
    if (parts.empty()) return {};
    // The names in an environment are in the ANSI code page; the file system's are UTF-8. Once
    // a name is not found, nothing below it can be, so the rest is appended as spelled.
    bool found = true;
    auto append = [&](std::string& path, std::string_view part) {
        const std::string name = common::AnsiToUtf8(part);
        if (organizer_detail::IsDeviceName(name)) return false;
        const std::string match = found ? Find(path, name) : std::string();
        if (match.empty()) found = false;
        if (!path.empty() && !IsSeparator(path.back())) path += organizer_detail::kSeparator;
        path += match.empty() ? name : match;
        return true;
    };
    // Many textures share their folders: each folder is looked up once, once all of its names
    // were found (a name not found may yet be made by the run, in any spelling).
    std::string key = root;
    key += '\0';
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        key += parts[i];
        key += '\\';
    }
    std::string path;
    const auto cached = folders_.find(std::string_view(key));
    if (cached != folders_.end()) {
        path = cached->second;
    } else {
        path = std::string(TrimmedView(root));
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
            if (!append(path, parts[i])) return {};
        }
        if (found) folders_.emplace(std::move(key), path);
    }
    found = true;
    if (!append(path, parts.back())) return {};
    return path;
}

const PathResolver::RealPath& PathResolver::ResolvedAbsolute(const std::string& path) {
    static const RealPath kNone;
    if (path.empty()) return kNone;
    const std::string_view at = TrimmedView(path);
    if (organizer_detail::IsAbsolute(at)) return Resolved(at);
    std::error_code ec;
    const fs::path full = fs::absolute(PathFromUtf8(at), ec);
    if (ec) return kNone;
    return Resolved(Trimmed(Utf8Of(full)));
}

const std::string& PathResolver::Real(const std::string& path) {
    return ResolvedAbsolute(path).Path;
}

bool PathResolver::ExistedOnDisk(const std::string& path) { return ResolvedAbsolute(path).Exists; }

// Within one run a path keeps its real path: the run makes plain files and folders only, so
// what it makes lies where its name says. Only the path asked for and its folder are kept, so
// that a deep path costs memory in proportion to its length, not to the sum of its prefixes.
const PathResolver::RealPath& PathResolver::Resolved(std::string_view at) {
    const auto cached = real_.find(at);
    if (cached != real_.end()) return cached->second;
    const auto [parent, name] = SplitLastView(at);
    RealPath real;
    if (parent.empty() || name.empty() || parent == at) {
        real = Walked(at);
    } else {
        auto above = real_.find(parent);
        if (above == real_.end()) above = real_.emplace(std::string(parent), Walked(parent)).first;
        real = Step(above->second, name);
    }
    return real_.emplace(std::string(at), std::move(real)).first->second;
}

PathResolver::RealPath PathResolver::Step(const RealPath& above, std::string_view name) {
    if (above.Path.empty()) return {};
    RealPath real;
    real.Path = above.Path;
    if (!IsSeparator(real.Path.back())) real.Path += organizer_detail::kSeparator;
    real.Path += name;
    // Nothing exists in a folder that does not.
    if (!above.Exists) return real;
    const std::string at = std::move(real.Path);
    if (!organizer_detail::RealPathOfEntry(at, false, above.Path, name, real.Path, real.Exists))
        return {};
    return real;
}

// Walks path from its root one name at a time, without recursion and without keeping the
// prefixes: once a folder does not exist, the rest is appended in place.
PathResolver::RealPath PathResolver::Walked(std::string_view path) {
    std::vector<std::string_view> names;
    std::string_view at = path;
    for (;;) {
        const auto [parent, name] = SplitLastView(at);
        if (parent.empty() || name.empty() || parent == at) break;
        names.push_back(name);
        at = parent;
    }
    RealPath real;
    if (!organizer_detail::RealPathOfEntry(std::string(at), true, std::string(), std::string_view(),
                                           real.Path, real.Exists)) {
        return {};
    }
    for (std::size_t i = names.size(); i-- > 0;) {
        if (real.Path.empty()) return {};
        if (!real.Exists) {
            if (!IsSeparator(real.Path.back())) real.Path += organizer_detail::kSeparator;
            real.Path += names[i];
            continue;
        }
        real = Step(real, names[i]);
    }
    return real;
}

std::string ResolveBelow(const std::string& root, const std::string& relative) {
    PathResolver resolver;
    return resolver.Below(root, relative);
}

}  // namespace railkit::install
