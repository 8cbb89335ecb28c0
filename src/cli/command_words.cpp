#include "cli/command_words.h"

#include <algorithm>

#include "common/ansi_text.h"

namespace railkit::cli {

std::vector<CommandWord> SplitCommandLine(std::string_view line) {
    std::size_t i = 0;
    // The program's name: up to the first blank outside quotes, backslashes taken as they are.
    for (bool quoted = false; i < line.size(); ++i) {
        if (line[i] == '"') {
            quoted = !quoted;
        } else if (!quoted && (line[i] == ' ' || line[i] == '\t')) {
            break;
        }
    }
    std::vector<CommandWord> words;
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        CommandWord word;
        bool inQuotes = false;
        for (; i < line.size(); ++i) {
            const char c = line[i];
            if (!inQuotes && (c == ' ' || c == '\t')) break;
            if (c == '\\') {
                std::size_t n = 0;
                while (i + n < line.size() && line[i + n] == '\\') ++n;
                if (i + n < line.size() && line[i + n] == '"') {
                    word.Text.append(n / 2, '\\');
                    i += n;  // at the quote
                    if (n % 2 == 1) {
                        word.Text += '"';
                        continue;
                    }
                } else {
                    word.Text.append(n, '\\');
                    i += n - 1;
                    continue;
                }
            }
            if (line[i] == '"') {
                if (inQuotes && i + 1 < line.size() && line[i + 1] == '"') {
                    word.Text += '"';
                    ++i;
                } else {
                    inQuotes = !inQuotes;
                    word.Quoted = true;
                }
                continue;
            }
            word.Text += line[i];
        }
        words.push_back(std::move(word));
    }
    return words;
}

std::vector<std::string> ExpandWildcards(const std::vector<CommandWord>& words,
                                         const PatternLister& list) {
    std::vector<std::string> out;
    for (const CommandWord& word : words) {
        const std::size_t cut = word.Text.find_last_of("\\/:");
        const std::string folder = cut == std::string::npos ? "" : word.Text.substr(0, cut + 1);
        const std::string pattern = word.Text.substr(folder.size());
        if (word.Quoted || pattern.find_first_of("*?") == std::string::npos) {
            out.push_back(word.Text);
            continue;
        }
        std::vector<std::string> names = list(folder, pattern);
        std::erase_if(names, [](const std::string& n) { return n == "." || n == ".."; });
        if (names.empty()) {
            out.push_back(word.Text);
            continue;
        }
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            const std::string la = common::ToLowerAscii(a), lb = common::ToLowerAscii(b);
            return la != lb ? la < lb : a < b;
        });
        for (const std::string& name : names) out.push_back(folder + name);
    }
    return out;
}

}  // namespace railkit::cli
