#include "cli/commands.h"

namespace railkit::cli {

std::vector<CommandGroup> CommandGroups() {
    return {{"Documents", DocumentCommands()},
            {"Reports", ReportCommands()},
            {"Ride analysis", AnalysisCommands()},
            {"Track and element tools", ToolCommands()},
            {"Exports and the track check", ExportCommands()},
            {"Installation", InstallCommands()}};
}

const Command* FindCommand(std::string_view name) {
    for (const CommandGroup& group : CommandGroups()) {
        for (const Command& c : group.Commands) {
            if (name == c.Name) return &c;
        }
    }
    return nullptr;
}

}  // namespace railkit::cli
