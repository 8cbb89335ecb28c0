// The file association: registers with Windows how .nltrack files open (double-click), which
// commands their right-click menu offers, and which icon they carry.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "install/registry/registry.h"

namespace railkit::install {

// Texts of the page.
inline constexpr const char* kAssociationPageTitle = "NoLimits Tool: File Association";
inline constexpr const char* kAssociationHelpText =
    "    File Association determines what your computer does with a track file when you "
    "Double-Click or Right-Click it in Windows Explorer (not Internet Explorer).  The Icon is the "
    "image that will show next to each track file.  Note that on some Windows configurations the "
    "Icon will not change until the computer is rebooted.";
inline constexpr const char* kDoubleClickFrame = "Double-Click";
inline constexpr const char* kRightClickFrame = "Right-Click";
inline constexpr const char* kIconFrame = "Icon";
inline constexpr const char* kAssociationButton = "Set File Association";
inline constexpr const char* kBrowseButton = "Browse...";
inline constexpr const char* kIconDialogTitle = "Select Icon...";
inline constexpr const char* kIconDialogFilter = "Icon Files (*.ico)|*.ico";
inline constexpr const char* kIconDialogDefaultExt = "ico";

// The double-click options (optNLAssocDblClk 0 .. 3; the fourth opens tracks in this program)
// and the right-click boxes (chkNLAssocRtClk 0 .. 3).
inline constexpr int kDoubleClickCount = 4;
inline constexpr int kRightClickCount = 4;
inline constexpr int kRailkitDoubleClick = 3;
inline constexpr std::array<const char*, kDoubleClickCount> kDoubleClickCaptions = {
    "Ride", "Edit", "Terraform", "Rail-Kit"};
inline constexpr std::array<const char*, kRightClickCount> kRightClickCaptions = {
    "Ride", "Edit", "Terraform", "Rail-Kit"};

// The icon options (optNLAssocIcon 0 .. 7); option 7 uses the user's own icon file.
inline constexpr int kIconChoiceCount = 8;
inline constexpr int kOwnIconChoice = 7;
struct IconChoice {
    const char* Caption;  // the option's caption
    const char* Name;     // the railkit-cli --icon word ("" for the own icon)
    const char* Library;  // the file below the installation folder ("" for the own icon)
    int Index;            // the icon's index in that file
};
inline constexpr std::array<IconChoice, kIconChoiceCount> kIconChoices = {{
    {"From Simulator", "simulator", "NoLimitsSimulator.exe", 0},
    {"From Editor", "editor", "NoLimitsEditor.exe", 0},
    {"Rail-Kit Extra 1", "extra1", "Iconbank.dll", 0},
    {"Rail-Kit Extra 2", "extra2", "Iconbank.dll", 1},
    {"Rail-Kit Extra 3", "extra3", "Iconbank.dll", 2},
    {"Rail-Kit Extra 4", "extra4", "Iconbank.dll", 3},
    {"Rail-Kit Extra 5", "extra5", "Iconbank.dll", 4},
    {"Specify My Own Icon:", "", "", 0},
}};

// The settings of the page's controls, and which of them are enabled.
struct AssociationPage {
    int DoubleClick = 0;  // selected optNLAssocDblClk
    std::array<bool, kRightClickCount> RightClick = {true, true, true, true};  // checked
    std::array<bool, kRightClickCount> RightClickEnabled = {false, true, true, true};
    int Icon = 0;                 // selected optNLAssocIcon
    std::string OwnIconPath;      // txtNLAssoc
    bool OwnIconEnabled = false;  // txtNLAssoc and btnNLAssocBrowse
    int PreviewIcon = 0;          // the built-in icon imgNLAssoc shows; -1: none (own icon)
};

// The page as the program starts: Ride on double-click, every right-click box checked (Ride's
// disabled), the simulator's icon.
AssociationPage DefaultAssociationPage();

// A double-click option was chosen: every right-click box is enabled, then box index is disabled
// (the double-click's action is always registered).
void SelectDoubleClick(AssociationPage& page, int index);

// An icon option was chosen: index 7 clears the preview and enables the own-icon controls, any
// other shows built-in icon index and disables them (the text box keeps its text).
void SelectIcon(AssociationPage& page, int index);

// The settings SetTrackAssociation gets.
struct AssociationSettings {
    int DoubleClick = 0;  // 0 Ride, 1 Edit, 2 Terraform, 3 Rail-Kit
    std::array<bool, kRightClickCount> RightClick = {true, true, true, true};  // Ride .. Rail-Kit
    int Icon = 0;                                                              // 0 .. 7
    std::string OwnIconPath;                                                   // for icon 7
};

// What the button collects: the double-click's box is checked again, then the settings are
// read from the page.
AssociationSettings CollectAssociationSettings(AssociationPage& page);

// The module's state: the installation folder in Windows form, ending in "\", and the program
// the "Railkit" verb starts.
struct AssociationState {
    std::string ExeDir;
    std::string RailkitProgram;  // full Windows path; empty: ExeDir & "NoLimitsRailkit.exe"
};

// Sets ExeDir from the installation folder's Windows form ("\" appended when missing; an empty
// folder leaves ExeDir empty) and the program of the "Railkit" verb: the running program's own
// full Windows path as the caller knows it (on Windows GetModuleFileNameW, see
// OwnExecutablePath), or empty for the window's program in the installation folder. Both are
// UTF-8, as the registry layer takes them. Returns true.
bool PrepareAssociation(AssociationState& state, const std::string& windowsInstallFolder,
                        const std::string& railkitProgram = {});

// Where the file types are registered when the classes root of all users may not be written.
inline constexpr const char* kPerUserClassesKey = "Software\\Classes";
// What the page says after such a registration.
inline constexpr const char* kPerUserAssociationNote =
    "Changing the file types of all users needs administrator rights, so the association was "
    "registered for you alone (HKEY_CURRENT_USER\\Software\\Classes).";

// One registry operation of the association, in the order made.
struct AssociationStep {
    bool Remove = false;  // RegRemoveKey; otherwise RegWriteValue of the default value
    std::string Key;      // below the classes root
    std::string FullKey;  // with its root: "HKEY_CLASSES_ROOT\\..." or
                          // "HKEY_CURRENT_USER\\Software\\Classes\\..."

    std::string Value;                      // the text written
    bool Ok = true;                         // the operation's result
    RegFailure Failure = RegFailure::None;  // why it failed
};

// What SetTrackAssociation did.
struct AssociationReport {
    std::vector<AssociationStep> Steps;
    std::vector<std::string> Failures;  // failed writes, and removals that failed for a reason
                                        // other than the key being absent; empty on success
    // True when HKEY_CLASSES_ROOT refused the first write for want of rights, so every key was
    // written below HKEY_CURRENT_USER\Software\Classes instead (Windows merges it into the
    // classes root for this user); kPerUserAssociationNote says so.
    bool PerUser = false;
};

// Writes the file type under HKEY_CLASSES_ROOT: ".nltrack" = "NoLimits.Trackfile"; each verb
// (Ride, Edit, Tera, Tool) written with its caption and "Command" (the quoted program path,
// then " \"%1\"", with " -s" for Ride), or, when not wanted, its "Command" key removed and then
// the verb key; the default verb; the default icon. When HKEY_CLASSES_ROOT refuses the first
// write for want of rights, the same operations go to HKEY_CURRENT_USER\Software\Classes
// (PerUser). Nothing is done when ExeDir is empty (the one failure then says so). A removal of a
// key that is not there is not a failure. After any write succeeded the shell is told that file
// types changed (Registry::NotifyFileTypesChanged).
AssociationReport SetTrackAssociation(const AssociationState& state, Registry& registry,
                                      const AssociationSettings& settings);

// What the page says after the association was written: for whom and under which key, then what
// a double-click does, the right-click entries and the icon, e.g.
// "Written for all users, under HKEY_CLASSES_ROOT.\r\nDouble-click: Rail-Kit. Right-click: Ride,
// Edit, Terraform, Rail-Kit. Icon: From Simulator." ("for you, under
// HKEY_CURRENT_USER\Software\Classes" when PerUser). Empty when nothing was written.
std::string AssociationSummary(const AssociationReport& report,
                               const AssociationSettings& settings);

// The value written to "NoLimits.Trackfile\DefaultIcon" for icon choice (own icon path for 7),
// empty for a choice out of range.
std::string IconValue(const std::string& exeDir, int icon, const std::string& ownIconPath);

}  // namespace railkit::install
