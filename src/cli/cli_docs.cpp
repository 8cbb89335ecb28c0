#include "cli/cli_docs.h"

#include <cctype>
#include <sstream>
#include <vector>

#include "cli/commands.h"

namespace railkit::cli {
namespace {

// Text for roff: backslashes shown as such, a leading "." or "'" kept from reading as a request,
// and "-" before a letter or another "-" written as the minus sign options are typed with.
std::string RoffText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '(' ||
                                text[i - 1] == '-' || text[i - 1] == '[' || text[i - 1] == '|')) {
            out += "\\-";
        } else {
            out += c;
        }
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// A usage form in roff fonts: words the user types in bold, placeholders (runs of capitals) in
// italics, brackets, bars and dots in roman.
std::string RoffForm(std::string_view form) {
    std::string out;
    char font = 'R';
    auto setFont = [&](char f) {
        if (f != font) {
            out += "\\f";
            out += f;
            font = f;
        }
    };
    for (std::size_t i = 0; i < form.size(); ++i) {
        const char c = form[i];
        if (c == ' ') {
            out += ' ';
        } else if (c == '[' || c == ']' || c == '|' || (c == '.' && form.substr(i, 3) == "...")) {
            setFont('R');
            out += c;
        } else if (std::isupper(static_cast<unsigned char>(c))) {
            setFont('I');
            out += c;
        } else {
            setFont('B');
            if (c == '-') {
                out += "\\-";
            } else if (c == '\\') {
                out += "\\e";
            } else {
                out += c;
            }
        }
    }
    setFont('R');
    return out;
}

// The lines of a command's synopsis.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (true) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

void ManTable(const std::vector<OptionHelp>& rows, std::ostream& out) {
    if (rows.empty()) return;
    out << ".RS\n";
    for (const OptionHelp& row : rows) {
        out << ".TP\n" << RoffForm(row.Name) << "\n" << RoffText(row.Text) << "\n";
    }
    out << ".RE\n";
}

// A word list for a shell double-quoted string: the words are the table's own, never user input.
std::string Quoted(std::string_view words) { return "\"" + std::string(words) + "\""; }

// What the completion offers for an option's value.
std::string ValueCompletion(const OptionHelp& row) {
    const std::string words = Quoted(row.Words);
    const std::string extension = row.Extension;
    switch (row.Values) {
        case Offer::Nothing:
            return "return";
        case Offer::Files:
            return (extension.empty() ? "_filedir" : "_filedir '" + extension + "'") + "; return";
        case Offer::Folders:
            return "_filedir -d; return";
        case Offer::Words:
            return "COMPREPLY=($(compgen -W " + words + " -- \"$cur\")); return";
        case Offer::WordsOrFiles:
            return "COMPREPLY=($(compgen -W " + words + " -- \"$cur\")); _filedir '" + extension +
                   "'; return";
        case Offer::WordList:
            return "_railkit_cli_list " + words + "; return";
    }
    return "return";
}

// The words offered for the steps of a step table: "remove:" for "remove:LIST", "scale" and
// "scale:" for "scale[:P]", each choice of "mirror:ns|ew".
std::vector<std::string> StepWords(std::span<const OptionHelp> steps) {
    std::vector<std::string> words;
    auto add = [&](std::string word) {
        for (const std::string& w : words) {
            if (w == word) return;
        }
        words.push_back(std::move(word));
    };
    for (const OptionHelp& row : steps) {
        const std::string_view text = row.Name;
        const std::size_t cut = text.find_first_of(":[");
        const std::string name(text.substr(0, cut));
        if (name.empty()) continue;
        if (cut == std::string_view::npos) {
            add(name);
            continue;
        }
        if (text[cut] == '[') add(name);
        // The first value: its choices when they are spelt out in small letters, else nothing.
        std::string_view value = text.substr(text.find(':', cut) + 1);
        value = value.substr(0, value.find_first_of(":["));
        bool literal = !value.empty();
        for (char c : value) {
            if (!(std::islower(static_cast<unsigned char>(c)) || c == '|')) literal = false;
        }
        if (!literal) {
            add(name + ":");
            continue;
        }
        while (!value.empty()) {
            const std::size_t bar = value.find('|');
            add(name + ":" + std::string(value.substr(0, bar)));
            value = bar == std::string_view::npos ? std::string_view() : value.substr(bar + 1);
        }
    }
    return words;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
    return text;
}

}  // namespace

std::string ManPage(std::string_view pageTemplate, std::string_view version) {
    std::ostringstream commands;
    for (const CommandGroup& group : CommandGroups()) {
        commands << ".SS " << group.Title << "\n";
        for (const Command& command : group.Commands) {
            bool first = true;
            for (std::string_view form : Lines(command.Synopsis)) {
                commands << (first ? ".TP\n" : ".TQ\n") << RoffForm(form) << "\n";
                first = false;
            }
            commands << RoffText(command.Summary) << "\n";
            // -o and --out-dir are told once, in the description.
            ManTable({command.Options.begin(), command.Options.end()}, commands);
            if (!command.Steps.empty()) {
                commands << ".IP\nThe steps:\n";
                ManTable({command.Steps.begin(), command.Steps.end()}, commands);
            }
        }
    }
    std::string page(pageTemplate);
    auto replace = [&page](std::string_view key, const std::string& value) {
        for (std::size_t at = page.find(key); at != std::string::npos;
             at = page.find(key, at + value.size()))
            page.replace(at, key.size(), value);
    };
    replace("@PROJECT_VERSION@", std::string(version));
    replace("@COMMANDS@\n", commands.str());
    return page;
}

std::string BashCompletion() {
    std::ostringstream out;
    std::vector<std::string> names;
    for (const CommandGroup& group : CommandGroups()) {
        for (const Command& command : group.Commands) names.emplace_back(command.Name);
    }
    names.emplace_back("help");
    out << "# bash completion for railkit-cli  -*- shell-script -*-\n"
           "# Written by the build from the command line's own table of commands and options.\n"
           "\n"
           "# Completes the item after the last comma of a comma-separated list of the words $1.\n"
           "_railkit_cli_list()\n"
           "{\n"
           "    local head=\"\" item=$cur\n"
           "    if [[ $cur == *,* ]]; then\n"
           "        head=${cur%,*},\n"
           "        item=${cur##*,}\n"
           "    fi\n"
           "    COMPREPLY=($(compgen -P \"$head\" -W \"$1\" -- \"$item\"))\n"
           "    compopt -o nospace\n"
           "}\n"
           "\n"
           "_railkit_cli()\n"
           "{\n"
           "    local cur prev words cword\n"
           "    _init_completion -n = || return\n"
           "\n"
           "    local commands=\""
        << Joined(names)
        << "\"\n"
           "\n"
           "    # The command is the first word after the program's name.\n"
           "    local command=\"\" i\n"
           "    for ((i = 1; i < cword; i++)); do\n"
           "        if [[ ${words[i]} != -* ]]; then\n"
           "            command=${words[i]}\n"
           "            break\n"
           "        fi\n"
           "    done\n"
           "\n"
           "    if [[ -z $command ]]; then\n"
           "        COMPREPLY=($(compgen -W \"$commands --help --version\" -- \"$cur\"))\n"
           "        return\n"
           "    fi\n"
           "\n"
           "    local options=\"--help\" steps=\"\" inputs=\"\"\n"
           "    case $command in\n"
           "        help)\n"
           "            COMPREPLY=($(compgen -W \"$commands\" -- \"$cur\"))\n"
           "            return\n"
           "            ;;\n";
    for (const CommandGroup& group : CommandGroups()) {
        for (const Command& command : group.Commands) {
            const std::vector<OptionHelp> options = OptionsOf(command);
            out << "        " << command.Name << ")\n";
            bool anyValue = false;
            for (const OptionHelp& row : options) anyValue = anyValue || TakesValue(row);
            if (anyValue) {
                out << "            case $prev in\n";
                for (const OptionHelp& row : options) {
                    if (!TakesValue(row)) continue;
                    out << "                " << OptionWord(row) << ") " << ValueCompletion(row)
                        << " ;;\n";
                }
                out << "            esac\n";
            }
            std::vector<std::string> words;
            for (const OptionHelp& row : options) words.emplace_back(OptionWord(row));
            if (!words.empty()) out << "            options+=\" " << Joined(words) << "\"\n";
            if (!command.Steps.empty())
                out << "            steps=\"" << Joined(StepWords(command.Steps)) << "\"\n";
            if (*command.Inputs) out << "            inputs='" << command.Inputs << "'\n";
            out << "            ;;\n";
        }
    }
    out << "    esac\n"
           "\n"
           "    if [[ $cur == -* ]]; then\n"
           "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
           "        return\n"
           "    fi\n"
           "    [[ -n $steps ]] && COMPREPLY=($(compgen -W \"$steps\" -- \"$cur\"))\n"
           "    [[ -n $inputs ]] && _filedir \"$inputs\"\n"
           "} &&\n"
           "    complete -F _railkit_cli railkit-cli\n"
           "\n"
           "# ex: filetype=sh\n";
    return out.str();
}

}  // namespace railkit::cli
