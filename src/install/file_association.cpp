#include "install/file_association.h"

#include "install/native_path.h"

namespace railkit::install {
namespace {

constexpr const char* kExtensionKey = ".nltrack";
constexpr const char* kFileType = "NoLimits.Trackfile";
constexpr const char* kShellKey = "NoLimits.Trackfile\\Shell";
constexpr const char* kIconKey = "NoLimits.Trackfile\\DefaultIcon";
// What Windows passes for the clicked file, in quotes.
constexpr const char* kFileArgument = " \"%1\"";

struct Verb {
    const char* Key;       // below NoLimits.Trackfile\Shell
    const char* Caption;   // the menu entry
    const char* Program;   // below the installation folder
    const char* Switches;  // between the program and the file
};

constexpr int kRailkitVerb = 3;  // Tool: this program
constexpr Verb kVerbs[kRightClickCount] = {
    {"Ride", "Ride!", "NoLimitsSimulator.exe", " -s"},
    {"Edit", "Edit", "NoLimitsEditor.exe", ""},
    {"Tera", "Terraform", "NoLimitsTerraformer.exe", ""},
    {"Tool", "Railkit", "NoLimitsRailkit.exe", ""},
};

}  // namespace

AssociationPage DefaultAssociationPage() { return AssociationPage{}; }

void SelectDoubleClick(AssociationPage& page, int index) {
    page.DoubleClick = index;
    for (int i = 0; i < kRightClickCount; ++i)
        page.RightClickEnabled[static_cast<std::size_t>(i)] = i != index;
}

void SelectIcon(AssociationPage& page, int index) {
    page.Icon = index;
    const bool own = index == kOwnIconChoice;
    page.PreviewIcon = own ? -1 : index;
    page.OwnIconEnabled = own;
}

AssociationSettings CollectAssociationSettings(AssociationPage& page) {
    const int doubleClick =
        page.DoubleClick >= 0 && page.DoubleClick < kDoubleClickCount ? page.DoubleClick : 0;
    page.RightClick[static_cast<std::size_t>(doubleClick)] = true;
    AssociationSettings settings;
    settings.DoubleClick = doubleClick;
    settings.RightClick = page.RightClick;
    settings.Icon = page.Icon;
    settings.OwnIconPath = page.OwnIconPath;
    return settings;
}

bool PrepareAssociation(AssociationState& state, const std::string& windowsInstallFolder,
                        const std::string& railkitProgram) {
    // No folder stays no folder: a lone "\" would make every command line name the drive's root.
    state.ExeDir =
        windowsInstallFolder.empty() ? std::string() : WithBackslash(windowsInstallFolder);
    state.RailkitProgram = railkitProgram;
    return true;
}

std::string IconValue(const std::string& exeDir, int icon, const std::string& ownIconPath) {
    if (icon < 0 || icon >= kIconChoiceCount) return {};
    if (icon == kOwnIconChoice) return ownIconPath + ",0";
    const IconChoice& choice = kIconChoices[static_cast<std::size_t>(icon)];
    return exeDir + choice.Library + "," + std::to_string(choice.Index);
}

AssociationReport SetTrackAssociation(const AssociationState& state, Registry& registry,
                                      const AssociationSettings& settings) {
    AssociationReport report;
    if (state.ExeDir.empty()) {
        report.Failures.push_back(
            "The installation folder is not known in its Windows form, so nothing was registered.");
        return report;
    }
    // One reason is reported once, however many operations it stopped.
    auto fail = [&](const std::string& reason) {
        for (const std::string& known : report.Failures) {
            if (known == reason) return;
        }
        report.Failures.push_back(reason);
    };
    std::uint32_t root = kHkeyClassesRoot;
    std::string below;  // the classes root's path below root
    auto write = [&](const std::string& key, const std::string& text) {
        RegData value = text;
        RegError error;
        const bool ok = registry.RegWriteValue(root, below + key, kRegSz, "", value, &error);
        report.Steps.push_back(
            {false, key, RootName(root) + "\\" + below + key, text, ok, error.Kind});
        if (!ok) fail(error.Message);
        return error.Kind;
    };
    auto remove = [&](const std::string& key) {
        RegError error;
        const bool ok = registry.RegRemoveKey(root, below + key, &error);
        report.Steps.push_back(
            {true, key, RootName(root) + "\\" + below + key, {}, ok, error.Kind});
        if (!ok && error.Kind != RegFailure::NotFound) fail(error.Message);
    };

    if (write(kExtensionKey, kFileType) == RegFailure::AccessDenied) {
        // Without administrator rights the classes root of all users is closed; the user's own
        // classes take the same keys.
        report = {};
        report.PerUser = true;
        root = kHkeyCurrentUser;
        below = std::string(kPerUserClassesKey) + "\\";
        write(kExtensionKey, kFileType);
    }
    for (int i = 0; i < kRightClickCount; ++i) {
        const Verb& verb = kVerbs[i];
        const std::string key = std::string(kShellKey) + "\\" + verb.Key;
        const std::string command = key + "\\Command";
        if (settings.RightClick[static_cast<std::size_t>(i)]) {
            write(key, verb.Caption);
            // The program's path is quoted: unquoted, a path with blanks would let Windows start
            // another program.
            const std::string program = i == kRailkitVerb && !state.RailkitProgram.empty()
                                            ? state.RailkitProgram
                                            : state.ExeDir + verb.Program;
            write(command, "\"" + program + "\"" + verb.Switches + kFileArgument);
        } else {
            remove(command);
            remove(key);
        }
    }
    if (settings.DoubleClick >= 0 && settings.DoubleClick < kDoubleClickCount) {
        write(kShellKey, kVerbs[settings.DoubleClick].Key);
    }
    const std::string icon = IconValue(state.ExeDir, settings.Icon, settings.OwnIconPath);
    if (settings.Icon >= 0 && settings.Icon < kIconChoiceCount) write(kIconKey, icon);
    for (const AssociationStep& step : report.Steps) {
        if (!step.Remove && step.Ok) {
            registry.NotifyFileTypesChanged();
            break;
        }
    }
    return report;
}

std::string AssociationSummary(const AssociationReport& report,
                               const AssociationSettings& settings) {
    bool wrote = false;
    for (const AssociationStep& step : report.Steps) wrote = wrote || (!step.Remove && step.Ok);
    if (!wrote) return {};
    std::string text =
        report.PerUser
            ? std::string("Written for you, under HKEY_CURRENT_USER\\") + kPerUserClassesKey + "."
            : std::string("Written for all users, under HKEY_CLASSES_ROOT.");
    if (settings.DoubleClick >= 0 && settings.DoubleClick < kDoubleClickCount) {
        text += "\r\nDouble-click: ";
        text += kDoubleClickCaptions[static_cast<std::size_t>(settings.DoubleClick)];
        text += ".";
    }
    std::string menu;
    for (int i = 0; i < kRightClickCount; ++i) {
        if (!settings.RightClick[static_cast<std::size_t>(i)]) continue;
        if (!menu.empty()) menu += ", ";
        menu += kRightClickCaptions[static_cast<std::size_t>(i)];
    }
    text += " Right-click: " + (menu.empty() ? std::string("nothing") : menu) + ".";
    if (settings.Icon >= 0 && settings.Icon < kIconChoiceCount) {
        text += " Icon: ";
        text += settings.Icon == kOwnIconChoice
                    ? settings.OwnIconPath
                    : kIconChoices[static_cast<std::size_t>(settings.Icon)].Caption;
        text += ".";
    }
    return text;
}

}  // namespace railkit::install
