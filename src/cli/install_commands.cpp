// find-install, env-scan, env-organize and associate: the installation tools.
#include <memory>
#include <ostream>

#include "app/organizer_plan.h"
#include "cli/commands.h"
#include "common/ansi_text.h"
#include "common/file_io.h"
#include "install/file_association.h"
#include "install/install_path.h"
#include "install/native_path.h"
#include "install/organizer/environment_organizer.h"
#include "install/prefix_search.h"
#include "install/registry/system_registry.h"
#ifndef _WIN32
#include "install/path_mapper.h"
#include "install/registry/wine_registry.h"
#endif

namespace railkit::cli {
namespace {

using install::InstallFolder;

constexpr const char* kNotFound = "Unable to locate your NoLimits Installation Path.";

// Native paths are UTF-8 on every system, as the terminal takes them.
std::string NativeText(const std::string& native) { return native; }

std::string SourceText(const install::Installation& found) {
    switch (found.Folder.Source) {
        case install::InstallSource::OwnFolder:
            return "the folder of railkit-cli";
        case install::InstallSource::User:
            return "the --install option";
        default:
            return install::FoundText(found);
    }
}

// The installation a command works on, with the registry and drive links that belong to it:
// those of its Wine prefix, or of the system.
struct Target {
    install::Installation Found;
    std::unique_ptr<install::Registry> Registry;
    std::unique_ptr<install::PathMapper> Paths;
    std::size_t Others = 0;  // further installations found, not taken
};

// The Wine prefix named by --prefix (a usage error on Windows, which has none); empty when not
// given.
std::string PrefixOption(const Args& args) {
    const std::optional<std::string> given = args.Option("--prefix");
    if (!given) return {};
#ifdef _WIN32
    throw UsageError{"--prefix names a Wine prefix, which Windows does not use"};
#else
    if (given->empty()) throw UsageError{"--prefix needs a folder"};
    return *given;
#endif
}

void UsePrefix(Target& target, const std::string& prefix) {
#ifndef _WIN32
    target.Found.Prefix = install::WithNativeSeparator(prefix);
    target.Registry = std::make_unique<install::WineRegistry>(prefix);
    target.Paths = std::make_unique<install::WinePathMapper>(prefix);
#else
    (void)target;
    (void)prefix;
#endif
}

// Every installation, in the order they are taken: the folder of railkit-cli, then the Wine
// prefixes (only prefix, when given), or on Windows the registry value.
std::vector<install::Installation> FindAll(const std::string& prefix, install::Registry& registry,
                                           const install::PathMapper& mapper,
                                           install::SearchReport& report) {
    std::vector<install::Installation> all;
    InstallFolder own;
    if (prefix.empty() &&
        install::FindNoLimitsPath(install::OwnExecutableFolder(), registry, mapper, nullptr, own) &&
        own.Source == install::InstallSource::OwnFolder) {
        all.push_back({{}, {}, own});
    }
#ifdef _WIN32
    InstallFolder named;
    if (install::FindNoLimitsPath("", registry, mapper, nullptr, named) &&
        (all.empty() || named.NativePath != all.front().Folder.NativePath)) {
        all.push_back({{}, {}, named});
    }
    (void)report;
#else
    std::vector<install::Installation> found;
    if (!prefix.empty()) {
        if (auto one = install::InstallationInPrefix({prefix, "--prefix"}, {}, &report))
            found.push_back(std::move(*one));
    } else {
        found = install::SearchWinePrefixes(install::SearchPlacesOfEnvironment(), {}, &report);
    }
    for (install::Installation& one : found) {
        if (all.empty() || one.Folder.NativePath != all.front().Folder.NativePath)
            all.push_back(std::move(one));
    }
#endif
    return all;
}

void PrintNotFound(const std::string& prefix, const install::Registry& registry,
                   const install::SearchReport& report, std::ostream& err) {
    err << kNotFound << "\n"
        << "No " << install::kSimulatorExe << " is beside railkit-cli.";
#ifdef _WIN32
    (void)prefix;
    (void)report;
    err << " The registry value " << install::kInstallValue << " of HKEY_CURRENT_USER\\"
        << install::kInstallKey << " names no folder.\n(" << registry.Describe()
        << "; name the folder with --install DIR.)\n";
#else
    (void)registry;
    if (!prefix.empty()) {
        err << " The Wine prefix " << prefix << " names no installation in its user.reg, and no "
            << "usual folder of its drive_c holds one.\n";
    } else {
        err << " Looked in " << report.PrefixesLooked
            << " Wine prefixes ($WINEPREFIX, ~/.wine and the launchers' folders).\n";
    }
    for (const std::string& skipped : report.Skipped) err << "  passed over: " << skipped << "\n";
    if (report.OutOfReads) err << "  (the search stopped at its limit of files read)\n";
    err << "(Name the folder with --install DIR, or the prefix with --prefix DIR.)\n";
#endif
}

// The installation folder: --install when given (in --prefix, or the prefix that holds it),
// else the first one found (the folder of railkit-cli, the Wine prefixes in their order; only
// the one of --prefix when given). Prints the reason and returns false when there is none.
bool ResolveInstall(const Args& args, Target& target, std::ostream& err) {
    const std::string prefix = PrefixOption(args);
#ifndef _WIN32
    if (!prefix.empty() && !install::IsWinePrefix(prefix)) {
        err << "The folder " << prefix
            << " is no Wine prefix (it needs system.reg, user.reg and drive_c).\n";
        return false;
    }
#endif
    target.Registry = install::CreateSystemRegistry();
    target.Paths = install::CreateSystemPathMapper();
    if (!prefix.empty()) UsePrefix(target, prefix);
    if (auto given = args.Option("--install")) {
        if (given->empty()) throw UsageError{"--install needs a folder"};
        target.Found.Folder = install::InstallFolderFromText(*given, *target.Paths);
#ifndef _WIN32
        // A folder inside a prefix belongs to that prefix's registry.
        const std::string holder = install::PrefixOfFolder(target.Found.Folder.NativePath);
        if (prefix.empty() && !holder.empty()) {
            UsePrefix(target, holder);
            target.Found.Folder = install::InstallFolderFromText(*given, *target.Paths);
        }
#endif
        return true;
    }
    install::SearchReport report;
    std::vector<install::Installation> all =
        FindAll(prefix, *target.Registry, *target.Paths, report);
    if (all.empty()) {
        PrintNotFound(prefix, *target.Registry, report, err);
        return false;
    }
    target.Others = all.size() - 1;
    target.Found = std::move(all.front());
    if (!target.Found.Prefix.empty()) {
        const std::string launcher = target.Found.Launcher;
        UsePrefix(target, target.Found.Prefix);
        target.Found.Launcher = launcher;
    }
    return true;
}

// "Wine prefix: DIR (Launcher)" for an installation in a prefix; nothing otherwise.
void PrintPrefix(const install::Installation& found, std::ostream& out) {
    if (found.Prefix.empty()) return;
    out << "Wine prefix: " << NativeText(found.Prefix);
    if (!found.Launcher.empty() && found.Launcher != "--prefix")
        out << " (" << found.Launcher << ")";
    out << "\n";
}

void PrintOthers(const Target& target, std::ostream& out) {
    if (target.Others == 0) return;
    out << "(" << target.Others
        << (target.Others == 1 ? " more installation was" : " more installations were")
        << " found: \"railkit-cli find-install --all\" lists them; choose one with --prefix "
           "DIR.)\n";
}

bool NeedNative(const InstallFolder& folder, std::ostream& err) {
    if (folder.NativePath.empty()) {
        err << "The installation folder " << folder.WindowsPath
            << " has no folder on this system (its drive is not known).\n";
        return false;
    }
    if (!common::FolderExists(folder.NativePath)) {
        err << "The installation folder " << folder.NativePath << " does not exist.\n";
        return false;
    }
    return true;
}

// A path below the installation folder, for the plan; others as they are.
std::string Shown(const InstallFolder& folder, const std::string& path) {
    const std::string& root = folder.NativePath;
    if (path.compare(0, root.size(), root) == 0) return NativeText(path.substr(root.size()));
    return NativeText(path);
}

void PrintCounts(const install::OrganizerPage& page, std::ostream& out) {
    out << install::kOrganizerTotalLabel << " " << page.Total << "\n"
        << install::kOrganizerUnorganizedLabel << " " << page.Unorganized << "\n";
}

void PrintInstallation(const install::Installation& found, std::ostream& out) {
    const InstallFolder& folder = found.Folder;
    out << "NoLimitsPath: " << folder.WindowsPath << "\n"
        << "Folder: "
        << (folder.NativePath.empty() ? "(none on this system)" : NativeText(folder.NativePath))
        << "\n"
        << "Found in: " << SourceText(found) << "\n";
    PrintPrefix(found, out);
}

int RunFindInstall(const Args& args, std::ostream& out, std::ostream& err) {
    args.ExpectPositional(0);
    if (!args.Has("--all")) {
        Target target;
        if (!ResolveInstall(args, target, err)) return kExitFailure;
        PrintInstallation(target.Found, out);
        PrintOthers(target, out);
        return kExitOk;
    }
    const std::string prefix = PrefixOption(args);
    auto registry = install::CreateSystemRegistry();
    auto mapper = install::CreateSystemPathMapper();
    install::SearchReport report;
    const std::vector<install::Installation> all = FindAll(prefix, *registry, *mapper, report);
    if (all.empty()) {
        PrintNotFound(prefix, *registry, report, err);
        return kExitFailure;
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i > 0) out << "\n";
        PrintInstallation(all[i], out);
    }
    return kExitOk;
}

int RunEnvScan(const Args& args, std::ostream& out, std::ostream& err) {
    args.ExpectPositional(0);
    Target target;
    if (!ResolveInstall(args, target, err) || !NeedNative(target.Found.Folder, err))
        return kExitFailure;
    const InstallFolder& folder = target.Found.Folder;
    install::EnvironmentState state;
    const install::OrganizerPage page = install::PrepareOrganizerPage(state, folder.NativePath);
    out << "Installation folder: " << NativeText(folder.NativePath) << "\n";
    PrintPrefix(target.Found, out);
    PrintOthers(target, out);
    PrintCounts(page, out);
    for (const install::EnvEntry& entry : state.EnvList) {
        out << "  " << Shown(folder, entry.Path)
            << (entry.Organized ? "  organized" : "  unorganized") << "\n";
    }
    return kExitOk;
}

int RunEnvOrganize(const Args& args, std::ostream& out, std::ostream& err) {
    args.ExpectPositional(0);
    Target target;
    if (!ResolveInstall(args, target, err) || !NeedNative(target.Found.Folder, err))
        return kExitFailure;
    const InstallFolder& folder = target.Found.Folder;
    const bool dryRun = args.Has("--dry-run");
    std::unique_ptr<install::OrganizerFiles> files;
    if (dryRun) {
        files = std::make_unique<install::DryRunFiles>();
    } else {
        files = std::make_unique<install::DiskFiles>();
    }
    install::EnvironmentState state;
    const install::OrganizeReport report =
        install::OrganizeEnvironments(state, folder.NativePath, *files, nullptr);
    out << "Installation folder: " << NativeText(folder.NativePath) << "\n";
    PrintPrefix(target.Found, out);
    PrintOthers(target, out);
    out << (dryRun ? "Dry run, nothing is changed. The organizer would:\n" : "Done:\n");
    for (const install::FileAction& action : files->Actions()) {
        out << "  " << install::FileActionVerb(action.What) << " " << Shown(folder, action.Path);
        if (!action.Target.empty()) out << " -> " << Shown(folder, action.Target);
        out << "\n";
    }
    if (files->Actions().empty()) out << "  (nothing)\n";
    if (dryRun && !files->Actions().empty()) {
        // The counts the window shows before it asks to proceed.
        app::OrganizerPlan plan = app::PlanOfActions(files->Actions());
        plan.KeptLooseFiles = static_cast<std::int64_t>(report.KeptLooseFiles.size());
        std::string counts = app::OrganizerPlanText(plan);
        std::erase(counts, '\r');
        out << counts << "\n";
    }
    for (const std::string& note : report.Notes) out << "note: " << NativeText(note) << "\n";
    if (!dryRun) {
        install::EnvironmentState after;
        PrintCounts(install::PrepareOrganizerPage(after, folder.NativePath), out);
    }
    for (const std::string& failure : report.Failures)
        err << "error: " << NativeText(failure) << "\n";
    return report.Failures.empty() ? kExitOk : kExitFailure;
}

int IconIndex(const std::string& word) {
    for (int i = 0; i < install::kIconChoiceCount; ++i) {
        const char* name = install::kIconChoices[static_cast<std::size_t>(i)].Name;
        if (*name && word == name) return i;
    }
    return install::kOwnIconChoice;
}

int RunAssociate(const Args& args, std::ostream& out, std::ostream& err) {
    args.ExpectPositional(0);
    install::AssociationPage page = install::DefaultAssociationPage();
    const std::string doubleClick = args.Option("--double-click").value_or("ride");
    const char* doubleClickWords[install::kDoubleClickCount] = {"ride", "edit", "terraform",
                                                                "railkit"};
    int choice = -1;
    for (int i = 0; i < install::kDoubleClickCount; ++i) {
        if (doubleClick == doubleClickWords[i]) choice = i;
    }
    if (choice < 0) throw UsageError{"--double-click takes ride, edit, terraform or railkit"};
    install::SelectDoubleClick(page, choice);
    const char* untick[install::kRightClickCount] = {"--no-ride", "--no-edit", "--no-terraform",
                                                     "--no-railkit"};
    for (int i = 0; i < install::kRightClickCount; ++i) {
        if (!args.Has(untick[i])) continue;
        if (!page.RightClickEnabled[static_cast<std::size_t>(i)]) {
            throw UsageError{std::string(untick[i]) +
                             ": the double-click action is always registered"};
        }
        page.RightClick[static_cast<std::size_t>(i)] = false;
    }

    Target target;
    if (!ResolveInstall(args, target, err)) return kExitFailure;
    install::Registry& registry = *target.Registry;
    const InstallFolder& folder = target.Found.Folder;
    if (auto icon = args.Option("--icon")) {
        const int index = IconIndex(*icon);
        install::SelectIcon(page, index);
        if (index == install::kOwnIconChoice && !icon->empty()) {
            // The icon file is named for Windows to read: a Windows path stays, a native file is
            // given its Windows form.
#ifdef _WIN32
            page.OwnIconPath = *icon;
#else
            page.OwnIconPath = install::WindowsFormOfFile(*icon, *target.Paths);
            if (page.OwnIconPath.empty()) {
                err << "The icon file " << *icon << " is on no drive of " << registry.Describe()
                    << ".\n";
                return kExitFailure;
            }
#endif
        }
    }
    if (folder.WindowsPath.empty()) {
        err << "The installation folder " << NativeText(folder.NativePath) << " is on no drive of "
            << registry.Describe() << ", so no command line can name it.\n";
        return kExitFailure;
    }
    install::AssociationState state;
    install::PrepareAssociation(state, folder.WindowsPath);
    const install::AssociationSettings settings = install::CollectAssociationSettings(page);
    const install::AssociationReport report =
        install::SetTrackAssociation(state, registry, settings);
    out << "Registry: " << registry.Describe() << "\n";
    PrintOthers(target, out);
    for (const install::AssociationStep& step : report.Steps) {
        const std::string& key = step.FullKey;
        if (step.Remove) {
            out << "  remove " << key
                << (step.Ok                                         ? ""
                    : step.Failure == install::RegFailure::NotFound ? "  (not there)"
                                                                    : "  (not removed)")
                << "\n";
        } else {
            out << "  write  " << key << " = " << step.Value << (step.Ok ? "" : "  (failed)")
                << "\n";
        }
    }
    if (report.PerUser) out << install::kPerUserAssociationNote << "\n";
    std::string summary = install::AssociationSummary(report, settings);
    std::erase(summary, '\r');
    if (!summary.empty()) out << summary << "\n";
    for (const std::string& failure : report.Failures) {
        err << "error: " << failure << "\n";
    }
    return report.Failures.empty() ? kExitOk : kExitFailure;
}

constexpr OptionHelp kPrefixOption = {
    "--prefix DIR",
    "the Wine prefix whose installation is used, whose registry the association writes and "
    "whose drives name the folders (Linux); default: the first prefix holding one, in the order "
    "find-install --all lists them",
    Offer::Folders};
constexpr OptionHelp kInstallOptions[] = {
    {"--install DIR",
     "the simulator's installation folder (a native folder, or a Windows path "
     "such as C:\\Games\\NoLimits\\ in the Wine prefix); default: the folder "
     "found as the window finds it",
     Offer::Folders},
    kPrefixOption,
};
constexpr OptionHelp kFindOptions[] = {
    {"--all",
     "every installation found, in the order they are taken: prefix, folder and how "
     "it was found"},
    kPrefixOption,
};
constexpr OptionHelp kOrganizeOptions[] = {
    kInstallOptions[0],
    kPrefixOption,
    {"--dry-run", "print what would be copied, rewritten and moved, and change nothing"},
};
constexpr OptionHelp kAssociateOptions[] = {
    kInstallOptions[0],
    kPrefixOption,
    {"--double-click ride|edit|terraform|railkit",
     "what a double-click on a track does: ride, edit or terraform it in the simulator, or open "
     "it in Rail-Kit (default ride)",
     Offer::Words, "ride edit terraform railkit"},
    {"--no-ride", "leave the Ride entry out of the right-click menu"},
    {"--no-edit", "leave the Edit entry out of the right-click menu"},
    {"--no-terraform", "leave the Terraform entry out of the right-click menu"},
    {"--no-railkit", "leave the Rail-Kit entry out of the right-click menu"},
    {"--icon simulator|editor|extra1..extra5|FILE",
     "the icon of track files: one of the "
     "installation's icons or an .ico file",
     Offer::WordsOrFiles, "simulator editor extra1 extra2 extra3 extra4 extra5", "ico"},
};

constexpr Command kCommands[] = {
    {"find-install",
     "find-install [--all] [--prefix DIR]",
     "Prints the installation found (every one with --all).",
     RunFindInstall,
     kFindOptions,
     false,
     {},
     ""},
    {"env-scan",
     "env-scan [--install DIR] [--prefix DIR]",
     "Counts the environments, organized or not, and lists them.",
     RunEnvScan,
     kInstallOptions,
     false,
     {},
     ""},
    {"env-organize",
     "env-organize [--install DIR] [--prefix DIR] [--dry-run]",
     "Gives every unorganized environment its own texture folder.",
     RunEnvOrganize,
     kOrganizeOptions,
     false,
     {},
     ""},
    {"associate",
     "associate [--install DIR] [--prefix DIR] [--double-click ride|edit|terraform|railkit] "
     "[--no-ride] [--no-edit] [--no-terraform] [--no-railkit] "
     "[--icon simulator|editor|extra1..extra5|FILE]",
     "Registers the track file type: double-click, menu, icon.",
     RunAssociate,
     kAssociateOptions,
     false,
     {},
     ""},
};

}  // namespace

std::span<const Command> InstallCommands() { return kCommands; }

}  // namespace railkit::cli
