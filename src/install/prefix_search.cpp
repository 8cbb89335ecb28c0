#include "install/prefix_search.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <system_error>

#include "common/ansi_text.h"
#include "common/file_io.h"
#include "common/unicode_text.h"
#include "install/native_path.h"
#include "install/path_mapper.h"
#include "install/registry/wine_hive.h"
#include "install/registry/wine_registry.h"

namespace railkit::install {
namespace fs = std::filesystem;
namespace {

// Game files and library lists larger than this are no launcher's own.
constexpr std::uint64_t kMaxSmallFile = 1024 * 1024;

// Counts what the search reads against its limit.
class Budget {
  public:
    // Counts on from what report says was read already.
    Budget(const SearchLimits& limits, SearchReport* report)
        : limits_(limits), report_(report), reads_(report != nullptr ? report->Reads : 0) {}
    // Takes one read; false (noted once) when none is left.
    bool Take() {
        if (report_ != nullptr && report_->OutOfReads) return false;
        if (reads_ >= limits_.MaxReads) {
            if (report_ != nullptr) report_->OutOfReads = true;
            return false;
        }
        ++reads_;
        if (report_ != nullptr) report_->Reads = reads_;
        return true;
    }
    void Skip(std::string why) {
        if (report_ != nullptr) report_->Skipped.push_back(std::move(why));
    }
    void Prefix() {
        if (report_ != nullptr) ++report_->PrefixesLooked;
    }
    const SearchLimits& Limits() const { return limits_; }

  private:
    const SearchLimits& limits_;
    SearchReport* report_;
    std::size_t reads_;
};

struct Entry {
    std::string Name;
    bool Folder = false;
};

// The entries of folder in name order, at most MaxPerFolder; none when it cannot be listed.
std::vector<Entry> List(const std::string& folder, Budget& budget) {
    std::vector<Entry> entries;
    std::error_code ec;
    if (!fs::is_directory(common::PathFromUtf8(folder), ec) || !budget.Take()) return entries;
    for (fs::directory_iterator it(common::PathFromUtf8(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code typeError;
        entries.push_back({common::Utf8FromPath(it->path().filename()),
                           it->is_directory(typeError) && !typeError});
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.Name < b.Name; });
    if (entries.size() > budget.Limits().MaxPerFolder) entries.resize(budget.Limits().MaxPerFolder);
    return entries;
}

// The text of a small file; nothing when it is missing, too large or unreadable.
std::optional<std::string> ReadSmall(const std::string& path, std::uint64_t limit, Budget& budget) {
    const std::optional<std::uint64_t> size = common::FileSize(path);
    if (!size) return std::nullopt;
    if (*size > limit) {
        budget.Skip(path + " is too large (" + std::to_string(*size) + " bytes)");
        return std::nullopt;
    }
    if (!budget.Take()) return std::nullopt;
    std::ifstream in(common::PathFromUtf8(path), std::ios::binary);
    std::string text(static_cast<std::size_t>(*size), '\0');
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        budget.Skip(path + " cannot be read");
        return std::nullopt;
    }
    return text;
}

bool StartsWithNoCase(const std::string& name, std::string_view start) {
    return name.size() >= start.size() &&
           common::ToLowerAscii(std::string_view(name).substr(0, start.size())) == start;
}

std::string Join(const std::string& folder, const std::string& name) {
    return WithNativeSeparator(folder) + name;
}

std::string Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// Collects candidates once each, by the folder they lead to.
class Candidates {
  public:
    explicit Candidates(Budget& budget) : budget_(budget) {}

    void Add(const std::string& path, const char* launcher) {
        if (path.empty()) return;
        std::string clean = path;
        while (clean.size() > 1 && clean.back() == kNativeSeparator) clean.pop_back();
        std::error_code ec;
        const fs::path real = fs::canonical(common::PathFromUtf8(clean), ec);
        if (ec) return;  // gone, or a broken link
        if (!seen_.insert(common::Utf8FromPath(real)).second) return;
        list_.push_back({clean, launcher});
    }
    // Every folder inside folder (then with tail appended) as a candidate.
    void AddEach(const std::string& folder, const char* launcher, const std::string& tail = {}) {
        for (const Entry& entry : List(folder, budget_)) {
            if (!entry.Folder) continue;
            Add(tail.empty() ? Join(folder, entry.Name) : Join(Join(folder, entry.Name), tail),
                launcher);
        }
    }
    std::vector<PrefixCandidate> Take() { return std::move(list_); }

  private:
    Budget& budget_;
    std::set<std::string> seen_;
    std::vector<PrefixCandidate> list_;
};

// The "prefix:" values of a Lutris game file (YAML; only plain "key: value" lines matter).
std::vector<std::string> LutrisPrefixes(const std::string& text, const std::string& home) {
    std::vector<std::string> found;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = Trim(std::string_view(text).substr(start, end - start));
        start = end + 1;
        if (line.rfind("prefix:", 0) != 0) continue;
        std::string value = Trim(std::string_view(line).substr(7));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        if (value.rfind("~/", 0) == 0 && !home.empty()) value = Join(home, value.substr(2));
        if (!value.empty() && value.front() == '/') found.push_back(value);
    }
    return found;
}

// The library folders a Steam libraryfolders.vdf names ("path" "...").
std::vector<std::string> SteamLibraries(const std::string& text) {
    std::vector<std::string> found;
    std::size_t at = 0;
    while ((at = text.find("\"path\"", at)) != std::string::npos) {
        at += 6;
        const std::size_t open = text.find('"', at);
        if (open == std::string::npos) break;
        std::string value;
        std::size_t i = open + 1;
        for (; i < text.size() && text[i] != '"' && text[i] != '\n'; ++i) {
            if (text[i] == '\\' && i + 1 < text.size()) ++i;
            value += text[i];
        }
        at = i;
        if (!value.empty() && value.front() == '/') found.push_back(value);
    }
    return found;
}

// Text of a string value as Wine keeps it (UTF-16LE), up to its first zero.
std::string StringOf(const HiveValue& value) {
    if (value.Type != kHiveSz && value.Type != kHiveExpandSz && value.Type != kHiveMultiSz) {
        return {};
    }
    std::string text = common::Utf16ToUtf8(FromUtf16LeBytes(value.Data));
    const std::size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    return text;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// What InstPathOf gives for a value with variables in it, which the prefix's registry expands.
constexpr const char* kExpandMark = "%";

// The InstPath of a user.reg's text; empty when there is none.
std::string InstPathOf(const std::string& hiveText) {
    // A used prefix's hive holds thousands of keys: only the sections whose header names the
    // simulator's key are parsed (with the file's first line, which makes them a hive).
    constexpr std::string_view kKeyName = "nolimits coasters";
    const auto hash = [](char c) { return std::hash<char>{}(LowerAscii(c)); };
    const auto same = [](char a, char b) { return LowerAscii(a) == LowerAscii(b); };
    const std::boyer_moore_horspool_searcher searcher(kKeyName.begin(), kKeyName.end(), hash, same);
    const std::size_t headEnd = hiveText.find('\n');
    if (headEnd == std::string::npos) return {};
    std::string sections = hiveText.substr(0, headEnd + 1);
    auto from = hiveText.begin();
    while (true) {
        const auto hit = std::search(from, hiveText.end(), searcher);
        if (hit == hiveText.end()) break;
        const std::size_t at = static_cast<std::size_t>(hit - hiveText.begin());
        const std::size_t lineStart = hiveText.rfind('\n', at) + 1;  // npos + 1 is 0
        std::size_t end = hiveText.find("\n[", at);
        end = end == std::string::npos ? hiveText.size() : end + 1;
        const std::size_t first = hiveText.find_first_not_of(" \t", lineStart);
        if (first != std::string::npos && first < at && hiveText[first] == '[') {
            sections.append(hiveText, lineStart, end - lineStart);
            if (sections.back() != '\n') sections += '\n';
        }
        from = hiveText.begin() + static_cast<std::ptrdiff_t>(end);
    }
    WineHive hive;
    if (!hive.Parse(sections, nullptr)) return {};
    const std::optional<HiveValue> value = hive.FindValue(kInstallKey, kInstallValue);
    if (value && value->Type == kHiveExpandSz) return kExpandMark;
    return value ? StringOf(*value) : std::string();
}

// The Windows form of a folder below prefix's drive_c: through its drive links, else "C:\" as
// Wine sets drive_c up.
std::string WindowsFormInPrefix(const std::string& prefix, const std::string& native) {
    std::string windows = WinePathMapper(prefix).NativeToWindows(native);
    if (windows.empty()) {
        const std::string driveC = Join(prefix, "drive_c");
        if (native.compare(0, driveC.size(), driveC) == 0) {
            windows = "C:" + native.substr(driveC.size());
            std::replace(windows.begin(), windows.end(), '/', '\\');
        }
    }
    return windows.empty() ? windows : WithBackslash(windows);
}

bool HoldsSimulatorFile(const std::string& folder, Budget& budget) {
    if (!budget.Take()) return false;
    const std::string name = FindEntryNoCase(folder, kSimulatorExe);
    return !name.empty() && common::FileExists(Join(folder, name));
}

// The folders of drive_c where an installer puts the simulator, in the order looked at.
std::vector<std::string> UsualFolders(const std::string& driveC, Budget& budget) {
    std::vector<std::string> programFiles, games, top;
    for (const Entry& entry : List(driveC, budget)) {
        if (!entry.Folder) continue;
        const std::string path = Join(driveC, entry.Name);
        if (StartsWithNoCase(entry.Name, "program files")) {
            programFiles.push_back(path);
        } else if (common::ToLowerAscii(entry.Name) == "games") {
            games.push_back(path);
        } else if (StartsWithNoCase(entry.Name, "nolimits")) {
            top.push_back(path);
        }
    }
    std::vector<std::string> usual;
    for (const std::vector<std::string>* parents : {&programFiles, &games}) {
        for (const std::string& parent : *parents) {
            for (const Entry& entry : List(parent, budget)) {
                if (entry.Folder && StartsWithNoCase(entry.Name, "nolimits"))
                    usual.push_back(Join(parent, entry.Name));
            }
        }
    }
    usual.insert(usual.end(), top.begin(), top.end());
    return usual;
}

std::optional<Installation> InPrefix(const PrefixCandidate& candidate, Budget& budget) {
    if (!IsWinePrefix(candidate.Path)) return std::nullopt;
    budget.Prefix();
    const std::string prefix = WithNativeSeparator(candidate.Path);
    Installation found;
    found.Prefix = prefix;
    found.Launcher = candidate.Launcher;

    const std::optional<std::string> hive =
        ReadSmall(prefix + "user.reg", budget.Limits().MaxHiveBytes, budget);
    std::string value = hive ? InstPathOf(*hive) : std::string();
    // "%ProgramFiles%\NoLimits": the prefix's own values of the variables, as Wine expands it.
    if (value == kExpandMark && budget.Take()) {
        value.clear();
        WineRegistry(prefix).RegReadPath(kHkeyCurrentUser, kInstallKey, kInstallValue, value);
    }
    if (!value.empty() && LooksLikeWindowsPath(value)) {
        // The value counts when its folder is there; a stale one leaves the usual folders.
        const std::string windows = WithBackslash(value);
        if (budget.Take()) {
            const std::string native = WinePathMapper(prefix).WindowsToNative(windows);
            if (!native.empty() && common::FolderExists(native)) {
                found.Folder = {windows, WithNativeSeparator(native), InstallSource::Registry};
                return found;
            }
            budget.Skip(prefix + "user.reg names " + windows + ", which does not exist");
        }
    }
    for (const std::string& folder : UsualFolders(prefix + "drive_c", budget)) {
        if (!HoldsSimulatorFile(folder, budget)) continue;
        const std::string native = WithNativeSeparator(folder);
        found.Folder = {WindowsFormInPrefix(prefix, native), native, InstallSource::SimulatorFile};
        return found;
    }
    return std::nullopt;
}

}  // namespace

SearchPlaces SearchPlacesOfEnvironment() {
    SearchPlaces places;
    if (const char* home = std::getenv("HOME")) places.Home = home;
    if (const char* prefix = std::getenv("WINEPREFIX")) places.WinePrefix = prefix;
    return places;
}

std::vector<PrefixCandidate> CandidatePrefixes(const SearchPlaces& places,
                                               const SearchLimits& limits, SearchReport* report) {
    Budget budget(limits, report);
    Candidates list(budget);
    list.Add(places.WinePrefix, "WINEPREFIX");
    const std::string& home = places.Home;
    if (home.empty()) return list.Take();
    list.Add(Join(home, ".wine"), "Wine");
    list.AddEach(Join(home, ".local/share/bottles/bottles"), "Bottles");
    list.AddEach(Join(home, ".var/app/com.usebottles.bottles/data/bottles/bottles"), "Bottles");
    for (const char* games : {".config/lutris/games", ".local/share/lutris/games"}) {
        const std::string folder = Join(home, games);
        for (const Entry& entry : List(folder, budget)) {
            if (entry.Folder || !(entry.Name.ends_with(".yml") || entry.Name.ends_with(".yaml")))
                continue;
            const std::optional<std::string> text =
                ReadSmall(Join(folder, entry.Name), kMaxSmallFile, budget);
            if (!text) continue;
            for (const std::string& prefix : LutrisPrefixes(*text, home))
                list.Add(prefix, "Lutris");
        }
    }
    list.AddEach(Join(home, "Games"), "Lutris");
    list.AddEach(Join(home, ".PlayOnLinux/wineprefix"), "PlayOnLinux");
    list.AddEach(Join(home, ".cxoffice"), "CrossOver");
    std::vector<std::string> libraries = {Join(home, ".steam/steam"),
                                          Join(home, ".local/share/Steam")};
    for (std::size_t i = 0; i < libraries.size() && i < 2; ++i) {
        const std::optional<std::string> text =
            ReadSmall(Join(libraries[i], "steamapps/libraryfolders.vdf"), kMaxSmallFile, budget);
        if (!text) continue;
        for (const std::string& library : SteamLibraries(*text)) libraries.push_back(library);
    }
    std::set<std::string> steamSeen;
    for (const std::string& library : libraries) {
        std::error_code ec;
        const fs::path real = fs::canonical(common::PathFromUtf8(library), ec);
        if (ec || !steamSeen.insert(common::Utf8FromPath(real)).second) continue;
        list.AddEach(Join(library, "steamapps/compatdata"), "Steam", "pfx");
    }
    return list.Take();
}

bool IsWinePrefix(const std::string& folder) {
    const std::string prefix = WithNativeSeparator(folder);
    return !prefix.empty() && common::FileExists(prefix + "system.reg") &&
           common::FileExists(prefix + "user.reg") && common::FolderExists(prefix + "drive_c");
}

std::optional<Installation> InstallationInPrefix(const PrefixCandidate& candidate,
                                                 const SearchLimits& limits, SearchReport* report) {
    Budget budget(limits, report);
    return InPrefix(candidate, budget);
}

std::vector<Installation> SearchWinePrefixes(const SearchPlaces& places, const SearchLimits& limits,
                                             SearchReport* report) {
    SearchReport own;
    SearchReport& used = report != nullptr ? *report : own;
    const std::vector<PrefixCandidate> candidates = CandidatePrefixes(places, limits, &used);
    // The prefixes share what the launchers' folders left of the limit.
    Budget budget(limits, &used);
    std::vector<Installation> found;
    std::set<std::string> folders;
    for (const PrefixCandidate& candidate : candidates) {
        std::optional<Installation> one = InPrefix(candidate, budget);
        if (!one || !folders.insert(one->Folder.NativePath).second) continue;
        found.push_back(std::move(*one));
    }
    return found;
}

std::string PrefixOfFolder(const std::string& nativeFolder) {
    std::string folder = nativeFolder;
    while (!folder.empty()) {
        while (folder.size() > 1 && folder.back() == kNativeSeparator) folder.pop_back();
        const std::size_t cut = folder.find_last_of(kNativeSeparator);
        if (cut == std::string::npos) break;
        const std::string name = folder.substr(cut + 1);
        folder.resize(cut);
        if (common::ToLowerAscii(name) == "drive_c") {
            const std::string prefix = folder.empty() ? std::string(1, kNativeSeparator) : folder;
            return IsWinePrefix(prefix) ? WithNativeSeparator(prefix) : std::string();
        }
    }
    return {};
}

std::string FoundText(const Installation& installation) {
    switch (installation.Folder.Source) {
        case InstallSource::OwnFolder:
            return "the program's own folder";
        case InstallSource::Registry:
            return installation.Prefix.empty()
                       ? std::string("the registry value ") + kInstallValue +
                             " of HKEY_CURRENT_USER\\" + kInstallKey
                       : std::string(kInstallValue) + " in " + installation.Prefix + "user.reg";
        case InstallSource::SimulatorFile:
            return std::string(kSimulatorExe) + " in " + installation.Folder.NativePath;
        case InstallSource::Remembered:
            return "the folder used last";
        case InstallSource::User:
            return "the folder chosen";
        case InstallSource::None:
            break;
    }
    return "nowhere";
}

}  // namespace railkit::install
