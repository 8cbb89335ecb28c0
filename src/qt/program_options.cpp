#include "qt/program_options.h"

#include <cstdlib>
#include <string>

#include "app/version.h"

namespace railkit::qt {

bool HasDisplay(const std::vector<std::string>& arguments) {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    for (const std::string& word : arguments) {
        if (word == "-platform" || word == "--platform") return true;
    }
    return false;
}

std::optional<int> AnswerWithoutWindow(const std::vector<std::string>& arguments, bool hasDisplay,
                                       std::ostream& out, std::ostream& err) {
    for (const std::string& word : arguments) {
        if (word == "--") break;
        if (word == "--help" || word == "-h") {
            out << "usage: railkit [FILE]\n"
                   "       railkit --help | --version\n"
                   "\n"
                   "Opens the NoLimits Rail-Kit window, on FILE (a .nltrack track or a .nlelem\n"
                   "element) when one is given.\n"
                   "\n"
                   "  --help     print this text and exit\n"
                   "  --version  print the version and exit\n"
                   "  --         the words after it are files, even when they start with \"-\"\n"
                   "\n"
                   "The same tools without a window: railkit-cli (railkit-cli help).\n";
            return 0;
        }
        if (word == "--version") {
            out << "railkit " << app::ProductVersion() << "\n";
            return 0;
        }
    }
    if (!hasDisplay) {
        err << "railkit: there is no display to open the window on (neither DISPLAY nor "
               "WAYLAND_DISPLAY is set).\n"
               "Start it from a desktop session, or use railkit-cli for the same tools without "
               "a window.\n";
        return 1;
    }
    return std::nullopt;
}

void DescribeUnopenedDisplay(std::ostream& err) {
    std::string named;
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        if (!named.empty()) named += ", ";
        named += std::string(name) + "=" + value;
    }
    err << "railkit: the display to open the window on cannot be opened";
    if (!named.empty()) err << " (" << named << ")";
    err << ".\n"
           "Start it from a desktop session, or use railkit-cli for the same tools without a "
           "window.\n";
}

}  // namespace railkit::qt
