// Finding the simulator's installation folder at start-up.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "install/path_mapper.h"
#include "install/registry/registry.h"

namespace railkit::install {

// The registry value that holds the installation folder, under HKEY_CURRENT_USER.
inline constexpr const char* kInstallKey = "Software\\NoLimits Coasters";
inline constexpr const char* kInstallValue = "InstPath";
// The simulator's program, looked for in the program's own folder.
inline constexpr const char* kSimulatorExe = "NoLimitsSimulator.exe";

// The texts of the asking step, which the window shows.
inline constexpr const char* kUnknownPathTitle = "Unknown NoLimits Path";
inline constexpr const char* kUnknownPathText =
    "Unable to locate your NoLimits Installation Path.\r\n"
    "This path is required to use some of the Tools featured in this Rail-Kit.\r\n"
    "Locate this path yourself?";
inline constexpr const char* kLocateDialogTitle = "Locate NoLimits Simulator...";
inline constexpr const char* kLocateDialogFilter = "NoLimits Simulator|NoLimitsSimulator.exe";
inline constexpr const char* kLocateDialogDefaultExt = "exe";
inline constexpr const char* kNoteTitle = "Note";
inline constexpr const char* kNoteText =
    "To prevent this message in the future, run NoLimits Rail-Kit from your NoLimits Folder.";

// Where the folder was found: the program's own folder, a registry value, a NoLimitsSimulator.exe
// found in a Wine prefix's usual folders, the folder remembered from the last run, the user.
enum class InstallSource { None, OwnFolder, Registry, User, SimulatorFile, Remembered };

// The installation folder in both forms, UTF-8 text.
struct InstallFolder {
    std::string WindowsPath;  // NoLimitsPath: Windows form, ends in "\"; for command lines
    std::string NativePath;   // native folder with a trailing separator, for file work; empty
                              // when the Windows path has no folder on this system
    InstallSource Source = InstallSource::None;
};

// The asking step: asks the user (message box, Open dialog, then the note) and returns the full
// native file name chosen, or nothing when the user said No or cancelled.
using AskForSimulator = std::function<std::optional<std::string>()>;

// Looks for the installation folder: the program's own native folder when it holds a file named
// NoLimitsSimulator.exe (any letter case), else the registry value InstPath of
// HKEY_CURRENT_USER\Software\NoLimits Coasters (REG_SZ, or REG_EXPAND_SZ expanded with the
// system's variables, see Registry::RegReadPath; not tested for the simulator; a value with a zero
// inside names the folder before the zero, taken only when it holds the simulator), else the
// folder of
// the file the user chooses through ask (when given). Returns false and leaves folder untouched
// when none was found.
bool FindNoLimitsPath(const std::string& ownFolder, Registry& registry, const PathMapper& mapper,
                      const AskForSimulator& ask, InstallFolder& folder);

// True when the native folder holds a file named NoLimitsSimulator.exe (any letter case).
bool FolderHoldsSimulator(const std::string& nativeFolder);

// True when text starts with a drive letter and ":" ("C:\Games").
bool LooksLikeWindowsPath(const std::string& text);

// Builds both forms from a folder given by the user: a Windows path ("C:\Games\NoLimits") is
// mapped to its native folder, any other text is taken as a native folder. Source is User.
InstallFolder InstallFolderFromText(const std::string& text, const PathMapper& mapper);

// The Windows form of a file named by the user (an own icon file for the association): a
// Windows path stays as it is, a native path is made absolute and given its drive. Empty when no
// drive holds it.
std::string WindowsFormOfFile(const std::string& text, const PathMapper& mapper);

// The native folder of the running program's executable (UTF-8), with a trailing separator;
// empty when it cannot be told.
std::string OwnExecutableFolder();

// The running program's own full path as UTF-8 (Windows: GetModuleFileNameW, any length; Linux:
// /proc/self/exe); empty when it cannot be told.
std::string OwnExecutablePath();

}  // namespace railkit::install
