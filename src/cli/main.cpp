// railkit-cli: the document and installation tools of the window, for scripts.
#include <algorithm>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command_words.h"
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
    } catch (const std::bad_alloc&) {
        // The memory a step needed was not there: a failure like any other, with no file
        // written (saves replace their target only once the whole file is written).
        err << "railkit-cli " << command->Name << ": " << kNotEnoughMemory << "\n";
        return kExitFailure;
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
namespace {

std::string Utf8(const wchar_t* text, int length) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string utf8(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

std::wstring Wide(const std::string& utf8) {
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(size > 0 ? static_cast<std::size_t>(size) : 0, L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                            size);
    return wide;
}

// The names in folder matching pattern, as the system matches them.
std::vector<std::string> ListMatches(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(Wide(folder + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        names.push_back(Utf8(found.cFileName, -1));
        names.back().pop_back();  // the terminating zero
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

}  // namespace

// The arguments as the user typed them, whatever their characters: taken as UTF-16 and carried
// on as UTF-8 like every text inside the program. Unquoted "*" and "?" patterns are expanded as
// the C runtime's wildcard expansion does, since no shell does it on Windows.
int wmain(int argc, wchar_t** argv) {
    std::vector<railkit::cli::CommandWord> words;
    for (int i = 1; i < argc; ++i) {
        std::string word = Utf8(argv[i], -1);
        if (!word.empty()) word.pop_back();  // the terminating zero
        words.push_back({std::move(word), false});
    }
    // Which words were quoted, from the command line itself; the words stay the runtime's.
    const std::vector<railkit::cli::CommandWord> typed =
        railkit::cli::SplitCommandLine(Utf8(GetCommandLineW(), -1).c_str());
    if (typed.size() == words.size()) {
        for (std::size_t i = 0; i < words.size(); ++i) words[i].Quoted = typed[i].Quoted;
    } else {
        for (railkit::cli::CommandWord& word : words) word.Quoted = true;  // expand nothing
    }
    railkit::cli::StandardStreams streams;
    return railkit::cli::Finish(
        railkit::cli::RunProgram(railkit::cli::ExpandWildcards(words, ListMatches), streams.Out(),
                                 streams.Err()),
        streams);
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
