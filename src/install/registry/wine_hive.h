// A Wine registry file (user.reg, system.reg) held as its lines, so that one key or value can be
// changed while every other line stays exactly as it was. Lines are read the way Wine reads them,
// so what this program finds is what Wine finds, and a change leaves every other value as Wine
// read it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "install/registry/wine_hive_value.h"

namespace railkit::install {

class WineHive {
  public:
    // Splits text into lines. False when it does not start with "WINE REGISTRY Version 2".
    bool Parse(const std::string& text, std::string* error);
    // The file's text.
    std::string Text() const;

    // Key paths are UTF-8, parts separated by "\", relative to the hive's root; names are
    // compared by the case rule of common::FoldCase. A key written in several sections is one
    // key, as for Wine.
    bool HasKey(const std::string& path) const;      // its own section, or a section below it
    bool HasSubkeys(const std::string& path) const;  // a section below it
    // The value as Wine reads it: the last line that names it counts; a line whose data Wine
    // finds malformed gives an empty value of type 0.
    std::optional<HiveValue> FindValue(const std::string& path, const std::string& name) const;

    // Sets value name ("" for the default value) of path, creating the key's section: the line
    // Wine reads for it is replaced (with the lines Wine reads with it), or a new line is added.
    // unixTime stamps the changed key.
    void SetValue(const std::string& path, const std::string& name, const HiveValue& value,
                  std::int64_t unixTime);
    // Makes sure path exists, adding an empty section when it does not.
    void CreateKey(const std::string& path, std::int64_t unixTime);
    // Removes the sections of path. The caller checks that it exists and has no subkeys. A parent
    // below the hive's root that would vanish with it keeps an empty section of its own.
    void RemoveKey(const std::string& path, std::int64_t unixTime);

  private:
    using KeyPath = std::vector<std::u16string>;

    // A run of lines that Wine reads as one thing.
    struct Entry {
        enum class Kind { Header, Value, Other } Type = Kind::Other;
        std::size_t First = 0;        // its first line
        std::size_t Count = 1;        // its lines
        std::optional<KeyPath> Path;  // Header: the key; nothing when Wine finds it malformed
        HiveValueLine Value;          // Value
        bool Blank = false;           // Other: an empty (or blank) line
    };
    // A key's header and the entries up to the next header.
    struct Section {
        std::size_t Header = 0;  // entry index of its header
        std::size_t End = 0;     // one past its last entry
    };
    struct Layout {
        std::vector<Entry> Entries;
        std::vector<Section> Sections;
    };

    static KeyPath SplitPath(const std::string& path);
    const Layout& Lines() const;  // worked out once after each change
    // The sections of exactly path, in file order (valid headers only).
    std::vector<Section> SectionsOf(const KeyPath& path) const;
    // Inserts an empty section for path where Wine would sort it; returns nothing.
    void InsertSection(const KeyPath& path, std::int64_t unixTime);
    void Stamp(std::size_t headerLine, std::int64_t unixTime);
    std::string Eol() const;  // "\r" when the file's lines end in CR LF

    void Changed() { indexed_ = false; }

    std::vector<std::string> lines_;
    bool finalNewline_ = true;
    mutable Layout layout_;
    mutable bool indexed_ = false;
};

}  // namespace railkit::install
