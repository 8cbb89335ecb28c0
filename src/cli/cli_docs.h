// The manual page and the bash completion of railkit-cli, written from the command table so that
// they always name the options the program takes, with the help's own words.
#pragma once

#include <string>
#include <string_view>

namespace railkit::cli {

// The manual page: pageTemplate with "@PROJECT_VERSION@" replaced by version and "@COMMANDS@"
// by one section per command group (each command's forms, summary, options and steps).
std::string ManPage(std::string_view pageTemplate, std::string_view version);

// The bash completion script: commands, each command's options, the values of its options and
// the files it takes.
std::string BashCompletion();

}  // namespace railkit::cli
