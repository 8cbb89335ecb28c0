// railkit-cli: the document and installation tools of the window, for scripts.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/text_output.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#ifndef RAILKIT_VERSION
#error "RAILKIT_VERSION must be defined by the build (the CMake project version)"
#endif

namespace railkit::cli {
namespace {

void PrintUsage(std::ostream& out) {
    out << "usage: railkit-cli COMMAND [ARGUMENTS...]\n"
           "       railkit-cli help COMMAND    (or: railkit-cli COMMAND --help)\n"
           "       railkit-cli --version\n"
           "\n"
           "The document and installation tools of NoLimits Rail-Kit.\n"
           "Exit status: 0 done, 1 failed, 2 wrong usage.\n"
           "\n"
           "commands:\n";
    std::size_t width = 0;
    for (const CommandGroup& group : CommandGroups()) {
        for (const Command& c : group.Commands)
            width = std::max(width, std::string_view(c.Name).size());
    }
    for (const CommandGroup& group : CommandGroups()) {
        for (const Command& c : group.Commands) {
            out << "  " << c.Name << std::string(width - std::string_view(c.Name).size() + 2, ' ')
                << c.Summary << "\n";
        }
    }
}

int UnknownCommand(const std::string& name, std::ostream& err) {
    err << "railkit-cli: unknown command \"" << name << "\"\n";
    PrintUsage(err);
    return kExitUsage;
}

}  // namespace

// The whole program on UTF-8 arguments (without the program's name).
int RunProgram(std::vector<std::string> words, std::ostream& out, std::ostream& err) {
    // "/?" is how Windows users ask; it is never a command, so it asks everywhere.
    if (words.empty() || words[0] == "--help" || words[0] == "-h" || words[0] == "/?") {
        PrintUsage(words.empty() ? err : out);
        return words.empty() ? kExitUsage : kExitOk;
    }
    if (words[0] == "--version") {
        out << "railkit-cli " << RAILKIT_VERSION << "\n";
        return kExitOk;
    }
    if (words[0] == "help") {
        if (words.size() == 1) {
            PrintUsage(out);
            return kExitOk;
        }
        const Command* command = FindCommand(words[1]);
        if (!command) return UnknownCommand(words[1], err);
        PrintCommandHelp(*command, out);
        return kExitOk;
    }
    const Command* command = FindCommand(words[0]);
    if (!command) return UnknownCommand(words[0], err);
    words.erase(words.begin());
    if (std::any_of(words.begin(), words.end(), IsHelpWord)) {
        PrintCommandHelp(*command, out);
        return kExitOk;
    }
    try {
        return command->Run(Args::Parse(words, *command), out, err);
    } catch (const UsageError& e) {
        err << "railkit-cli " << command->Name << ": " << e.Message << "\n";
        std::string_view synopsis = command->Synopsis;
        for (bool first = true;; first = false) {
            const std::size_t end = synopsis.find('\n');
            err << (first ? "usage: " : "       ") << "railkit-cli " << synopsis.substr(0, end)
                << "\n";
            if (end == std::string_view::npos) break;
            synopsis.remove_prefix(end + 1);
        }
        return kExitUsage;
    }
}

// The exit code once all output is out: a run whose output could not be written (a full disk)
// has failed, whatever it did.
int Finish(int code, StandardStreams& streams) {
    if (!streams.FinishOutput() && code == kExitOk) {
        streams.Err() << "railkit-cli: the output could not be written completely.\n";
        return kExitFailure;
    }
    return code;
}

}  // namespace railkit::cli

#ifdef _WIN32
// The arguments as the user typed them, whatever their characters: taken as UTF-16 and carried
// on as UTF-8 like every text inside the program.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
        std::string word(size > 0 ? static_cast<std::size_t>(size) : 1, '\0');
        if (size > 0)
            WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, word.data(), size, nullptr, nullptr);
        word.resize(word.size() - 1);  // the terminating zero
        words.push_back(std::move(word));
    }
    railkit::cli::StandardStreams streams;
    return railkit::cli::Finish(
        railkit::cli::RunProgram(std::move(words), streams.Out(), streams.Err()), streams);
}
#else
int main(int argc, char** argv) {
    railkit::cli::StandardStreams streams;
    return railkit::cli::Finish(
        railkit::cli::RunProgram(std::vector<std::string>(argv + 1, argv + argc), streams.Out(),
                                 streams.Err()),
        streams);
}
#endif
