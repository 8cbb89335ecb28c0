// Finding the simulator in every Wine prefix a Linux builder is likely to use: $WINEPREFIX,
// ~/.wine and the prefixes the common launchers make. Reads hive files and folders only; no
// Wine program is started.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "install/install_path.h"

namespace railkit::install {

// Where the search starts, as the process environment gives it.
struct SearchPlaces {
    std::string Home;        // $HOME; empty: only WinePrefix is looked at
    std::string WinePrefix;  // $WINEPREFIX; empty when unset
};

// $HOME and $WINEPREFIX of this process.
SearchPlaces SearchPlacesOfEnvironment();

// A folder that may be a Wine prefix, and who keeps it there.
struct PrefixCandidate {
    std::string Path;      // native, without a trailing separator
    std::string Launcher;  // "WINEPREFIX", "Wine", "Bottles", "Lutris", "PlayOnLinux",
                           // "CrossOver", "Steam"
};

// An installation of the simulator found on this system.
struct Installation {
    // The Wine prefix that holds it, native with a trailing separator; empty when it lies in no
    // prefix (the program's own folder, the Windows registry, a folder outside every prefix).
    std::string Prefix;
    std::string Launcher;  // as PrefixCandidate::Launcher; empty outside a prefix
    InstallFolder Folder;  // Source: Registry (its user.reg's InstPath) or SimulatorFile
};

// What the search may read at most.
struct SearchLimits {
    // Files read and folders listed in all; the search stops there.
    std::size_t MaxReads = 400;
    // Hives larger than this are passed over.
    std::uint64_t MaxHiveBytes = 32u * 1024u * 1024u;
    // Entries taken from one launcher folder (sorted by name).
    std::size_t MaxPerFolder = 100;
};

// What the search did besides finding: shown when it found nothing.
struct SearchReport {
    std::size_t Reads = 0;             // files read and folders listed
    std::size_t PrefixesLooked = 0;    // folders that were Wine prefixes
    std::vector<std::string> Skipped;  // what was passed over, and why
    bool OutOfReads = false;           // MaxReads was reached
};

// The folders that may be prefixes, in the order they are searched: $WINEPREFIX; ~/.wine;
// Bottles (~/.local/share/bottles/bottles/*/, then its Flatpak home); Lutris (the prefix named
// in ~/.config/lutris/games/*.yml and ~/.local/share/lutris/games/*.yml, then ~/Games/*/);
// PlayOnLinux (~/.PlayOnLinux/wineprefix/*/); CrossOver (~/.cxoffice/*/); Steam's Proton
// (compatdata/*/pfx/ of ~/.steam/steam/steamapps and of every library folder its
// libraryfolders.vdf names). Names within a folder in name order; a folder reached twice (through
// a link, or named by two launchers) is listed once, where it came first. Folders that cannot be
// listed and files that cannot be read are passed over.
std::vector<PrefixCandidate> CandidatePrefixes(const SearchPlaces& places,
                                               const SearchLimits& limits = {},
                                               SearchReport* report = nullptr);

// True when folder holds system.reg, user.reg (regular files) and a drive_c folder.
bool IsWinePrefix(const std::string& folder);

// The installation in one prefix: the folder its user.reg's InstPath names (when that folder
// exists in the prefix), else the first folder holding NoLimitsSimulator.exe (any letter case)
// among drive_c's "Program Files*/NoLimits*", "Games/NoLimits*" and "NoLimits*". Nothing when
// the folder is no prefix, its hive is too large or unreadable, or neither is found.
std::optional<Installation> InstallationInPrefix(const PrefixCandidate& candidate,
                                                 const SearchLimits& limits = {},
                                                 SearchReport* report = nullptr);

// Every installation in the candidate prefixes, in their order; one folder is listed once.
std::vector<Installation> SearchWinePrefixes(const SearchPlaces& places,
                                             const SearchLimits& limits = {},
                                             SearchReport* report = nullptr);

// The prefix a native folder lies in: the folder above its "drive_c" (any letter case) when that
// is a prefix, with a trailing separator; empty when there is none.
std::string PrefixOfFolder(const std::string& nativeFolder);

// How an installation was found, for people: "InstPath in <prefix>user.reg",
// "NoLimitsSimulator.exe in <folder>", "the program's own folder", ...
std::string FoundText(const Installation& installation);

}  // namespace railkit::install
