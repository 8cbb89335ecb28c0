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
#include "install/registry/system_registry.h"

namespace railkit::cli {
namespace {

using install::InstallFolder;

constexpr const char* kNotFound = "Unable to locate your NoLimits Installation Path.";

// Native paths are UTF-8 on every system, as the terminal takes them.
std::string NativeText(const std::string& native) { return native; }

std::string SourceText(install::InstallSource source) {
    switch (source) {
        case install::InstallSource::OwnFolder:
            return "the folder of railkit-cli";
        case install::InstallSource::Registry:
            return std::string("the registry value ") + install::kInstallValue +
                   " of HKEY_CURRENT_USER\\" + install::kInstallKey;
        case install::InstallSource::User:
            return "the --install option";
        case install::InstallSource::None:
            break;
    }
    return "nowhere";
}

// The installation folder: --install when given, else found as the window finds it (without
// asking). Prints the reason and returns false when there is none.
bool ResolveInstall(const Args& args, install::PathMapper& mapper, install::Registry& registry,
                    InstallFolder& folder, std::ostream& err) {
    if (auto given = args.Option("--install")) {
        if (given->empty()) throw UsageError{"--install needs a folder"};
        folder = install::InstallFolderFromText(*given, mapper);
        return true;
    }
    if (install::FindNoLimitsPath(install::OwnExecutableFolder(), registry, mapper, nullptr,
                                  folder))
        return true;
    std::string ignored;
    install::RegError why;
    registry.RegReadPath(install::kHkeyCurrentUser, install::kInstallKey, install::kInstallValue,
                         ignored, &why);
    err << kNotFound << "\n"
        << "No " << install::kSimulatorExe << " is beside railkit-cli. " << why.Message << "\n("
        << registry.Describe() << "; name the folder with --install DIR.)\n";
    return false;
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

int RunFindInstall(const Args& args, std::ostream& out, std::ostream& err) {
    args.ExpectPositional(0);
    auto registry = install::CreateSystemRegistry();
    auto mapper = install::CreateSystemPathMapper();
    InstallFolder folder;
    if (!ResolveInstall(args, *mapper, *registry, folder, err)) return kExitFailure;
    out << "NoLimitsPath: " << folder.WindowsPath << "\n"
        << "Folder: "
        << (folder.NativePath.empty() ? "(none on this system)" : NativeText(folder.NativePath))
        << "\n"
        << "Found in: " << SourceText(folder.Source) << "\n";
    return kExitOk;
}

int RunEnvScan(const Args& args, std::ostream& out, std::ostream& err) {
    args.ExpectPositional(0);
    auto registry = install::CreateSystemRegistry();
    auto mapper = install::CreateSystemPathMapper();
    InstallFolder folder;
    if (!ResolveInstall(args, *mapper, *registry, folder, err) || !NeedNative(folder, err))
        return kExitFailure;
    install::EnvironmentState state;
    const install::OrganizerPage page = install::PrepareOrganizerPage(state, folder.NativePath);
    out << "Installation folder: " << NativeText(folder.NativePath) << "\n";
    PrintCounts(page, out);
    for (const install::EnvEntry& entry : state.EnvList) {
        out << "  " << Shown(folder, entry.Path)
            << (entry.Organized ? "  organized" : "  unorganized") << "\n";
    }
    return kExitOk;
}

int RunEnvOrganize(const Args& args, std::ostream& out, std::ostream& err) {
    args.ExpectPositional(0);
    auto registry = install::CreateSystemRegistry();
    auto mapper = install::CreateSystemPathMapper();
    InstallFolder folder;
    if (!ResolveInstall(args, *mapper, *registry, folder, err) || !NeedNative(folder, err))
        return kExitFailure;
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
    const char* doubleClickWords[install::kDoubleClickCount] = {"ride", "edit", "terraform"};
    int choice = -1;
    for (int i = 0; i < install::kDoubleClickCount; ++i) {
        if (doubleClick == doubleClickWords[i]) choice = i;
    }
    if (choice < 0) throw UsageError{"--double-click takes ride, edit or terraform"};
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

    auto registry = install::CreateSystemRegistry();
    auto mapper = install::CreateSystemPathMapper();
    if (auto icon = args.Option("--icon")) {
        const int index = IconIndex(*icon);
        install::SelectIcon(page, index);
        if (index == install::kOwnIconChoice && !icon->empty()) {
            // The icon file is named for Windows to read: a Windows path stays, a native file is
            // given its Windows form.
#ifdef _WIN32
            page.OwnIconPath = *icon;
#else
            page.OwnIconPath = install::WindowsFormOfFile(*icon, *mapper);
            if (page.OwnIconPath.empty()) {
                err << "The icon file " << *icon << " is on no drive of " << registry->Describe()
                    << ".\n";
                return kExitFailure;
            }
#endif
        }
    }
    InstallFolder folder;
    if (!ResolveInstall(args, *mapper, *registry, folder, err)) return kExitFailure;
    if (folder.WindowsPath.empty()) {
        err << "The installation folder " << NativeText(folder.NativePath) << " is on no drive of "
            << registry->Describe() << ", so no command line can name it.\n";
        return kExitFailure;
    }
    install::AssociationState state;
    install::PrepareAssociation(state, folder.WindowsPath);
    const install::AssociationSettings settings = install::CollectAssociationSettings(page);
    const install::AssociationReport report =
        install::SetTrackAssociation(state, *registry, settings);
    out << "Registry: " << registry->Describe() << "\n";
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
    for (const std::string& failure : report.Failures) {
        err << "error: " << failure << "\n";
    }
    return report.Failures.empty() ? kExitOk : kExitFailure;
}

constexpr OptionHelp kInstallOption[] = {
    {"--install DIR",
     "the simulator's installation folder (a native folder, or a Windows path "
     "such as C:\\Games\\NoLimits\\ in the Wine prefix); default: the folder "
     "found as the window finds it",
     Offer::Folders},
};
constexpr OptionHelp kOrganizeOptions[] = {
    kInstallOption[0],
    {"--dry-run", "print what would be copied, rewritten and moved, and change nothing"},
};
constexpr OptionHelp kAssociateOptions[] = {
    kInstallOption[0],
    {"--double-click ride|edit|terraform", "what a double-click on a track does (default ride)",
     Offer::Words, "ride edit terraform"},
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
     "find-install",
     "Prints the installation folder found; exit 1 when none.",
     RunFindInstall,
     {},
     false,
     {},
     ""},
    {"env-scan",
     "env-scan [--install DIR]",
     "Counts the environments, organized or not, and lists them.",
     RunEnvScan,
     kInstallOption,
     false,
     {},
     ""},
    {"env-organize",
     "env-organize [--install DIR] [--dry-run]",
     "Gives every unorganized environment its own texture folder.",
     RunEnvOrganize,
     kOrganizeOptions,
     false,
     {},
     ""},
    {"associate",
     "associate [--install DIR] [--double-click ride|edit|terraform] [--no-ride] [--no-edit] "
     "[--no-terraform] [--no-railkit] [--icon simulator|editor|extra1..extra5|FILE]",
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
