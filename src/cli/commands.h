// The subcommand groups of railkit-cli; each group lives in its own file.
#pragma once

#include <span>

#include "cli/cli_support.h"

namespace railkit::cli {

// dump, convert
std::span<const Command> DocumentCommands();

// overview, preview
std::span<const Command> ReportCommands();

}  // namespace railkit::cli
