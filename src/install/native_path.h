// Small helpers for native folder paths.
#pragma once

#include <string>

namespace railkit::install {

// The separator of native paths: "\" on Windows, "/" elsewhere.
#ifdef _WIN32
inline constexpr char kNativeSeparator = '\\';
#else
inline constexpr char kNativeSeparator = '/';
#endif

// folder with a trailing native separator (also accepting "/" on Windows); empty stays empty.
std::string WithNativeSeparator(const std::string& folder);

// text with a trailing "\"; empty text gives "\".
std::string WithBackslash(const std::string& text);

// True when the UTF-8 names a and b are the same without regard to letter case, by the one case
// rule of common::FoldCase (the rule Windows and Wine compare file names by).
bool SameNameNoCase(const std::string& a, const std::string& b);

// The entry of folder named name in any letter case (folder and name UTF-8): the exact name when it
// exists (on a file system that ignores case, the name as given), else the first case-insensitive
// match in name order. Empty when there is none.
std::string FindEntryNoCase(const std::string& folder, const std::string& name);

}  // namespace railkit::install
