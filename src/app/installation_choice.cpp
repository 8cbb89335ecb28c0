/*
 * Remembers which simulator installation was used last and prepares the texts and the list for
 * choosing another. ReadRemembered, Remember and Forget share two keys in the settings store, the
 * folder and its Wine prefix, where the prefix counts only together with a folder.
 * PutLastUsedFirst has to run before InstallationChoice, because the list simply selects its first
 * row.
 */
#include "app/installation_choice.h"

#include <algorithm>

#include "app/recent_files.h"

namespace railkit::app {

std::string InstallGoneText(const std::string& nativeFolder) {
    return "The NoLimits folder used last, " + nativeFolder +
           ", no longer holds NoLimitsSimulator.exe.\r\nRail-Kit has forgotten it and looks for "
           "the installation again.";
}

RememberedInstall ReadRemembered(const SettingsStore& store) {
    RememberedInstall remembered;
    remembered.Folder = store.Read(kInstallFolderKey).value_or("");
    // A prefix stored without a folder is ignored, since it describes nothing by itself.
    if (!remembered.Folder.empty()) remembered.Prefix = store.Read(kInstallPrefixKey).value_or("");
    return remembered;
}

void Remember(SettingsStore& store, const install::Installation& installation) {
    // An installation without a native path leaves the earlier memory as it was.
    if (installation.Folder.NativePath.empty()) return;
    store.Write(kInstallFolderKey, installation.Folder.NativePath);
    if (installation.Prefix.empty()) {
        // An old prefix must go, or the next run would pair it with the new folder.
        store.Remove(kInstallPrefixKey);
    } else {
        store.Write(kInstallPrefixKey, installation.Prefix);
    }
}

void Forget(SettingsStore& store) {
    store.Remove(kInstallFolderKey);
    store.Remove(kInstallPrefixKey);
}

void PutLastUsedFirst(std::vector<install::Installation>& found, const std::string& lastFolder) {
    if (lastFolder.empty()) return;
    const auto last = std::find_if(found.begin(), found.end(), [&](const auto& one) {
        // The paths are compared as exact text, so a different spelling of the same folder is not
        // recognised and the order stays unchanged.
        return one.Folder.NativePath == lastFolder;
    });
    // Rotating just this range shifts the earlier entries back by one: A, B, C with C used last
    // becomes C, A, B.
    if (last != found.end()) std::rotate(found.begin(), last, last + 1);
}

namespace {

std::string FolderText(const install::Installation& installation) {
    return installation.Folder.WindowsPath.empty() ? installation.Folder.NativePath
                                                   : installation.Folder.WindowsPath;
}

std::string PrefixText(const install::Installation& installation) {
    if (installation.Prefix.empty()) return {};
    if (installation.Launcher.empty()) return installation.Prefix;
    return installation.Prefix + " (" + installation.Launcher + ")";
}

}  // namespace

ChoiceRequest InstallationChoice(const std::vector<install::Installation>& found,
                                 const std::string& text, bool locate, OwnerHandle owner) {
    ChoiceRequest request;
    request.Title = kChooseInstallTitle;
    request.Text = text;
    request.Owner = owner;
    // The prefix column appears only if at least one installation has a prefix. Every row must
    // then carry a second cell, even an empty one, to match the columns.
    const bool prefixes = std::any_of(found.begin(), found.end(),
                                      [](const auto& one) { return !one.Prefix.empty(); });
    request.Columns = {kFolderColumn};
    if (prefixes) request.Columns.push_back(kPrefixColumn);
    for (const install::Installation& one : found) {
        std::vector<std::string> row = {FolderText(one)};
        if (prefixes) row.push_back(PrefixText(one));
        request.Rows.push_back(std::move(row));
    }
    if (locate) {
        std::vector<std::string> row = {kLocateRow};
        if (prefixes) row.emplace_back();
        request.Rows.push_back(std::move(row));
    }
    // With nothing found and locate set, row 0 is the locate row itself.
    request.Selected = 0;
    return request;
}

std::string InstallationLine(const install::Installation& installation) {
    if (installation.Folder.NativePath.empty() && installation.Folder.WindowsPath.empty())
        return "Installation: none";
    std::string line = "Installation: " + FolderText(installation);
    if (!installation.Prefix.empty()) line += " (Wine prefix " + installation.Prefix + ")";
    return line;
}

}  // namespace railkit::app
