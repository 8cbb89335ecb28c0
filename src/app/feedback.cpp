#include "app/feedback.h"

namespace railkit::app {
namespace {

// An angle as the pages show it: whole degrees plainly, fractions with up to two decimals.
std::string Degrees(double degrees, const common::NumberSeparators& separators) {
    return common::FormatShortTwoDecimals(degrees, separators) + " degrees";
}

}  // namespace

const char* TunnelActionName(int mode) {
    switch (mode) {
        case 0:
            return "Toggle Tunnels";
        case 1:
            return "Tunnel all Segments";
        case 2:
            return "Un-Tunnel all Segments";
        default:
            return "Tunnels";
    }
}

std::string Counted(std::int64_t count, std::string_view singular, std::string_view plural) {
    return std::to_string(count) + " " + std::string(count == 1 ? singular : plural);
}

std::string RemoveFeedback(const std::vector<std::string>& categories) {
    if (categories.empty()) return "Nothing was selected to remove.";
    std::string text = "Removed ";
    for (std::size_t i = 0; i < categories.size(); ++i) {
        if (i > 0) text += i + 1 == categories.size() ? " and " : ", ";
        text += categories[i];
    }
    return text + ".";
}

std::string MoveFeedback(int direction, double metres, const common::NumberSeparators& separators) {
    constexpr const char* kDirections[6] = {"north", "south", "east", "west", "up", "down"};
    const char* where = direction >= 0 && direction < 6 ? kDirections[direction] : "nowhere";
    return "Moved " + common::FormatNumber(metres, "#0.00", separators) + " m " + where + ".";
}

std::string ScaleFeedback(double factor, const common::NumberSeparators& separators) {
    return "Scaled to " + common::FormatNumber(factor * 100.0, "##0.00", separators) + "%.";
}

std::string RotateFeedback(double degrees, const common::NumberSeparators& separators) {
    return "Rotated by " + Degrees(degrees, separators) + ".";
}

std::string MirrorFeedback(int axis) {
    return axis == 0 ? "Mirrored north to south." : "Mirrored east to west.";
}

std::string TunnelFeedback(int mode, std::int64_t segments) {
    constexpr const char* kVerbs[3] = {"toggled", "set", "cleared"};
    const char* verb = mode >= 0 && mode < 3 ? kVerbs[mode] : "unchanged";
    return std::string("Tunnels ") + verb + " on " + Counted(segments, "segment", "segments") + ".";
}

std::string ShuttleFeedback(std::int64_t nodes, std::int64_t segments) {
    return "Shuttle made: " + Counted(nodes, "node", "nodes") + ", " +
           Counted(segments, "segment", "segments") + ".";
}

std::string BackwardsFeedback(std::int64_t nodes) {
    return "Track rebuilt backwards: " + Counted(nodes, "node", "nodes") + ".";
}

std::string SmoothFeedback(std::int64_t nodes) {
    return "Smoothed " + Counted(nodes, "node", "nodes") + ".";
}

std::string RenameFeedback(std::int64_t renamed, std::string_view newName) {
    return Counted(renamed, "object", "objects") + " renamed to " + std::string(newName) + ".";
}

std::string RenameRefusedFeedback(RenameRefusal reason, std::string_view newName,
                                  std::string_view character) {
    switch (reason) {
        case RenameRefusal::TooShort:
            return "Not renamed: the name \"" + std::string(newName) +
                   "\" must be longer than 4 characters (as in Oak.3ds).";
        case RenameRefusal::NoObject:
            return "Not renamed: no object is selected.";
        case RenameRefusal::NotStored:
            return "Not renamed: the character \"" + std::string(character) +
                   "\" cannot be stored in a track file.";
    }
    return "Not renamed.";
}

std::string ReverseFeedback(std::int64_t nodes) {
    return "Element reversed: " + Counted(nodes, "node", "nodes") + ".";
}

std::string ElementRotateFeedback(int axisButton, double degrees,
                                  const common::NumberSeparators& separators) {
    constexpr const char* kAxes[3] = {"X", "Z", "Y"};
    const char* axis = axisButton >= 0 && axisButton < 3 ? kAxes[axisButton] : "?";
    return "Rotated by " + Degrees(degrees, separators) + " about the " + axis + " axis.";
}

std::string OrganizerFeedback(std::int64_t environments, std::int64_t textures,
                              std::int64_t looseFiles) {
    if (environments == 0 && textures == 0 && looseFiles == 0) return "Nothing to organize.";
    return "Organized " + Counted(environments, "environment", "environments") + ": " +
           Counted(textures, "texture", "textures") + " copied, " +
           Counted(looseFiles, "loose file", "loose files") + " moved.";
}

std::string AssociationFeedback(bool written, bool perUser) {
    if (!written) return "File association not written completely.";
    return perUser ? "File association written for you."
                   : "File association written for all users.";
}

std::string FileDetail(std::string_view path, std::string_view reason) {
    // The file is named once, on the first line: a reason that names it too ("\"C:\\a.nltrack\"
    // is read-only.") calls it "the file" instead.
    std::string told(reason);
    if (!path.empty()) {
        const std::string quoted = "\"" + std::string(path) + "\"";
        for (const std::string& named : {"The file " + quoted, "the file " + quoted, quoted}) {
            for (std::size_t at = told.find(named); at != std::string::npos;
                 at = told.find(named, at)) {
                const bool sentenceStart =
                    at == 0 || (at >= 2 && told.compare(at - 2, 2, ". ") == 0);
                const std::string replacement = sentenceStart ? "The file" : "the file";
                told.replace(at, named.size(), replacement);
                at += replacement.size();
            }
        }
    }
    std::string detail(path);
    if (!told.empty()) {
        detail += '\n';
        detail += told;
    }
    return detail;
}

}  // namespace railkit::app
