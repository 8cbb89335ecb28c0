// What the window program answers before it opens a window: --help and --version, and the
// word that there is no display to open one on.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace railkit::qt {

// True when Qt has somewhere to show the window: a platform chosen by QT_QPA_PLATFORM or
// "-platform", or an X11 or Wayland display named by DISPLAY or WAYLAND_DISPLAY.
bool HasDisplay(const std::vector<std::string>& arguments);

// The exit code when the program is done without a window: after printing the usage for
// "--help" or "-h", the version for "--version" (words after "--" are files), or, when there
// is no display, saying so on err (exit 1). Nothing when the window is to open.
std::optional<int> AnswerWithoutWindow(const std::vector<std::string>& arguments, bool hasDisplay,
                                       std::ostream& out, std::ostream& err);

// Says on err that the display named (by DISPLAY, WAYLAND_DISPLAY or the platform chosen) could
// not be opened, and what to do instead. The program then exits with 1.
void DescribeUnopenedDisplay(std::ostream& err);

}  // namespace railkit::qt
