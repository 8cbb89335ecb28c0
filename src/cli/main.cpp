// railkit-cli: the document and installation tools of the window, for scripts.
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"

namespace {

using railkit::cli::Command;

// Every group of subcommands, in the order the usage text lists them.
std::vector<std::span<const Command>> CommandGroups() {
    return {
        railkit::cli::DocumentCommands(),
        railkit::cli::ReportCommands(),
        railkit::cli::ToolCommands(),
        railkit::cli::InstallCommands(),
    };
}

void PrintUsage(std::ostream& out) {
    out << "usage: railkit-cli COMMAND ...\n\ncommands:\n";
    for (auto group : CommandGroups()) {
        for (const Command& c : group) out << "  railkit-cli " << c.Usage << "\n";
    }
}

const Command* FindCommand(const std::string& name) {
    for (auto group : CommandGroups()) {
        for (const Command& c : group) {
            if (name == c.Name) return &c;
        }
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty() || words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
        PrintUsage(words.empty() ? std::cerr : std::cout);
        return words.empty() ? railkit::cli::kExitUsage : railkit::cli::kExitOk;
    }
    const Command* command = FindCommand(words[0]);
    if (!command) {
        std::cerr << "railkit-cli: unknown command \"" << words[0] << "\"\n";
        PrintUsage(std::cerr);
        return railkit::cli::kExitUsage;
    }
    words.erase(words.begin());
    try {
        return command->Run(words, std::cout, std::cerr);
    } catch (const railkit::cli::UsageError& e) {
        std::cerr << "railkit-cli " << command->Name << ": " << e.Message << "\nusage: railkit-cli "
                  << command->Usage << "\n";
        return railkit::cli::kExitUsage;
    }
}
