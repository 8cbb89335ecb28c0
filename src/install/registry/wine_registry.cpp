#include "install/registry/wine_registry.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/ansi_text.h"
#include "common/file_io.h"
#include "common/unicode_text.h"
#include "install/registry/wine_hive.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace railkit::install {
namespace {

constexpr std::uint32_t kTypeExpandSz = 2;
constexpr std::uint32_t kTypeMultiSz = 7;

bool IsRegStringType(std::uint32_t type) {
    return type == static_cast<std::uint32_t>(kRegSz) || type == kTypeExpandSz ||
           type == kTypeMultiSz;
}

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Which hive holds root, and the key's path inside it.
struct Place {
    std::string File;
    std::string Path;
};

bool Locate(const std::string& prefix, std::uint32_t root, const std::string& keyPath, Place& place,
            RegError& error) {
    if (prefix.empty()) {
        error = RegError::Fail(RegFailure::NotFound,
                               "No Wine prefix is known (neither WINEPREFIX nor HOME is set).");
        return false;
    }
    const std::string& path = keyPath;
    if (root == kHkeyCurrentUser) {
        place = {prefix + "/user.reg", path};
        return true;
    }
    if (root == kHkeyClassesRoot) {
        place = {prefix + "/system.reg",
                 path.empty() ? "Software\\Classes" : "Software\\Classes\\" + path};
        return true;
    }
    error =
        RegError::Fail(RegFailure::NotFound, "The root key " + RootName(root) +
                                                 " is not kept by this program's Wine registry.");
    return false;
}

RegError LoadHive(const std::string& file, WineHive& hive) {
    if (!common::FileExists(file)) {
        return RegError::Fail(RegFailure::NotFound, "The Wine prefix has no registry file \"" +
                                                        file +
                                                        "\" (run wineboot to set the prefix up).");
    }
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!common::ReadWholeFile(file, bytes, &reason))
        return RegError::Fail(RegFailure::System, reason);
    std::string problem;
    if (!hive.Parse(std::string(bytes.begin(), bytes.end()), &problem)) {
        return RegError::Fail(RegFailure::BadData,
                              "\"" + file + "\" is no Wine registry file: " + problem + ".");
    }
    return {};
}

RegError SaveHive(const std::string& file, const WineHive& hive) {
    const common::Status status = common::WriteFileAtomic(file, hive.Text());
    if (!status) return RegError::Fail(RegFailure::System, status.Message);
    return {};
}

// The registry of a running wineserver lives in its memory and is written back when it exits,
// which would undo a change made to the files now.
RegError RefuseWhileServerRuns(const std::string& prefix) {
    std::string why;
    if (WineserverRunning(prefix, &why)) {
        return RegError::Fail(RegFailure::Refused,
                              why +
                                  " The registry is not changed while it runs: close the "
                                  "Wine programs (or run \"wineserver -k\") and try again.");
    }
    return {};
}

// UTF-8 data as Wine keeps it: string types as UTF-16LE.
std::string ToStored(std::uint32_t type, const std::string& data) {
    if (!IsRegStringType(type)) return data;
    return Utf16LeBytes(common::Utf8ToUtf16(data));
}

std::string FromStored(const HiveValue& value) {
    if (!IsRegStringType(value.Type)) return value.Data;
    return common::Utf16ToUtf8(FromUtf16LeBytes(value.Data));
}

}  // namespace

RegError WineRegistry::QueryValue(std::uint32_t root, const std::string& keyPath,
                                  const std::string& valueName, Query& query) {
    RegError e = QueryHive(root, keyPath, valueName, query);
    std::string why;
    if (e.Kind == RegFailure::NotFound && WineserverRunning(prefix_, &why)) {
        e.Message += " (" + why +
                     " It keeps the registry in memory; what it has not saved yet is not seen.)";
    }
    return e;
}

RegError WineRegistry::QueryHive(std::uint32_t root, const std::string& keyPath,
                                 const std::string& valueName, Query& query) {
    Place place;
    RegError error;
    if (!Locate(prefix_, root, keyPath, place, error)) return error;
    WineHive hive;
    if (RegError e = LoadHive(place.File, hive); e.Kind != RegFailure::None) return e;
    if (!hive.HasKey(place.Path)) {
        return RegError::Fail(RegFailure::NotFound,
                              "The key " + RootName(root) + "\\" + keyPath + " does not exist.");
    }
    const auto value = hive.FindValue(place.Path, valueName);
    if (!value) {
        return RegError::Fail(RegFailure::NotFound, "The key " + RootName(root) + "\\" + keyPath +
                                                        " has no value \"" + valueName + "\".");
    }
    query.Type = value->Type;
    query.Data = FromStored(*value);
    return {};
}

RegError WineRegistry::SetValue(std::uint32_t root, const std::string& keyPath,
                                const std::string& valueName, std::uint32_t type,
                                const std::string& data, bool& existed) {
    Place place;
    RegError error;
    existed = false;
    if (!Locate(prefix_, root, keyPath, place, error)) return error;
    if (keyPath.empty()) return RegError::Fail(RegFailure::System, "No key was named.");
    WineHive hive;
    if (RegError e = LoadHive(place.File, hive); e.Kind != RegFailure::None) return e;
    existed = hive.HasKey(place.Path);
    if (RegError e = RefuseWhileServerRuns(prefix_); e.Kind != RegFailure::None) return e;
    if (type == 0) {
        if (existed) return {};
        hive.CreateKey(place.Path, Now());
    } else {
        hive.SetValue(place.Path, valueName, {type, ToStored(type, data)}, Now());
    }
    return SaveHive(place.File, hive);
}

RegError WineRegistry::DeleteKey(std::uint32_t root, const std::string& keyPath) {
    Place place;
    RegError error;
    if (!Locate(prefix_, root, keyPath, place, error)) return error;
    if (keyPath.empty()) return RegError::Fail(RegFailure::NotFound, "No key was named.");
    WineHive hive;
    if (RegError e = LoadHive(place.File, hive); e.Kind != RegFailure::None) return e;
    if (!hive.HasKey(place.Path)) {
        return RegError::Fail(RegFailure::NotFound,
                              "The key " + RootName(root) + "\\" + keyPath + " does not exist.");
    }
    if (hive.HasSubkeys(place.Path)) {
        return RegError::Fail(RegFailure::HasSubkeys,
                              "The key " + RootName(root) + "\\" + keyPath + " still has subkeys.");
    }
    if (RegError e = RefuseWhileServerRuns(prefix_); e.Kind != RegFailure::None) return e;
    hive.RemoveKey(place.Path, Now());
    return SaveHive(place.File, hive);
}

#ifdef _WIN32
bool WineserverRunning(const std::string&, std::string*) { return false; }
#else
namespace {

// The pid of the process holding a write lock on file, or 0 when there is none.
long LockHolder(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    long holder = 0;
    if (::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK)
        holder = lock.l_pid > 0 ? lock.l_pid : 1;
    ::close(fd);
    return holder;
}

std::string ServerFolderName(const struct stat& st) {
    char name[64];
    std::snprintf(name, sizeof name, "server-%llx-%llx", static_cast<unsigned long long>(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    return name;
}

}  // namespace

bool WineserverRunning(const std::string& prefix, std::string* why) {
    struct stat st {};
    if (::stat(prefix.c_str(), &st) != 0) return false;
    const std::string server = ServerFolderName(st);
    std::vector<std::string> folders;
    char base[32];
    std::snprintf(base, sizeof base, "/tmp/.wine-%u", static_cast<unsigned>(::getuid()));
    folders.push_back(std::string(base) + "/" + server);
    // Some Wine builds keep the server in a temporary folder of their own and note its name in
    // the prefix.
    std::vector<std::uint8_t> note;
    if (common::ReadWholeFile(prefix + "/wineserver", note, nullptr) && !note.empty()) {
        std::string name(note.begin(), note.end());
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r' || name.back() == '\0'))
            name.pop_back();
        if (!name.empty() && name.find('/') == std::string::npos) {
            const char* tmp = std::getenv("TMPDIR");
            const std::string tmpDir = tmp && *tmp ? tmp : "/tmp";
            folders.push_back(tmpDir + "/" + name + "/" + server);
            if (tmpDir != "/tmp") folders.push_back("/tmp/" + name + "/" + server);
        }
    }
    for (const std::string& folder : folders) {
        const long pid = LockHolder(folder + "/lock");
        if (pid != 0) {
            if (why) {
                *why = "A wineserver (process " + std::to_string(pid) +
                       ") is running on the Wine prefix " + prefix + ".";
            }
            return true;
        }
    }
    return false;
}
#endif

std::optional<std::string> WineRegistry::Variable(const std::string& name) {
    return Variable(name, 0);
}

std::optional<std::string> WineRegistry::Variable(const std::string& name, int depth) {
    if (depth > 4 || prefix_.empty()) return std::nullopt;
    const std::string wanted = common::ToUpperAscii(name);
    auto systemValue = [&](const std::string& key,
                           const std::string& valueName) -> std::optional<std::string> {
        WineHive hive;
        if (LoadHive(prefix_ + "/system.reg", hive).Kind != RegFailure::None) return std::nullopt;
        const std::optional<HiveValue> value = hive.FindValue(key, valueName);
        if (!value || (value->Type != 1 && value->Type != 2)) return std::nullopt;
        std::string text = FromStored(*value);
        if (!text.empty() && text.back() == '\0') text.pop_back();
        if (value->Type == 1) return text;
        // A value that names variables of its own is expanded with the prefix's values too.
        std::string expanded, unknown;
        if (!ExpandVariables(
                text, [&](const std::string& inner) { return Variable(inner, depth + 1); },
                expanded, unknown)) {
            return std::nullopt;
        }
        return expanded;
    };
    if (wanted == "SYSTEMROOT" || wanted == "WINDIR") {
        return systemValue("Software\\Microsoft\\Windows NT\\CurrentVersion", "SystemRoot");
    }
    if (wanted == "SYSTEMDRIVE") {
        const std::optional<std::string> root = Variable("SystemRoot", depth + 1);
        if (!root || root->size() < 2 || (*root)[1] != ':') return std::nullopt;
        return root->substr(0, 2);
    }
    if (wanted == "PROGRAMFILES") {
        return systemValue("Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir");
    }
    if (wanted == "PROGRAMFILES(X86)") {
        return systemValue("Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir (x86)");
    }
    if (wanted == "USERPROFILE") {
        // The user's security id is the one user.reg is relative to (its second line, ";; All
        // keys relative to REGISTRY\\User\\S-1-5-21-...").
        std::vector<std::uint8_t> bytes;
        if (!common::ReadWholeFile(prefix_ + "/user.reg", bytes, nullptr)) return std::nullopt;
        const std::string text(bytes.begin(),
                               bytes.begin() + std::min<std::size_t>(bytes.size(), 512));
        const std::size_t marker = text.find("All keys relative to ");
        if (marker == std::string::npos) return std::nullopt;
        std::size_t end = text.find_first_of("\r\n", marker);
        if (end == std::string::npos) end = text.size();
        const std::size_t cut = text.rfind('\\', end);
        if (cut == std::string::npos || cut < marker) return std::nullopt;
        const std::string sid = text.substr(cut + 1, end - cut - 1);
        if (sid.rfind("S-", 0) != 0) return std::nullopt;
        return systemValue("Software\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\" + sid,
                           "ProfileImagePath");
    }
    return std::nullopt;
}

}  // namespace railkit::install
