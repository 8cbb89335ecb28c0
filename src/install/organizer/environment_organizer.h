// The environment organizer: gives every environment of the simulator its own texture folder
// inside "Environments\" and moves loose files aside into "Environments\__Unused Files__\".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "install/organizer/organizer_files.h"

namespace railkit::install {

// Texts of the organizer's page.
inline constexpr const char* kOrganizerPageTitle = "NoLimits Tool: Environment Organizer";
inline constexpr const char* kOrganizerTotalLabel = "Total Environments:";
inline constexpr const char* kOrganizerUnorganizedLabel = "UnOrganized Environments:";
inline constexpr const char* kOrganizerButton = "Organize Environments";
inline constexpr const char* kUnusedFolder = "__Unused Files__";

// One .env file of "Environments\".
struct EnvEntry {
    std::string Path;        // native path (UTF-8) of the .env file
    std::string Name;        // the file name with every ".env" removed (any case)
    bool Organized = false;  // needs no organizing
};

// The organizer's state, rebuilt by every scan. EnvRoot and EnvDir are native folders (UTF-8) with
// a trailing separator.
struct EnvironmentState {
    std::string EnvRoot;
    std::string EnvDir;
    std::vector<EnvEntry> EnvList;
    std::int32_t EnvCount = 0;
    std::vector<std::string> TextureList;  // texture paths of the environment being organized
    std::int32_t TextureCount = 0;
    bool Running = false;  // an OrganizeEnvironments call is in progress
};

// Scans installFolder (native, UTF-8) for environments; rebuilds EnvRoot, EnvDir, EnvList and
// EnvCount. Returns how many environments are not organized: an environment is organized when a
// folder or file of its name exists in "Environments" that no unfinished run left marked, or when
// its file names no texture. Nothing outside "Environments" (links followed) is read; without
// such a folder no environment is listed.
std::int32_t ScanEnvironments(EnvironmentState& state, const std::string& installFolder,
                              OrganizerFiles& files);

// ScanEnvironments on the real file system.
std::int32_t ScanEnvironments(EnvironmentState& state, const std::string& installFolder);

// What the page shows: the counts, and whether the button is enabled.
struct OrganizerPage {
    std::int32_t Total = 0;
    std::int32_t Unorganized = 0;
    bool ButtonEnabled = false;  // at least one environment to organize
};

// Scans and returns the page's state.
OrganizerPage PrepareOrganizerPage(EnvironmentState& state, const std::string& installFolder);

// The progress bar: cleared at the start, red over Percent of its width after each environment
// (Percent = whole part of i / EnvCount * 100, so 0 after the first), green over the whole
// width at the end. The window repaints and processes pending events in the callback.
enum class ProgressStage { Cleared, Working, Done };
struct OrganizeProgress {
    ProgressStage Stage = ProgressStage::Cleared;
    std::int32_t Percent = 0;
};
using ProgressCallback = std::function<void(const OrganizeProgress&)>;

// The colours of the bar, as 0xRRGGBB.
inline constexpr std::uint32_t kProgressWorkingColor = 0xFF0000u;
inline constexpr std::uint32_t kProgressDoneColor = 0x00FF00u;

// What a run did (or, with DryRunFiles, would do).
struct OrganizeReport {
    bool Started = false;                     // false when a run was already in progress
    std::vector<std::string> Failures;        // one sentence per failure; empty on success
    std::vector<std::string> Notes;           // skipped and missing textures
    std::vector<std::string> KeptLooseFiles;  // loose files left where they are, still named
};

// Organizes every environment of installFolder (native, UTF-8) that is not organized: its text
// has every "/" turned into "\", each texture path below "Environments\" is pointed into
// "Environments\<Name>\" where it stands and the texture copied there once (folders created as
// needed), and the file is rewritten, keeping its own line ends; then every loose file of
// "Environments\" but the .env files is moved into "__Unused Files__", except the loose files
// that an environment still names where they are (a texture refused or not copied): those stay,
// each with a note, so that no environment is left pointing at nothing.
//
// Every path is resolved as Windows resolves it ("\" and "/" separators, ".." taken before
// anything is looked up, names in any letter case) with its symbolic links followed, and must
// lie inside "Environments": an environment, texture or target that does not, a texture that is
// a folder ("is a folder") or no regular file (FIFO, device), a texture path longer than Windows
// can open, and a texture path already in the environment's folder are left alone, each with a
// note. Only regular files are read, copied or moved; no call waits on a
// FIFO. Files are replaced atomically.
//
// An environment's folder is marked unfinished from its first copy until its file is rewritten;
// a failure leaves the environment unorganized (reported, with the loose files it names left in
// place), and the next run finishes it. Every action goes through files, which records it;
// failures do not stop the run and are returned. A call made while a run is in progress does
// nothing; without an "Environments" folder inside the installation nothing is done and that is
// the failure returned.
OrganizeReport OrganizeEnvironments(EnvironmentState& state, const std::string& installFolder,
                                    OrganizerFiles& files, const ProgressCallback& progress);

// Lists the texture paths of an environment text into state.TextureList: the text after each
// ".texture.path" (any case) and one more character, up to the end of its line (CR LF, a lone LF,
// or the end of the text), with every "=" removed and blanks trimmed at both ends; empty values
// are left out. Linear in the size of the text.
void ParseTexturePaths(EnvironmentState& state, const std::string& text);

// The name of an environment file: fileName with every ".env" removed, compared without regard
// to case ("a.envb.env" gives "ab").
std::string EnvironmentName(const std::string& fileName);

}  // namespace railkit::install
