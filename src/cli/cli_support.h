// Shared plumbing of the railkit-cli subcommands: argument parsing, exit codes, help texts, loading
// and saving the documents named on the command line.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_io.h"
#include "element/element_record.h"
#include "track/track_record.h"

namespace railkit::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
// What a command says when the memory one of its steps needed was not there.
inline constexpr const char* kNotEnoughMemory =
    "not enough memory to finish the command; no file was written.";
inline constexpr int kExitUsage = 2;

// Thrown by argument parsing and option conversion; main prints it with the usage and exits 2.
struct UsageError {
    std::string Message;
};

struct Command;

// The words after the subcommand: positional arguments, "--name value" options and "--flag"
// switches.
struct Args {
    std::vector<std::string> Positional;
    std::map<std::string, std::string> Options;
    std::set<std::string> Switches;

    // Splits the words by the command's own option table: a row named "--name VALUE" is an
    // option that takes the next word, a row named "--flag" a switch. Any other word starting
    // with "--" is a usage error.
    static Args Parse(const std::vector<std::string>& words, const Command& command);

    bool Has(const std::string& name) const { return Switches.count(name) || Options.count(name); }
    std::optional<std::string> Option(const std::string& name) const;
    std::string Required(const std::string& name) const;  // throws UsageError when missing
    // Exactly n positional arguments, or a usage error.
    void ExpectPositional(std::size_t n) const;
};

// True when a word asks for a command's help: "--help", "-h", and "/?" on Windows.
bool IsHelpWord(std::string_view word);

// The Windows-1252 bytes of UTF-8 text typed by the user, or nothing when a character has no
// Windows-1252 code (or the text is not valid UTF-8).
std::optional<std::string> ExactAnsi(std::string_view utf8);

// ExactAnsi, or a usage error naming what (for example "the new name") and the text.
std::string RequireAnsi(std::string_view utf8, const std::string& what);

enum class DocumentKind { None = 0, Track = 1, Element = 2 };

// A document loaded from the command line.
struct Document {
    DocumentKind Kind = DocumentKind::None;
    std::string Path;
    std::optional<std::uint64_t> Size;  // the bytes read, when known
    track::TrackRecord Track;
    element::ElementRecord Element;
};

// The name that stands for standard input (as an input) or standard output (as -o).
inline constexpr const char* kStandardStream = "-";

// The kind a file name asks for by its extension (".nltrack", ".nlelem", any case), or for a file
// with neither, by the tag of its first bytes; None for standard input.
DocumentKind KindOfPath(const std::string& path);

// Loads path by its extension, or by its tag when it has neither; "-" reads standard input (by
// its tag). On failure prints the program's message ("Error Loading Track File!" and so on) and
// the detail to err and returns false.
bool LoadDocument(const std::string& path, Document& doc, std::ostream& err);

// Saves doc to path as Save As does (extension appended when missing). Prints the name written to
// out, or the reason for a failure to err and returns false. "-" writes the file's bytes to out
// instead (standard output, in binary mode), and nothing else; never to a terminal.
bool SaveDocument(Document& doc, const std::string& path, std::ostream& out, std::ostream& err);

// Writes bytes, and nothing else, to out (standard output, binary on Windows), refusing a
// terminal: err then says that what (for example "a track") is not written there. False when
// refused or not written.
bool WriteToStandardOutput(std::string_view bytes, const std::string& what, std::ostream& out,
                           std::ostream& err);

// The same for output made piece by piece: write hands its pieces to the sink it is given, which
// passes them straight on to out, so that the whole is never held in memory. False when refused,
// when write returns false, or when out could not take a piece.
bool StreamToStandardOutput(const std::function<bool(const common::ByteSink&)>& write,
                            const std::string& what, std::ostream& out, std::ostream& err);

// Returns path with its document extension (".nltrack", ".nlelem", in any case) replaced by
// extension (".svg", ".csv", ...), or with extension appended when it has neither.
std::string WithExtension(const std::string& path, const char* extension);

// One input and the file written for it.
struct Job {
    std::string Input;
    std::string Output;
};

// The jobs of a command that writes one output per input: "IN -o OUT" for one input, or
// "IN... --out-dir DIR" for one or more, each written as DIR/<name of IN>. Usage errors: no input,
// both or neither of -o and --out-dir, several inputs with -o, two inputs with the same name.
std::vector<Job> PlanJobs(const std::vector<std::string>& inputs, const Args& args);

// Runs one job per input, each on its own: a failure is told in one line on err ("IN: reason")
// and the others still run. With a single job the messages stay as run prints them. Makes the
// output folder when missing. Returns 0 when every job succeeded, else 1.
int RunJobs(const std::vector<Job>& jobs, const Args& args,
            const std::function<int(const Job&, std::ostream& out, std::ostream& err)>& run,
            std::ostream& out, std::ostream& err);

// A subcommand: takes its arguments, split by its option table, and returns the exit code.
using CommandFn = int (*)(const Args& args, std::ostream& out, std::ostream& err);

// What the bash completion offers for the value of an option.
enum class Offer {
    Nothing,       // free text or a number
    Files,         // file names (of Extension when given)
    Folders,       // folder names
    Words,         // one of Words
    WordsOrFiles,  // one of Words, or a file name of Extension
    WordList,      // a comma-separated list of Words
};

// One row of a command's option table: the option with its value ("--meters M") and what it
// does, with its unit, range and default. The table is the only place an option is declared:
// the parser, the help, the manual page and the bash completion all read it.
struct OptionHelp {
    const char* Name;  // "--name VALUE" takes a value, "--name" is a switch
    const char* Text;
    Offer Values = Offer::Nothing;
    const char* Words = "";      // Words, WordsOrFiles, WordList: the words offered
    const char* Extension = "";  // Files, WordsOrFiles: the file extension offered ("ico")
};

// The files a command takes as its arguments, for the bash completion (a pattern of _filedir).
inline constexpr const char* kDocumentFiles = "@(nltrack|nlelem)";

struct Command {
    const char* Name;
    const char* Synopsis;  // the usage after "railkit-cli "; several forms on separate lines
    const char* Summary;   // one line: what the command does
    CommandFn Run;
    std::span<const OptionHelp> Options = {};
    bool WritesPerInput = false;             // takes -o OUT or --out-dir DIR (kOutputOptions)
    std::span<const OptionHelp> Steps = {};  // apply: the steps it runs
    const char* Inputs = kDocumentFiles;     // the files offered as arguments; "" for none
};

// The options every command that writes one file per input takes.
inline constexpr OptionHelp kOutputOptions[] = {
    {"-o OUT",
     "the file written for the one input (Save As: \".nltrack\" or \".nlelem\" added "
     "when missing)",
     Offer::Files},
    {"--out-dir DIR",
     "write each input to DIR under its own name (several inputs; DIR is made "
     "when missing); one line per file, exit 1 if any failed",
     Offer::Folders},
};

// Every option of command: the output options when it writes per input, then its own.
std::vector<OptionHelp> OptionsOf(const Command& command);

// The option an option row declares: "--meters" of "--meters M".
std::string_view OptionWord(const OptionHelp& row);

// True when the row's option takes a value ("--meters M"), false for a switch.
bool TakesValue(const OptionHelp& row);

// The names of the steps in a step table: "move" of "move:DIR[:M]", "scale" of "scale[:P]";
// rows that are no step of their own (":no-supports") are left out.
std::vector<std::string> StepNames(std::span<const OptionHelp> steps);

// Prints "usage: ...", the summary and the option (and step) tables of command, lines wrapped at
// 79 columns.
void PrintCommandHelp(const Command& command, std::ostream& out);

}  // namespace railkit::cli
