// Shared plumbing of the railkit-cli subcommands: argument parsing, exit codes, loading and
// saving the document named on the command line.
#pragma once

#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "element/element_record.h"
#include "track/track_record.h"

namespace railkit::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// Thrown by argument parsing and option conversion; main prints it with the usage and exits 2.
struct UsageError {
    std::string Message;
};

// The words after the subcommand: positional arguments, "--name value" options and "--flag"
// switches.
struct Args {
    std::vector<std::string> Positional;
    std::map<std::string, std::string> Options;
    std::set<std::string> Switches;

    // Splits argv. valueOptions lists the options that take a value ("-o" among them); any other
    // word starting with "--" is a switch, which must be in switches.
    static Args Parse(const std::vector<std::string>& words, const std::set<std::string>& valueOptions,
                      const std::set<std::string>& switches = {});

    bool Has(const std::string& name) const { return Switches.count(name) || Options.count(name); }
    std::optional<std::string> Option(const std::string& name) const;
    std::string Required(const std::string& name) const;  // throws UsageError when missing
    // Exactly n positional arguments, or a usage error.
    void ExpectPositional(std::size_t n) const;
};

enum class DocumentKind { None = 0, Track = 1, Element = 2 };

// A document loaded from the command line.
struct Document {
    DocumentKind Kind = DocumentKind::None;
    std::string Path;
    track::TrackRecord Track;
    element::ElementRecord Element;
};

// The kind a file name asks for by its extension (".nltrack", ".nlelem", any case).
DocumentKind KindOfPath(const std::string& path);

// Loads path by its extension. On failure prints the program's message ("Error Loading Track
// File!" and so on) and the detail to err and returns false.
bool LoadDocument(const std::string& path, Document& doc, std::ostream& err);

// Saves doc to path as Save As does (extension appended when missing). Prints the name written to
// out, or the reason for a failure to err and returns false.
bool SaveDocument(Document& doc, const std::string& path, std::ostream& out, std::ostream& err);

// A subcommand: takes the words after its name and returns the exit code.
using CommandFn = int (*)(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

struct Command {
    const char* Name;
    const char* Usage;  // the synopsis after "railkit-cli "
    CommandFn Run;
};

}  // namespace railkit::cli
