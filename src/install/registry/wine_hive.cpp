#include "install/registry/wine_hive.h"

#include <algorithm>
#include <cstdio>

#include "common/unicode_text.h"

namespace railkit::install {
namespace {

constexpr const char* kHiveSignature = "WINE REGISTRY Version 2";
// Seconds from 1601-01-01 to 1970-01-01, the two epochs of the key stamps.
constexpr std::int64_t kEpochDifference = 11644473600;

// Compares key paths part by part; a parent sorts before its children, as Wine saves them.
int ComparePaths(const std::vector<std::u16string>& a, const std::vector<std::u16string>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int c = common::CompareNoCase(a[i], b[i]);
        if (c != 0) return c;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool StartsWithPath(const std::vector<std::u16string>& path,
                    const std::vector<std::u16string>& prefix) {
    if (path.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (!common::EqualsNoCaseUtf16(path[i], prefix[i])) return false;
    }
    return true;
}

std::string StampLine(std::int64_t unixTime) {
    const auto ticks = static_cast<std::uint64_t>(unixTime + kEpochDifference) * 10000000ull;
    char text[40];
    std::snprintf(text, sizeof text, "#time=%x%08x", static_cast<unsigned>(ticks >> 32),
                  static_cast<unsigned>(ticks & 0xFFFFFFFFu));
    return text;
}

std::string EscapePath(const std::vector<std::u16string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += "\\\\";
        out += EscapeHiveText(parts[i], "[]");
    }
    return out;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find('\n', start);
        if (at == std::string::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::size_t FirstNonBlank(std::string_view line) {
    std::size_t pos = 0;
    while (pos < line.size() && IsHiveBlank(line[pos])) ++pos;
    return pos;
}

// The key a header line names ("[a\\b] 123", after any blanks); nothing when Wine finds it
// malformed (no closing "]"). The key's text is split at "\"; empty parts are skipped, as Wine
// skips them.
std::optional<std::vector<std::u16string>> HeaderPath(std::string_view line) {
    std::size_t pos = FirstNonBlank(line) + 1;
    auto joined = UnescapeHiveText(line, pos, ']');
    if (!joined) return std::nullopt;
    std::vector<std::u16string> parts;
    std::u16string part;
    for (char16_t c : *joined) {
        if (c == u'\\') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

}  // namespace

bool WineHive::Parse(const std::string& text, std::string* error) {
    Changed();
    lines_ = SplitLines(text);
    finalNewline_ = !lines_.empty() && lines_.back().empty() && !text.empty();
    if (finalNewline_) lines_.pop_back();
    if (lines_.empty() || WithoutCr(lines_[0]) != kHiveSignature) {
        if (error) *error = "it does not start with \"" + std::string(kHiveSignature) + "\"";
        lines_.clear();
        return false;
    }
    return true;
}

std::string WineHive::Text() const {
    std::string out;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i) out += '\n';
        out += lines_[i];
    }
    if (finalNewline_) out += '\n';
    return out;
}

std::string WineHive::Eol() const {
    return !lines_.empty() && !lines_[0].empty() && lines_[0].back() == '\r' ? "\r" : "";
}

WineHive::KeyPath WineHive::SplitPath(const std::string& path) {
    KeyPath parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t at = path.find('\\', start);
        if (at == std::string::npos) at = path.size();
        if (at > start) parts.push_back(common::Utf8ToUtf16(path.substr(start, at - start)));
        start = at + 1;
    }
    return parts;
}

const WineHive::Layout& WineHive::Lines() const {
    if (indexed_) return layout_;
    layout_ = {};
    // The first line is the signature; Wine reads the rest line by line.
    std::size_t i = lines_.empty() ? 0 : 1;
    // Wine reads a value (and the lines its hex data goes on to) only inside a key whose header
    // it could read; elsewhere a value line is one line it skips.
    bool inKey = false;
    while (i < lines_.size()) {
        const std::string_view line = WithoutCr(lines_[i]);
        const std::size_t start = FirstNonBlank(line);
        Entry entry;
        entry.First = i;
        if (start >= line.size()) {
            entry.Blank = true;
        } else if (line[start] == '[') {
            entry.Type = Entry::Kind::Header;
            entry.Path = HeaderPath(line);
            inKey = entry.Path.has_value();
            layout_.Sections.push_back({layout_.Entries.size(), 0});
        } else if (inKey && (line[start] == '@' || line[start] == '"')) {
            if (auto value = ReadHiveValue(lines_, i)) {
                entry.Type = Entry::Kind::Value;
                entry.Count = value->LineCount;
                entry.Value = std::move(*value);
            }
        }
        i += entry.Count;
        layout_.Entries.push_back(std::move(entry));
    }
    for (std::size_t s = 0; s < layout_.Sections.size(); ++s) {
        layout_.Sections[s].End = s + 1 < layout_.Sections.size() ? layout_.Sections[s + 1].Header
                                                                  : layout_.Entries.size();
    }
    indexed_ = true;
    return layout_;
}

std::vector<WineHive::Section> WineHive::SectionsOf(const KeyPath& path) const {
    std::vector<Section> found;
    const Layout& layout = Lines();
    for (const Section& s : layout.Sections) {
        const auto& header = layout.Entries[s.Header].Path;
        if (header && ComparePaths(*header, path) == 0) found.push_back(s);
    }
    return found;
}

bool WineHive::HasKey(const std::string& path) const {
    const KeyPath parts = SplitPath(path);
    if (parts.empty()) return true;
    const Layout& layout = Lines();
    for (const Section& s : layout.Sections) {
        const auto& header = layout.Entries[s.Header].Path;
        if (header && StartsWithPath(*header, parts)) return true;
    }
    return false;
}

bool WineHive::HasSubkeys(const std::string& path) const {
    const KeyPath parts = SplitPath(path);
    const Layout& layout = Lines();
    for (const Section& s : layout.Sections) {
        const auto& header = layout.Entries[s.Header].Path;
        if (header && header->size() > parts.size() && StartsWithPath(*header, parts)) return true;
    }
    return false;
}

std::optional<HiveValue> WineHive::FindValue(const std::string& path,
                                             const std::string& name) const {
    const std::u16string wanted = common::Utf8ToUtf16(name);
    const Layout& layout = Lines();
    const Entry* last = nullptr;
    for (const Section& s : SectionsOf(SplitPath(path))) {
        for (std::size_t e = s.Header + 1; e < s.End; ++e) {
            const Entry& entry = layout.Entries[e];
            if (entry.Type == Entry::Kind::Value &&
                common::EqualsNoCaseUtf16(entry.Value.Name, wanted)) {
                last = &entry;
            }
        }
    }
    if (!last) return std::nullopt;
    return last->Value.Value;
}

void WineHive::Stamp(std::size_t headerLine, std::int64_t unixTime) {
    std::string& line = lines_[headerLine];
    const std::string_view text = WithoutCr(line);
    const bool cr = text.size() != line.size();
    std::size_t pos = FirstNonBlank(text) + 1;
    UnescapeHiveText(text, pos, ']');
    line = std::string(text.substr(0, pos)) + " " + std::to_string(unixTime) + (cr ? "\r" : "");
    const std::size_t next = headerLine + 1;
    if (next < lines_.size() && lines_[next].rfind("#time=", 0) == 0) {
        const bool timeCr = !lines_[next].empty() && lines_[next].back() == '\r';
        lines_[next] = StampLine(unixTime) + (timeCr ? "\r" : "");
    } else {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(next),
                      StampLine(unixTime) + Eol());
    }
    Changed();
}

void WineHive::InsertSection(const KeyPath& path, std::int64_t unixTime) {
    const std::string eol = Eol();
    std::string header(1, '[');
    header += EscapePath(path);
    header += "] ";
    header += std::to_string(unixTime);
    header += eol;
    const Layout& layout = Lines();
    for (const Section& s : layout.Sections) {
        const auto& other = layout.Entries[s.Header].Path;
        if (other && ComparePaths(*other, path) > 0) {
            // Whatever comes before a header ends there, so the new lines are read on their own.
            const std::size_t at = layout.Entries[s.Header].First;
            lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                          {header, StampLine(unixTime) + eol, eol});
            Changed();
            return;
        }
    }
    // Hex data that goes on past the end would take in the next line: give it a comment line to
    // take in, so that Wine still finds it as malformed as before and reads the new key.
    if (!layout.Entries.empty() && layout.Entries.back().Type == Entry::Kind::Value &&
        layout.Entries.back().Value.WantsMore) {
        lines_.push_back(";" + eol);
    }
    if (!WithoutCr(lines_.back()).empty()) lines_.push_back(eol);
    lines_.push_back(header);
    lines_.push_back(StampLine(unixTime) + eol);
    finalNewline_ = true;
    Changed();
}

void WineHive::SetValue(const std::string& path, const std::string& name, const HiveValue& value,
                        std::int64_t unixTime) {
    const KeyPath parts = SplitPath(path);
    if (SectionsOf(parts).empty()) InsertSection(parts, unixTime);
    const std::vector<Section> sections = SectionsOf(parts);
    const Layout& layout = Lines();
    const std::u16string wanted = common::Utf8ToUtf16(name);
    const std::string eol = Eol();
    auto formatted = [&](std::u16string_view spelled) {
        std::vector<std::string> lines = SplitLines(FormatHiveValue(spelled, value));
        for (std::string& line : lines) line += eol;
        return lines;
    };

    // The line Wine reads for the value is the last one naming it.
    const Entry* found = nullptr;
    const Section* in = nullptr;
    for (const Section& s : sections) {
        for (std::size_t e = s.Header + 1; e < s.End; ++e) {
            const Entry& entry = layout.Entries[e];
            if (entry.Type == Entry::Kind::Value &&
                common::EqualsNoCaseUtf16(entry.Value.Name, wanted)) {
                found = &entry;
                in = &s;
            }
        }
    }
    if (found) {
        const std::size_t header = layout.Entries[in->Header].First;
        // The value keeps the spelling of its name, as Windows keeps it. The lines Wine read for
        // it go, and only those.
        const std::vector<std::string> replaced = formatted(found->Value.Name);
        const auto first = lines_.begin() + static_cast<std::ptrdiff_t>(found->First);
        lines_.erase(first, first + static_cast<std::ptrdiff_t>(found->Count));
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(found->First), replaced.begin(),
                      replaced.end());
        Changed();
        Stamp(header, unixTime);
        return;
    }
    // A new value goes after the key's last entry, unless that entry's hex data would take it in;
    // then it goes right after the header and its option lines.
    const Section& s = sections.back();
    const std::size_t header = layout.Entries[s.Header].First;
    std::size_t at = header + 1;
    const Entry* lastContent = nullptr;
    for (std::size_t e = s.Header + 1; e < s.End; ++e) {
        if (!layout.Entries[e].Blank) lastContent = &layout.Entries[e];
    }
    if (lastContent && !(lastContent->Type == Entry::Kind::Value && lastContent->Value.WantsMore)) {
        at = lastContent->First + lastContent->Count;
    } else {
        while (at < lines_.size() && lines_[at].rfind('#', 0) == 0) ++at;
    }
    const std::vector<std::string> lines = formatted(wanted);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), lines.begin(), lines.end());
    Changed();
    Stamp(header, unixTime);
}

void WineHive::CreateKey(const std::string& path, std::int64_t unixTime) {
    if (!HasKey(path)) InsertSection(SplitPath(path), unixTime);
}

void WineHive::RemoveKey(const std::string& path, std::int64_t unixTime) {
    const KeyPath parts = SplitPath(path);
    const std::vector<Section> sections = SectionsOf(parts);
    if (sections.empty()) return;
    const Layout& layout = Lines();
    // Line ranges first, then erased from the last, so the earlier ranges still hold.
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    for (const Section& s : sections) {
        std::size_t first = layout.Entries[s.Header].First;
        const std::size_t end =
            s.End < layout.Entries.size() ? layout.Entries[s.End].First : lines_.size();
        if (end == lines_.size()) {
            // The last key of the file takes the blank lines before it along.
            std::size_t e = s.Header;
            while (e > 0 && layout.Entries[e - 1].Blank) {
                --e;
                first = layout.Entries[e].First;
            }
        }
        ranges.emplace_back(first, end);
    }
    // The blank lines taken along may belong to the range of an earlier section of the same key:
    // join ranges that meet.
    std::vector<std::pair<std::size_t, std::size_t>> joined;
    for (const auto& range : ranges) {
        if (!joined.empty() && range.first <= joined.back().second) {
            joined.back().second = std::max(joined.back().second, range.second);
        } else {
            joined.push_back(range);
        }
    }
    ranges = std::move(joined);
    // The lines left before a removed end of the file each ended in a newline; the last of them
    // keeps it (a blank line there may be the last line of hex data, and must stay a line).
    if (ranges.back().second == lines_.size()) finalNewline_ = true;
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(it->first),
                     lines_.begin() + static_cast<std::ptrdiff_t>(it->second));
    }
    Changed();
    if (parts.size() > 1) {
        const KeyPath parent(parts.begin(), parts.end() - 1);
        bool held = false;
        for (const Section& s : Lines().Sections) {
            const auto& header = Lines().Entries[s.Header].Path;
            if (header && StartsWithPath(*header, parent)) held = true;
        }
        if (!held) InsertSection(parent, unixTime);
    }
}

}  // namespace railkit::install
