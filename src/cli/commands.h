// The subcommand groups of railkit-cli; each group lives in its own file.
#pragma once

#include <span>
#include <vector>

#include "cli/cli_support.h"

namespace railkit::cli {

// dump, convert
std::span<const Command> DocumentCommands();

// overview, preview
std::span<const Command> ReportCommands();

// remove, move, scale, rotate, mirror, tunnel, shuttle, backwards, smooth, rename-3ds, reverse,
// apply
std::span<const Command> ToolCommands();

// export, check
std::span<const Command> ExportCommands();

// analyze
std::span<const Command> AnalysisCommands();

// find-install, env-scan, env-organize, associate
std::span<const Command> InstallCommands();

// A group of commands as the help and the manual page list them.
struct CommandGroup {
    const char* Title;  // "Documents"
    std::span<const Command> Commands;
};

// Every group, in the order the usage text and the manual page list them.
std::vector<CommandGroup> CommandGroups();

// The command named name, or nullptr.
const Command* FindCommand(std::string_view name);

}  // namespace railkit::cli
