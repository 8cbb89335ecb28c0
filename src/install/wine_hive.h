// A Wine registry file (user.reg, system.reg) held as its lines, so that one key or value can be
// changed while every other line stays exactly as it was.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace railkit::install {

// A value of a hive: its type and its data as Windows stores them (string types as UTF-16LE
// code units, with the terminating zero when there is one).
struct HiveValue {
    std::uint32_t Type = 0;
    std::string Data;
};

// Converts between UTF-8 and UTF-16 code units; a malformed UTF-8 byte becomes U+FFFD, a lone
// surrogate becomes U+FFFD.
std::u16string Utf8ToUtf16(const std::string& utf8);
std::string Utf16ToUtf8(const std::u16string& utf16);

// Escapes text as Wine writes names and strings in its hives: "\" and the two characters of
// quotes are preceded by "\", control characters become C or octal escapes, characters above
// U+007F become "\x" escapes (four digits when a hex digit follows). A zero at the very end is
// left out.
std::string EscapeHiveText(const std::u16string& text, const char quotes[2]);

// Reads an escaped text up to the unescaped character end, starting at pos; pos ends just after
// end. Nothing when end never comes.
std::optional<std::u16string> UnescapeHiveText(const std::string& line, std::size_t& pos, char end);

class WineHive {
  public:
    // Splits text into lines. False when it does not start with "WINE REGISTRY Version 2".
    bool Parse(const std::string& text, std::string* error);
    // The file's text.
    std::string Text() const;

    // Key paths are UTF-8, parts separated by "\", relative to the hive's root; names are
    // compared without regard to case.
    bool HasKey(const std::string& path) const;      // its own section, or a section below it
    bool HasSubkeys(const std::string& path) const;  // a section below it
    std::optional<HiveValue> FindValue(const std::string& path, const std::string& name) const;

    // Sets value name ("" for the default value) of path, creating the key's section. unixTime
    // stamps the changed key.
    void SetValue(const std::string& path, const std::string& name, const HiveValue& value,
                  std::int64_t unixTime);
    // Makes sure path exists, adding an empty section when it does not.
    void CreateKey(const std::string& path, std::int64_t unixTime);
    // Removes the section of path. The caller checks that it exists and has no subkeys. A parent
    // below the hive's root that would vanish with it keeps an empty section of its own.
    void RemoveKey(const std::string& path, std::int64_t unixTime);

  private:
    struct Section {
        std::size_t Header = 0;  // line index of "[...]"
        std::size_t End = 0;     // one past its last line (blank lines before the next included)
        std::vector<std::u16string> Path;  // the key's parts
    };
    std::vector<std::u16string> SplitPath(const std::string& path) const;
    std::optional<Section> FindSection(const std::string& path) const;
    // The sections in file order, worked out once after each change.
    const std::vector<Section>& Sections() const;
    std::optional<std::vector<std::u16string>> SectionPath(std::size_t line) const;
    std::size_t InsertSection(const std::string& path, std::int64_t unixTime);
    void Stamp(std::size_t header, std::int64_t unixTime);

    void Changed() { indexed_ = false; }

    std::vector<std::string> lines_;
    bool finalNewline_ = true;
    mutable std::vector<Section> index_;
    mutable bool indexed_ = false;
};

// The text of one value line (with continuation lines for long hex data), as Wine writes it.
std::string FormatHiveValue(const std::u16string& name, const HiveValue& value);

}  // namespace railkit::install
