// Which installation of the simulator the program works with: the folder remembered from the
// last run, the list shown when several were found, and the line the installation pages show.
#pragma once

#include <string>
#include <vector>

#include "app/services.h"
#include "install/prefix_search.h"

namespace railkit::app {

class SettingsStore;

// The keys of the remembered installation in the program's settings.
inline constexpr const char* kInstallFolderKey = "InstallFolder";  // native, trailing separator
inline constexpr const char* kInstallPrefixKey = "InstallPrefix";  // its Wine prefix, or empty

// The list of installations.
inline constexpr const char* kChooseInstallTitle = "NoLimits Installations";
inline constexpr const char* kChooseInstallText =
    "Several NoLimits installations were found. Which one should Rail-Kit use?";
inline constexpr const char* kChangeInstallText =
    "Which NoLimits installation should Rail-Kit use?";
inline constexpr const char* kFolderColumn = "Folder";
inline constexpr const char* kPrefixColumn = "Wine prefix";
// The last row of the list the Change... button shows.
inline constexpr const char* kLocateRow = "Locate NoLimits Simulator...";
// The caption of the button beside the installation line of pages 12 and 13.
inline constexpr const char* kChangeButton = "Change...";

// The message about a remembered folder that is gone.
inline constexpr const char* kInstallGoneTitle = "NoLimits Installation";
std::string InstallGoneText(const std::string& nativeFolder);

// The installation remembered in store, when its folder is set (nothing checked).
struct RememberedInstall {
    std::string Folder;  // native
    std::string Prefix;  // native, or empty
};
RememberedInstall ReadRemembered(const SettingsStore& store);
void Remember(SettingsStore& store, const install::Installation& installation);
void Forget(SettingsStore& store);

// Moves the installation whose native folder is lastFolder to the front (the last one used
// first); the others keep their order.
void PutLastUsedFirst(std::vector<install::Installation>& found, const std::string& lastFolder);

// The list of found (the last one used first, selected): the folder in its Windows form (native
// when it has none) and the prefix with its launcher; with locate, a last row kLocateRow.
ChoiceRequest InstallationChoice(const std::vector<install::Installation>& found,
                                 const std::string& text, bool locate, OwnerHandle owner);

// The line pages 12 and 13 show: "Installation: C:\Games\NoLimits\ (Wine prefix
// /home/u/.wine/)"; "Installation: none" without one.
std::string InstallationLine(const install::Installation& installation);

}  // namespace railkit::app
