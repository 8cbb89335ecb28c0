// The words of a Windows command line as the C runtime splits them, with whether each was quoted,
// and the expansion of unquoted "*" and "?" patterns into the names they match (what the
// runtime's wildcard expansion does for programs linked with it).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace railkit::cli {

// One argument of a command line: its text and whether any part of it stood in quotes.
struct CommandWord {
    std::string Text;
    bool Quoted = false;
};

// Splits a whole command line (the program's name first, which is left out) by the runtime's
// rules: blanks separate words; quotes group and are dropped; 2n backslashes before a quote
// give n backslashes and the quote groups, 2n+1 give n backslashes and a literal quote; inside
// quotes a doubled quote is a literal one; other backslashes are kept.
std::vector<CommandWord> SplitCommandLine(std::string_view line);

// The names in folder (as the pattern spells it, "" for the current one) that match pattern, a
// file name with "*" and "?"; "." and ".." left out.
using PatternLister =
    std::function<std::vector<std::string>(const std::string& folder, const std::string& pattern)>;

// The arguments with each unquoted word holding "*" or "?" in its last part replaced by the
// matching names (with the pattern's folder before them), sorted without regard to case; a
// pattern that matches nothing stays as typed, so that it is reported as a file not found.
std::vector<std::string> ExpandWildcards(const std::vector<CommandWord>& words,
                                         const PatternLister& list);

}  // namespace railkit::cli
