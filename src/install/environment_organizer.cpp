#include "install/environment_organizer.h"

#include <cmath>
#include <filesystem>

#include "common/ansi_text.h"
#include "install/native_path.h"

namespace railkit::install {
namespace fs = std::filesystem;
namespace {

constexpr const char* kTextureTag = ".texture.path";
constexpr const char* kEnvironmentsFolder = "Environments";

// The position of needle in text at or after from, comparing ASCII letters without regard to
// case; npos when absent.
std::size_t FindNoCase(const std::string& text, const std::string& needle, std::size_t from = 0) {
    if (needle.empty() || from > text.size()) return std::string::npos;
    const std::string lowerText = common::ToLowerAscii(text);
    return lowerText.find(common::ToLowerAscii(needle), from);
}

// Every occurrence of what (any case) replaced by with, scanning left to right.
std::string ReplaceNoCase(const std::string& text, const std::string& what,
                          const std::string& with) {
    std::string out;
    const std::string lowerText = common::ToLowerAscii(text);
    const std::string lowerWhat = common::ToLowerAscii(what);
    std::size_t from = 0;
    while (true) {
        const std::size_t at = lowerText.find(lowerWhat, from);
        if (at == std::string::npos) break;
        out.append(text, from, at - from);
        out += with;
        from = at + what.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}

// Every occurrence of what replaced by with, matching exactly.
void ReplaceExact(std::string& text, const std::string& what, const std::string& with) {
    if (what.empty()) return;
    std::size_t from = 0;
    while ((from = text.find(what, from)) != std::string::npos) {
        text.replace(from, what.size(), with);
        from += with.size();
    }
}

// The entry named name in folder, in any letter case; the name as spelled when there is none.
std::string EntryIn(const std::string& folder, const std::string& name) {
#ifdef _WIN32
    return WithNativeSeparator(folder) + name;
#else
    const std::string utf8 = common::AnsiToUtf8(name);
    const std::string found = FindEntryNoCase(folder, utf8);
    return WithNativeSeparator(folder) + (found.empty() ? utf8 : found);
#endif
}

// True when a file or a folder named name (any case) exists in folder. An empty name stands for
// folder itself.
bool ExistsIn(OrganizerFiles& files, const std::string& folder, const std::string& name) {
    if (name.empty()) return files.Exists(folder);
    return files.Exists(EntryIn(folder, name));
}

// True when path, with its links followed, lies inside root.
bool Inside(const std::string& root, const std::string& path) {
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(fs::path(root), ec);
    if (ec) return false;
    const fs::path full = fs::weakly_canonical(fs::path(path), ec);
    if (ec) return false;
    auto b = base.begin();
    auto f = full.begin();
    for (; b != base.end(); ++b, ++f) {
        if (b->empty()) continue;
        if (f == full.end() || *b != *f) return false;
    }
    return true;
}

// A texture path (ANSI) in a message, whose paths are native text.
std::string Shown(const std::string& texturePath) {
#ifdef _WIN32
    return texturePath;
#else
    return common::AnsiToUtf8(texturePath);
#endif
}

std::string Relative(const EnvironmentState& state, const std::string& path) {
    if (path.compare(0, state.EnvRoot.size(), state.EnvRoot) == 0)
        return path.substr(state.EnvRoot.size());
    return path;
}

void ListEnvironments(EnvironmentState& state, OrganizerFiles& files) {
    for (const std::string& name : files.ListNormalFiles(state.EnvDir)) {
        if (!common::EndsWithNoCase(name, ".env")) continue;
        EnvEntry entry;
        entry.Path = state.EnvDir + name;
#ifdef _WIN32
        entry.Name = EnvironmentName(name);
#else
        entry.Name = EnvironmentName(common::Utf8ToAnsi(name));
#endif
        state.EnvList.push_back(entry);
        ++state.EnvCount;
    }
    for (EnvEntry& entry : state.EnvList) {
        if (ExistsIn(files, state.EnvDir, entry.Name)) {
            entry.Organized = true;
            continue;
        }
        std::string text;
        const bool read =
            files.ReadTextFile(EntryIn(state.EnvDir, entry.Name + ".env"), text, nullptr);
        entry.Organized = read && FindNoCase(text, kTextureTag) == std::string::npos;
    }
}

// Points the textures of environment i into its own folder and copies them there.
void RelocateTextures(EnvironmentState& state, std::string& text, std::size_t i,
                      OrganizerFiles& files, OrganizeReport& report) {
    const EnvEntry& entry = state.EnvList[i];
    if (entry.Organized) return;
    const std::string fileName = Relative(state, entry.Path);
    const std::string prefix = std::string(kEnvironmentsFolder) + "\\" + entry.Name + "\\";
    for (const std::string& t : state.TextureList) {
        if (t.empty()) continue;
        const std::string source = ResolveBelow(state.EnvRoot, t);
        if (source.empty() || !Inside(state.EnvRoot, source)) {
            report.Notes.push_back(
                fileName + ": the texture path \"" + Shown(t) +
                "\" leads outside the installation folder and is left as it is.");
            continue;
        }
        if (t.size() >= prefix.size() && common::EqualsNoCase(t.substr(0, prefix.size()), prefix)) {
            // Already in the environment's folder: pointing it there again would nest the name.
            continue;
        }
        const std::string moved = ReplaceNoCase(t, std::string(kEnvironmentsFolder) + "\\", prefix);
        const std::string target = ResolveBelow(state.EnvRoot, moved);
        if (target.empty() || !Inside(state.EnvRoot, target)) {
            report.Notes.push_back(
                fileName + ": the texture path \"" + Shown(t) +
                "\" cannot be moved inside the installation folder and is left as it is.");
            continue;
        }
        ReplaceExact(text, t, moved);
        std::error_code ec;
        if (!files.Exists(source) || fs::is_directory(source, ec)) {
            report.Notes.push_back(fileName + ": the texture \"" + Shown(t) +
                                   "\" does not exist; its path now reads \"" + Shown(moved) +
                                   "\".");
            continue;
        }
        if (!ExistsIn(files, state.EnvDir, entry.Name)) {
            const common::Status made = files.CreateFolder(EntryIn(state.EnvDir, entry.Name));
            if (!made) report.Failures.push_back(made.Message);
        }
        const std::string parent = fs::path(target).parent_path().string();
        if (!files.Exists(parent)) {
            const common::Status made = files.CreateFolder(parent);
            if (!made) {
                report.Failures.push_back(made.Message);
                continue;
            }
        }
        if (target == source) continue;
        const common::Status copied = files.Copy(source, target);
        if (!copied) report.Failures.push_back(copied.Message);
    }
}

void MoveUnusedFiles(EnvironmentState& state, OrganizerFiles& files, OrganizeReport& report) {
    const std::string unused = EntryIn(state.EnvDir, kUnusedFolder);
    if (!files.Exists(unused)) {
        const common::Status made = files.CreateFolder(unused);
        if (!made) report.Failures.push_back(made.Message);
    }
    for (const std::string& name : files.ListNormalFiles(state.EnvDir)) {
        if (name.size() >= 4 && common::ToLowerAscii(name.substr(name.size() - 4)) == ".env")
            continue;
        const std::string taken = FindEntryNoCase(unused, name);
        if (!taken.empty()) {
            report.Failures.push_back("Cannot move \"" + Relative(state, state.EnvDir + name) +
                                      "\" to \"" +
                                      Relative(state, WithNativeSeparator(unused) + taken) +
                                      "\": a file of that name is already there.");
            continue;
        }
        const common::Status moved =
            files.Move(state.EnvDir + name, WithNativeSeparator(unused) + name);
        if (!moved) report.Failures.push_back(moved.Message);
    }
}

}  // namespace

std::string EnvironmentName(const std::string& fileName) {
    return ReplaceNoCase(fileName, ".env", "");
}

void ParseTexturePaths(EnvironmentState& state, const std::string& text) {
    state.TextureList.clear();
    state.TextureCount = 0;
    const std::string tag = kTextureTag;
    std::size_t q = FindNoCase(text, tag);
    while (q != std::string::npos) {
        // The value starts one character after the tag (that character is normally "=" or a
        // blank) and ends at the next CR LF, or at the end of the text on the last line.
        const std::size_t s = q + tag.size() + 1;
        std::size_t e = s <= text.size() ? text.find("\r\n", s) : std::string::npos;
        if (e == std::string::npos) e = text.size();
        if (e > s) {
            std::string value;
            for (std::size_t k = s; k < e; ++k) {
                if (text[k] != '=') value += text[k];
            }
            const std::size_t first = value.find_first_not_of(' ');
            value = first == std::string::npos
                        ? std::string()
                        : value.substr(first, value.find_last_not_of(' ') - first + 1);
            // A value of blanks and "=" alone is still an entry, as the list counts it.
            state.TextureList.push_back(value);
            ++state.TextureCount;
        }
        q = FindNoCase(text, tag, e);
    }
}

std::int32_t ScanEnvironments(EnvironmentState& state, const std::string& installFolder,
                              OrganizerFiles& files) {
    state.EnvRoot = WithNativeSeparator(installFolder);
    state.EnvDir = WithNativeSeparator(EntryIn(state.EnvRoot, kEnvironmentsFolder));
    state.EnvList.clear();
    state.EnvCount = 0;
    ListEnvironments(state, files);
    std::int32_t unorganized = 0;
    for (const EnvEntry& entry : state.EnvList) {
        if (!entry.Organized) ++unorganized;
    }
    return unorganized;
}

std::int32_t ScanEnvironments(EnvironmentState& state, const std::string& installFolder) {
    DiskFiles files;
    return ScanEnvironments(state, installFolder, files);
}

OrganizerPage PrepareOrganizerPage(EnvironmentState& state, const std::string& installFolder) {
    OrganizerPage page;
    page.Unorganized = ScanEnvironments(state, installFolder);
    page.Total = state.EnvCount;
    page.ButtonEnabled = page.Unorganized >= 1 && !state.Running;
    return page;
}

OrganizeReport OrganizeEnvironments(EnvironmentState& state, const std::string& installFolder,
                                    OrganizerFiles& files, const ProgressCallback& progress) {
    OrganizeReport report;
    if (state.Running) return report;
    report.Started = true;
    state.Running = true;
    struct Guard {
        bool& Flag;
        ~Guard() { Flag = false; }
    } guard{state.Running};

    auto show = [&](ProgressStage stage, std::int32_t percent) {
        if (progress) progress({stage, percent});
    };
    show(ProgressStage::Cleared, 0);
    ScanEnvironments(state, installFolder, files);
    if (!files.Exists(state.EnvDir)) {
        // Nothing to organize, and no folder is made in a place that is no installation.
        report.Failures.push_back("The folder \"" + state.EnvRoot + "\" has no \"" +
                                  kEnvironmentsFolder + "\" folder.");
        return report;
    }
    for (std::size_t i = 0; i < state.EnvList.size(); ++i) {
        const EnvEntry& entry = state.EnvList[i];
        std::string text;
        std::string error;
        if (!entry.Organized) {
            if (files.ReadTextFile(entry.Path, text, &error)) {
                for (char& c : text) {
                    if (c == '/') c = '\\';
                }
                ParseTexturePaths(state, text);
                RelocateTextures(state, text, i, files, report);
                const common::Status written = files.WriteTextFile(entry.Path, text);
                if (!written) report.Failures.push_back(written.Message);
            } else if (!error.empty()) {
                report.Failures.push_back(error);
            }
        }
        const double share = static_cast<double>(i) / static_cast<double>(state.EnvCount) * 100.0;
        show(ProgressStage::Working, static_cast<std::int32_t>(std::floor(share)));
    }
    MoveUnusedFiles(state, files, report);
    show(ProgressStage::Done, 100);
    return report;
}

}  // namespace railkit::install
