#include "install/organizer/environment_organizer.h"

#include <cmath>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "common/ansi_text.h"
#include "install/native_path.h"

namespace railkit::install {
namespace {

constexpr std::string_view kTextureTag = ".texture.path";
constexpr const char* kEnvironmentsFolder = "Environments";
constexpr std::string_view kEnvironmentsPrefix = "Environments\\";

// The position of ".texture.path" (any case) in text at or after from; npos when absent.
std::size_t FindTextureTag(std::string_view text, std::size_t from) {
    while (from < text.size()) {
        const std::size_t at = text.find('.', from);
        if (at == std::string_view::npos || text.size() - at < kTextureTag.size()) break;
        if (common::EqualsNoCase(text.substr(at, kTextureTag.size()), kTextureTag)) return at;
        from = at + 1;
    }
    return std::string_view::npos;
}

// Every occurrence of what (any case) replaced by with, scanning left to right.
std::string ReplaceNoCase(std::string_view text, std::string_view what, std::string_view with) {
    std::string out;
    out.reserve(text.size() + with.size());
    std::size_t from = 0;
    std::size_t at = 0;
    while (!what.empty() && at + what.size() <= text.size()) {
        if (common::EqualsNoCase(text.substr(at, what.size()), what)) {
            out.append(text, from, at - from);
            out += with;
            at += what.size();
            from = at;
        } else {
            ++at;
        }
    }
    out.append(text, from, std::string_view::npos);
    return out;
}

// One ".texture.path" entry of an environment text: where its value stands and the path it
// gives ("=" removed, blanks trimmed).
struct TextureEntry {
    std::size_t ValueBegin = 0;
    std::size_t ValueEnd = 0;
    std::string Path;
};

// The entries of an environment text, in one pass. The value starts one character after the tag
// (normally "=" or a blank) and ends where the line does: at CR LF, at a lone LF, or at the end
// of the text. Empty values are left out.
std::vector<TextureEntry> FindTextureEntries(std::string_view text) {
    std::vector<TextureEntry> entries;
    // One pass to count them, so that the list is made once.
    std::size_t count = 0;
    for (std::size_t q = FindTextureTag(text, 0); q != std::string_view::npos;
         q = FindTextureTag(text, q + 1)) {
        ++count;
    }
    entries.reserve(count);
    std::size_t q = FindTextureTag(text, 0);
    while (q != std::string_view::npos) {
        const std::size_t tagEnd = q + kTextureTag.size();
        const std::size_t s = tagEnd + 1;
        std::size_t lineEnd = text.find('\n', tagEnd);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        std::size_t e = lineEnd;
        if (e > s && text[e - 1] == '\r' && e < text.size()) --e;
        if (e > s) {
            TextureEntry entry;
            entry.ValueBegin = s;
            entry.ValueEnd = e;
            std::string value;
            value.reserve(e - s);
            for (std::size_t k = s; k < e; ++k) {
                if (text[k] != '=') value += text[k];
            }
            const std::size_t first = value.find_first_not_of(' ');
            entry.Path = first == std::string::npos
                             ? std::string()
                             : value.substr(first, value.find_last_not_of(' ') - first + 1);
            // A value of blanks and "=" alone is still an entry, as the list counts it.
            entries.push_back(std::move(entry));
        }
        q = FindTextureTag(text, lineEnd);
    }
    return entries;
}

// A path below the installation folder as the notes show it.
std::string Relative(const EnvironmentState& state, const std::string& path) {
    if (path.compare(0, state.EnvRoot.size(), state.EnvRoot) == 0)
        return path.substr(state.EnvRoot.size());
    return path;
}

// A texture path (Windows-1252) in a note, whose paths are UTF-8.
std::string Shown(const std::string& texturePath) { return common::AnsiToUtf8(texturePath); }

// Everything one run (or one scan) knows about the installation's folders.
struct Run {
    EnvironmentState& State;
    OrganizerFiles& Files;
    PathResolver Paths;
    std::string RealRoot;          // the installation folder, links followed
    std::string RealEnvironments;  // the "Environments" folder, links followed; empty when it
                                   // is missing or leads out of the installation

    Run(EnvironmentState& state, OrganizerFiles& files) : State(state), Files(files) {}

    // The entry named name (UTF-8) in folder, in any letter case; name as spelled when none.
    std::string EntryIn(const std::string& folder, const std::string& name) {
        const std::string found = Paths.Find(folder, name);
        return WithNativeSeparator(folder) + (found.empty() ? name : found);
    }

    // True when path, resolved with its links followed, lies inside "Environments".
    bool Inside(const std::string& path) {
        if (RealEnvironments.empty()) return false;
        return PathWithin(RealEnvironments, Paths.Real(path));
    }

    // True when name (Windows-1252) is one folder name on Windows: "\" and "/" separate folders
    // there, ":" names a drive or a stream, "." and ".." are no names.
    static bool IsFolderName(const std::string& name) {
        return !name.empty() && name != "." && name != ".." &&
               name.find_first_of("\\/:") == std::string::npos;
    }

    // The folder of an environment named name (Windows-1252); empty when the name is no folder
    // name on Windows or the folder, links followed, lies outside "Environments".
    std::string FolderOf(const std::string& name) {
        if (!IsFolderName(name)) return {};
        const std::string folder = EntryIn(State.EnvDir, common::AnsiToUtf8(name));
        return Inside(folder) ? folder : std::string();
    }

    // Tells the resolver of the folders and the file that a planned copy to path makes below
    // "Environments", so that later paths in another spelling find them.
    void Planned(const std::string& path) {
        std::string at = path;
        while (at.size() > State.EnvDir.size()) {
            std::size_t cut = at.size();
            while (cut > 0 && at[cut - 1] != '/' && at[cut - 1] != kNativeSeparator) --cut;
            if (cut == 0) break;
            const std::string parent = at.substr(0, cut - 1);
            const std::string name = at.substr(cut);
            if (!Paths.Added(parent, name) && at.size() < path.size())
                break;  // a folder known already: so are the folders above it
            at = parent;
        }
    }

    // True when the environment's folder (or a file of its name) exists and no run left it
    // unfinished.
    bool HasOwnFolder(const std::string& folder) {
        const EntryKind kind = Files.KindOf(folder);
        if (kind == EntryKind::Missing) return false;
        return kind != EntryKind::Folder || !Files.IsUnfinished(folder);
    }
};

void ListEnvironments(Run& run) {
    EnvironmentState& state = run.State;
    if (run.RealEnvironments.empty()) return;
    for (const std::string& name : run.Files.ListNormalFiles(state.EnvDir)) {
        if (!common::EndsWithNoCase(name, ".env")) continue;
        EnvEntry entry;
        entry.Path = state.EnvDir + name;
        entry.Name = EnvironmentName(common::Utf8ToAnsi(name));
        state.EnvList.push_back(entry);
        ++state.EnvCount;
    }
    for (EnvEntry& entry : state.EnvList) {
        if (entry.Name.empty()) {
            // Its folder would be "Environments" itself, which exists.
            entry.Organized = true;
            continue;
        }
        const std::string folder = run.FolderOf(entry.Name);
        if (folder.empty()) {
            entry.Organized = false;  // refused by the run, with a note
            continue;
        }
        if (run.HasOwnFolder(folder)) {
            entry.Organized = true;
            continue;
        }
        const std::string file = run.EntryIn(state.EnvDir, common::AnsiToUtf8(entry.Name + ".env"));
        std::string text;
        const bool read = run.Inside(file) && run.Files.ReadTextFile(file, text, nullptr);
        entry.Organized = read && FindTextureTag(text, 0) == std::string::npos;
    }
}

// Sets up EnvRoot, EnvDir and the run's real folders, then lists the environments.
std::int32_t Scan(Run& run, const std::string& installFolder) {
    EnvironmentState& state = run.State;
    state.EnvRoot = WithNativeSeparator(installFolder);
    state.EnvDir = WithNativeSeparator(run.EntryIn(state.EnvRoot, kEnvironmentsFolder));
    state.EnvList.clear();
    state.EnvCount = 0;
    run.RealRoot = run.Paths.Real(state.EnvRoot);
    run.RealEnvironments.clear();
    if (!run.RealRoot.empty() && run.Files.KindOf(state.EnvDir) == EntryKind::Folder) {
        const std::string real = run.Paths.Real(state.EnvDir);
        if (PathWithin(run.RealRoot, real) && real.size() > run.RealRoot.size())
            run.RealEnvironments = real;
    }
    // Every read and change of the run is made through handles checked against this folder.
    run.Files.Confine(run.RealEnvironments);
    ListEnvironments(run);
    std::int32_t unorganized = 0;
    for (const EnvEntry& entry : state.EnvList) {
        if (!entry.Organized) ++unorganized;
    }
    return unorganized;
}

// What one texture path of an environment comes to.
struct TextureDecision {
    bool Rewrite = false;    // the text points it into the environment's folder
    std::string Moved;       // the new path
    std::string RealSource;  // the real path of the texture
};

// What organizing one environment did.
struct EnvironmentOutcome {
    bool Finished = true;                   // copies and rewrite done
    std::vector<std::string> LooseSources;  // the real paths of the textures it copies
    std::vector<std::string> StillNamed;    // real paths of textures its text still names
};

// Points the textures of environment i into its own folder, copies them there (each file
// once) and rewrites its file. The folder is marked unfinished from its first copy until the
// rewrite is done, so a run that stops half-way leaves the environment to the next run.
EnvironmentOutcome OrganizeEnvironment(Run& run, std::size_t i, OrganizeReport& report) {
    EnvironmentState& state = run.State;
    OrganizerFiles& files = run.Files;
    const EnvEntry& entry = state.EnvList[i];
    const std::string fileName = Relative(state, entry.Path);
    EnvironmentOutcome outcome;

    if (!Run::IsFolderName(entry.Name)) {
        report.Notes.push_back(fileName +
                               ": on Windows the name is no folder name of its own (it holds "
                               "\"\\\", \"/\" or \":\", or is \".\" or \"..\"), so its folder "
                               "could lie outside the \"" +
                               kEnvironmentsFolder + "\" folder; it is left as it is.");
        return outcome;
    }
    const std::string folder = run.FolderOf(entry.Name);
    if (folder.empty()) {
        report.Notes.push_back(fileName + ": the environment's folder leads outside the \"" +
                               kEnvironmentsFolder + "\" folder; it is left as it is.");
        return outcome;
    }
    if (!run.Inside(entry.Path)) {
        report.Notes.push_back(fileName + ": the file leads outside the \"" + kEnvironmentsFolder +
                               "\" folder; it is left as it is.");
        return outcome;
    }
    std::string text;
    std::string error;
    if (!files.ReadTextFile(entry.Path, text, &error)) {
        if (!error.empty()) report.Failures.push_back(error);
        return outcome;
    }
    for (char& c : text) {
        if (c == '/') c = '\\';
    }
    const std::vector<TextureEntry> entries = FindTextureEntries(text);
    state.TextureList.clear();
    state.TextureList.reserve(entries.size());
    for (const TextureEntry& t : entries) state.TextureList.push_back(t.Path);
    state.TextureCount = static_cast<std::int32_t>(state.TextureList.size());

    const std::string prefix = std::string(kEnvironmentsFolder) + "\\" + entry.Name + "\\";
    std::unordered_map<std::string, TextureDecision> decisions;
    decisions.reserve(entries.size());
    struct PlannedCopy {
        std::string Source, Target;
    };
    std::vector<PlannedCopy> copies;
    std::unordered_set<std::string> copyTargets;  // real paths, so each file is copied once
    copyTargets.reserve(entries.size());
    auto refuse = [&](const std::string& t, const std::string& why) {
        report.Notes.push_back(fileName + ": the texture path \"" + Shown(t) + "\" " + why);
    };
    for (const TextureEntry& te : entries) {
        const std::string& t = te.Path;
        if (t.empty()) continue;
        const auto [slot, first] = decisions.try_emplace(t);
        if (!first) continue;
        TextureDecision& decision = slot->second;
        if (WindowsPathLength(state.EnvRoot, t) > kLongestWindowsPath) {
            refuse(t,
                   "is longer than the 32,767 characters Windows can open; it is left as it "
                   "is.");
            continue;
        }
        const std::string source = run.Paths.Below(state.EnvRoot, t);
        const std::string& realSource = run.Paths.Real(source);
        // A texture left where it is keeps its loose file where it is too.
        auto keep = [&] {
            if (!realSource.empty() && PathWithin(run.RealEnvironments, realSource))
                outcome.StillNamed.push_back(realSource);
        };
        if (realSource.empty() || !PathWithin(run.RealRoot, realSource)) {
            refuse(t, "leads outside the installation folder and is left as it is.");
            continue;
        }
        if (!PathWithin(run.RealEnvironments, realSource)) {
            refuse(t, std::string("lies outside the \"") + kEnvironmentsFolder +
                          "\" folder and is left as it is.");
            continue;
        }
        if (t.size() >= prefix.size() &&
            common::EqualsNoCase(std::string_view(t).substr(0, prefix.size()), prefix)) {
            // Already in the environment's folder: pointing it there again would nest the name.
            continue;
        }
        const EntryKind kind = files.KindOf(source);
        if (kind == EntryKind::Folder) {
            refuse(t, "is a folder; it is left as it is.");
            continue;
        }
        if (kind == EntryKind::Other) {
            refuse(t, "names something that is not a regular file; it is left as it is.");
            continue;
        }
        const std::string moved = ReplaceNoCase(t, kEnvironmentsPrefix, prefix);
        const std::string target = run.Paths.Below(state.EnvRoot, moved);
        const std::string& realTarget = run.Paths.Real(target);
        if (realTarget.empty() || !PathWithin(run.RealEnvironments, realTarget)) {
            refuse(t, std::string("cannot be moved inside the \"") + kEnvironmentsFolder +
                          "\" folder and is left as it is.");
            keep();
            continue;
        }
        // Only what was there before the run can be in the way; what the run makes are files.
        const EntryKind targetKind =
            run.Paths.ExistedOnDisk(target) ? files.KindOf(target) : EntryKind::Missing;
        if (targetKind == EntryKind::Folder || targetKind == EntryKind::Other) {
            refuse(t,
                   "would be copied onto something that is not a regular file; it is left as "
                   "it is.");
            keep();
            continue;
        }
        decision.Rewrite = true;
        decision.Moved = moved;
        decision.RealSource = realSource;
        if (kind != EntryKind::File) {
            report.Notes.push_back(fileName + ": the texture \"" + Shown(t) +
                                   "\" does not exist; its path now reads \"" + Shown(moved) +
                                   "\".");
            continue;
        }
        if (realSource == realTarget || !copyTargets.insert(realTarget).second) continue;
        run.Planned(target);
        copies.push_back({source, target});
    }

    auto unfinished = [&](const std::string& why) {
        for (const PlannedCopy& copy : copies)
            outcome.LooseSources.push_back(run.Paths.Real(copy.Source));
        report.Failures.push_back(why);
        report.Failures.push_back(fileName +
                                  ": the environment is not organized yet; run the organizer "
                                  "again.");
        outcome.Finished = false;
        return outcome;
    };
    bool marked = false;
    for (const PlannedCopy& copy : copies) {
        if (!marked) {
            if (!files.Exists(folder)) {
                const common::Status made = files.CreateFolder(folder);
                if (!made) return unfinished(made.Message);
                run.Paths.Added(state.EnvDir, folder.substr(state.EnvDir.size()));
            }
            const common::Status mark = files.MarkUnfinished(folder);
            if (!mark) return unfinished(mark.Message);
            marked = true;
        }
        std::size_t cut = copy.Target.size();
        while (cut > 0 && copy.Target[cut - 1] != '/' && copy.Target[cut - 1] != kNativeSeparator)
            --cut;
        const std::string parent = copy.Target.substr(0, cut > 0 ? cut - 1 : 0);
        if (!files.Exists(parent)) {
            const common::Status made = files.CreateFolder(parent);
            if (!made) return unfinished(made.Message);
        }
        const common::Status copied = files.Copy(copy.Source, copy.Target);
        if (!copied) return unfinished(copied.Message);
    }

    // The new text, made in one pass: each entry's value is rewritten where it stands.
    std::string rewritten;
    rewritten.reserve(text.size() + text.size() / 8);
    std::size_t done = 0;
    for (const TextureEntry& te : entries) {
        const auto decision = decisions.find(te.Path);
        if (te.Path.empty() || decision == decisions.end() || !decision->second.Rewrite) continue;
        const std::size_t at =
            std::string_view(text).substr(te.ValueBegin, te.ValueEnd - te.ValueBegin).find(te.Path);
        if (at == std::string_view::npos) {
            // "=" inside the path: not in the text as is, so the text still names the loose file.
            outcome.StillNamed.push_back(decision->second.RealSource);
            continue;
        }
        rewritten.append(text, done, te.ValueBegin + at - done);
        rewritten += decision->second.Moved;
        done = te.ValueBegin + at + te.Path.size();
    }
    rewritten.append(text, done, std::string::npos);
    const common::Status written = files.WriteTextFile(entry.Path, rewritten);
    if (!written) return unfinished(written.Message);
    // A run that stopped after the rewrite left the mark with nothing more to copy.
    if (marked || files.IsUnfinished(folder)) {
        const common::Status finished = files.MarkFinished(folder);
        if (!finished) return unfinished(finished.Message);
    }
    return outcome;
}

void MoveUnusedFiles(Run& run, const std::unordered_set<std::string>& kept,
                     const std::unordered_set<std::string>& stillNamed, OrganizeReport& report) {
    EnvironmentState& state = run.State;
    OrganizerFiles& files = run.Files;
    const std::string unused = run.EntryIn(state.EnvDir, kUnusedFolder);
    const EntryKind unusedKind = files.KindOf(unused);
    if (!run.Inside(unused) || unusedKind == EntryKind::Other || unusedKind == EntryKind::File) {
        std::string failure = "\"";
        failure += Relative(state, unused);
        failure += "\" is no folder inside the \"";
        failure += kEnvironmentsFolder;
        failure += "\" folder; no loose file was moved.";
        report.Failures.push_back(std::move(failure));
        return;
    }
    if (!files.Exists(unused)) {
        const common::Status made = files.CreateFolder(unused);
        if (!made) {
            report.Failures.push_back(made.Message);
            return;
        }
        run.Paths.Added(state.EnvDir, unused.substr(state.EnvDir.size()));
    }
    const std::string into = WithNativeSeparator(unused);
    for (const std::string& name : files.ListNormalFiles(state.EnvDir)) {
        if (name.size() >= 4 && common::ToLowerAscii(name.substr(name.size() - 4)) == ".env")
            continue;
        const std::string source = state.EnvDir + name;
        const std::string shown = Relative(state, source);
        const std::string& realSource = run.Paths.Real(source);
        if (!PathWithin(run.RealEnvironments, realSource)) {
            report.Notes.push_back(shown + ": the file leads outside the \"" + kEnvironmentsFolder +
                                   "\" folder; it is not moved.");
            continue;
        }
        if (kept.count(realSource)) {
            report.Notes.push_back(shown +
                                   ": an environment that is not organized yet names "
                                   "this file; it stays where it is.");
            report.KeptLooseFiles.push_back(source);
            continue;
        }
        if (stillNamed.count(realSource)) {
            report.Notes.push_back(shown +
                                   ": an environment still names this file where it is (its "
                                   "texture could not be moved); it stays where it is.");
            report.KeptLooseFiles.push_back(source);
            continue;
        }
        const std::string taken = run.Paths.Find(unused, name);
        if (!taken.empty()) {
            report.Failures.push_back("Cannot move \"" + shown + "\" to \"" +
                                      Relative(state, into + taken) +
                                      "\": a file of that name is already there.");
            continue;
        }
        const common::Status moved = files.Move(source, into + name);
        if (!moved) {
            report.Failures.push_back(moved.Message);
            continue;
        }
        run.Paths.Added(unused, name);
    }
}

}  // namespace

std::string EnvironmentName(const std::string& fileName) {
    return ReplaceNoCase(fileName, ".env", "");
}

void ParseTexturePaths(EnvironmentState& state, const std::string& text) {
    state.TextureList.clear();
    for (TextureEntry& entry : FindTextureEntries(text))
        state.TextureList.push_back(std::move(entry.Path));
    state.TextureCount = static_cast<std::int32_t>(state.TextureList.size());
}

std::int32_t ScanEnvironments(EnvironmentState& state, const std::string& installFolder,
                              OrganizerFiles& files) {
    Run run(state, files);
    return Scan(run, installFolder);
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
    Run run(state, files);
    Scan(run, installFolder);
    if (files.KindOf(state.EnvDir) != EntryKind::Folder) {
        // Nothing to organize, and no folder is made in a place that is no installation.
        report.Failures.push_back("The folder \"" + state.EnvRoot + "\" has no \"" +
                                  kEnvironmentsFolder + "\" folder.");
        return report;
    }
    if (run.RealEnvironments.empty()) {
        report.Failures.push_back("The \"" + std::string(kEnvironmentsFolder) + "\" folder of \"" +
                                  state.EnvRoot +
                                  "\" leads outside the installation folder; nothing was done.");
        return report;
    }
    std::unordered_set<std::string> kept;  // loose files that unfinished environments still need
    std::unordered_set<std::string> stillNamed;  // loose files that environments still name
    for (std::size_t i = 0; i < state.EnvList.size(); ++i) {
        if (!state.EnvList[i].Organized) {
            const EnvironmentOutcome outcome = OrganizeEnvironment(run, i, report);
            if (!outcome.Finished)
                kept.insert(outcome.LooseSources.begin(), outcome.LooseSources.end());
            stillNamed.insert(outcome.StillNamed.begin(), outcome.StillNamed.end());
        }
        const double share = static_cast<double>(i) / static_cast<double>(state.EnvCount) * 100.0;
        show(ProgressStage::Working, static_cast<std::int32_t>(std::floor(share)));
    }
    MoveUnusedFiles(run, kept, stillNamed, report);
    show(ProgressStage::Done, 100);
    return report;
}

}  // namespace railkit::install
