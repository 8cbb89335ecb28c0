// The subcommand groups of railkit-cli; each group lives in its own file.
#pragma once

#include <span>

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

// find-install, env-scan, env-organize, associate
std::span<const Command> InstallCommands();

}  // namespace railkit::cli
