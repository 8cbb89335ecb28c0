#include "cli/cli_support.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <ostream>
#include <sstream>
#include <system_error>

#include "app/document.h"
#include "cli/text_output.h"
#include "common/ansi_text.h"
#include "common/file_io.h"
#include "element/element_io.h"
#include "track/track_io.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace railkit::cli {

std::string_view OptionWord(const OptionHelp& row) {
    const std::string_view name = row.Name;
    return name.substr(0, name.find(' '));
}

bool TakesValue(const OptionHelp& row) {
    return std::string_view(row.Name).find(' ') != std::string_view::npos;
}

std::vector<OptionHelp> OptionsOf(const Command& command) {
    std::vector<OptionHelp> options;
    if (command.WritesPerInput)
        options.assign(std::begin(kOutputOptions), std::end(kOutputOptions));
    for (const OptionHelp& row : command.Options) {
        // A command may describe an output option in its own words ("-o OUT.svg|OUT.png").
        std::erase_if(options,
                      [&](const OptionHelp& o) { return OptionWord(o) == OptionWord(row); });
        options.push_back(row);
    }
    return options;
}

std::vector<std::string> StepNames(std::span<const OptionHelp> steps) {
    std::vector<std::string> names;
    for (const OptionHelp& row : steps) {
        const std::string_view text = row.Name;
        const std::string name(text.substr(0, text.find_first_of(":[")));
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}

Args Args::Parse(const std::vector<std::string>& words, const Command& command) {
    std::set<std::string, std::less<>> valueOptions, switches;
    for (const OptionHelp& row : OptionsOf(command))
        (TakesValue(row) ? valueOptions : switches).emplace(OptionWord(row));
    Args args;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (valueOptions.count(word)) {
            if (i + 1 >= words.size()) throw UsageError{"option " + word + " needs a value"};
            args.Options[word] = words[++i];
        } else if (word.size() > 2 && word.rfind("--", 0) == 0) {
            if (!switches.count(word)) throw UsageError{"unknown option " + word};
            args.Switches.insert(word);
        } else {
            args.Positional.push_back(word);
        }
    }
    return args;
}

std::optional<std::string> Args::Option(const std::string& name) const {
    auto it = Options.find(name);
    if (it == Options.end()) return std::nullopt;
    return it->second;
}

std::string Args::Required(const std::string& name) const {
    auto value = Option(name);
    if (!value) throw UsageError{"missing option " + name};
    return *value;
}

void Args::ExpectPositional(std::size_t n) const {
    if (Positional.size() != n) {
        throw UsageError{"expected " + std::to_string(n) + " file argument(s), got " +
                         std::to_string(Positional.size())};
    }
}

bool IsHelpWord(std::string_view word) {
#ifdef _WIN32
    if (word == "/?") return true;
#endif
    return word == "--help" || word == "-h";
}

std::optional<std::string> ExactAnsi(std::string_view utf8) {
    std::string ansi = common::Utf8ToAnsi(utf8);
    // Every Windows-1252 byte has a character, so the text survives the way back exactly when
    // nothing was turned into "?".
    if (common::AnsiToUtf8(ansi) != utf8) return std::nullopt;
    return ansi;
}

std::string RequireAnsi(std::string_view utf8, const std::string& what) {
    if (auto ansi = ExactAnsi(utf8)) return *ansi;
    throw UsageError{what + " \"" + std::string(utf8) +
                     "\" holds a character that Windows-1252 cannot store; the file keeps "
                     "Windows-1252 text"};
}

namespace {

DocumentKind KindOfType(app::FileType type) {
    if (type == app::FileType::Track) return DocumentKind::Track;
    if (type == app::FileType::Element) return DocumentKind::Element;
    return DocumentKind::None;
}

// The whole of standard input, in binary mode on Windows too.
bool ReadStandardInput(std::vector<std::uint8_t>& bytes, std::string& error) {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    const bool terminal = _isatty(_fileno(stdin)) != 0;
#else
    const bool terminal = isatty(fileno(stdin)) == 1;
#endif
    if (terminal) {
        error = "Standard input is a terminal: give the file, or send it through a pipe.";
        return false;
    }
    std::uint8_t buffer[1 << 16];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    if (std::ferror(stdin)) {
        error = "Standard input could not be read.";
        return false;
    }
    return true;
}

// True when out writes to a terminal (a console on Windows).
bool IsTerminal(std::ostream& out) {
    const auto* buffer = dynamic_cast<const StandardStreamBuf*>(out.rdbuf());
    return buffer && buffer->IsTerminal();
}

}  // namespace

bool WriteToStandardOutput(std::string_view bytes, const std::string& what, std::ostream& out,
                           std::ostream& err) {
    if (IsTerminal(out)) {
        err << what << " is not written to a terminal: send standard output to a file or a pipe.\n";
        return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    return static_cast<bool>(out);
}

bool StreamToStandardOutput(const std::function<bool(const common::ByteSink&)>& write,
                            const std::string& what, std::ostream& out, std::ostream& err) {
    if (IsTerminal(out)) {
        err << what << " is not written to a terminal: send standard output to a file or a pipe.\n";
        return false;
    }
    const bool written = write([&](const std::uint8_t* data, std::size_t size) {
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return static_cast<bool>(out);
    });
    out.flush();
    return written && static_cast<bool>(out);
}

DocumentKind KindOfPath(const std::string& path) {
    if (path == kStandardStream) return KindOfType(app::FileTypeOf(path));
    // Neither extension: the file's tag says, as the reader decides.
    return KindOfType(app::FileTypeOfFile(path));
}

// Loading and saving are the window's, with its messages.
bool LoadDocument(const std::string& path, Document& doc, std::ostream& err) {
    doc.Path = path;
    std::int16_t kind = app::kNoDocument;
    app::FileOutcome outcome;
    if (path == kStandardStream) {
        std::vector<std::uint8_t> bytes;
        std::string error;
        if (!ReadStandardInput(bytes, error)) {
            err << error << "\n";
            return false;
        }
        outcome = app::ReadDocumentBytes(bytes, path, doc.Track, doc.Element, kind);
        doc.Size = bytes.size();
        if (!outcome && outcome.Detail.empty()) outcome.Detail = "(standard input)";
    } else {
        outcome = app::ReadDocumentFile(path, doc.Track, doc.Element, kind);
        doc.Size = common::FileSize(path);
    }
    doc.Kind = static_cast<DocumentKind>(kind);
    if (outcome) return true;
    err << outcome.Message << "\n" << (outcome.Detail.empty() ? path : outcome.Detail) << "\n";
    return false;
}

bool SaveDocument(Document& doc, const std::string& path, std::ostream& out, std::ostream& err) {
    if (doc.Kind == DocumentKind::None) {
        err << "No document is loaded.\n";
        return false;
    }
    if (path == kStandardStream) {
        const std::vector<std::uint8_t> bytes = doc.Kind == DocumentKind::Track
                                                    ? track::EncodeTrack(doc.Track)
                                                    : element::EncodeElement(doc.Element);
        return WriteToStandardOutput({reinterpret_cast<const char*>(bytes.data()), bytes.size()},
                                     doc.Kind == DocumentKind::Track ? "A track" : "An element",
                                     out, err);
    }
    const app::FileOutcome outcome =
        app::WriteDocumentFile(static_cast<std::int16_t>(doc.Kind), path, doc.Track, doc.Element);
    if (!outcome) {
        err << outcome.Message << "\n" << outcome.Detail << "\n";
        return false;
    }
    out << "Saved " << outcome.Path << "\n";
    return true;
}

namespace {

std::filesystem::path PathOf(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// The file name of path: the text after its last "\" or "/".
std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The lines of text joined into one, without the last line end.
std::string OneLine(const std::string& text) {
    std::string line;
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') {
            if (!line.empty() && line.back() != ' ') line += ' ';
            continue;
        }
        line += c;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

constexpr std::size_t kHelpWidth = 79;
constexpr std::size_t kMaxNameColumn = 24;

// One table of the help: each name, then its text from a common column, wrapped at word ends.
// A name too long for the column has its text on the lines below.
void PrintHelpTable(const char* title, const std::vector<OptionHelp>& rows, std::ostream& out) {
    if (rows.empty()) return;
    std::size_t width = 0;
    for (const OptionHelp& o : rows) {
        const std::size_t n = std::string_view(o.Name).size();
        if (n <= kMaxNameColumn) width = std::max(width, n);
    }
    const std::size_t column = 2 + width + 2;
    out << "\n" << title << ":\n";
    for (const OptionHelp& o : rows) {
        const std::string_view name = o.Name;
        std::size_t at;
        out << "  " << name;
        if (name.size() <= width) {
            out << std::string(column - 2 - name.size(), ' ');
            at = column;
        } else {
            out << "\n" << std::string(column, ' ');
            at = column;
        }
        std::string_view text = o.Text;
        bool lineStart = true;
        while (!text.empty()) {
            const std::size_t space = text.find(' ');
            const std::string_view word = text.substr(0, space);
            text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
            if (!lineStart && at + 1 + word.size() > kHelpWidth) {
                out << "\n" << std::string(column, ' ');
                at = column;
                lineStart = true;
            }
            if (!lineStart) {
                out << ' ';
                ++at;
            }
            out << word;
            at += word.size();
            lineStart = false;
        }
        out << "\n";
    }
}

}  // namespace

std::vector<Job> PlanJobs(const std::vector<std::string>& inputs, const Args& args) {
    if (inputs.empty()) throw UsageError{"expected at least one input file"};
    const auto single = args.Option("-o");
    const auto folder = args.Option("--out-dir");
    if (single && folder) throw UsageError{"give either -o OUT or --out-dir DIR, not both"};
    if (!single && !folder) {
        throw UsageError{inputs.size() == 1 ? "missing option -o (or --out-dir DIR)"
                                            : "several inputs need --out-dir DIR"};
    }
    if (single) {
        if (inputs.size() != 1) throw UsageError{"several inputs need --out-dir DIR, not -o"};
        return {{inputs[0], *single}};
    }
    if (folder->empty()) throw UsageError{"--out-dir needs a folder"};
    std::string prefix = *folder;
    if (prefix.back() != '/' && prefix.back() != '\\') prefix += '/';
    std::vector<Job> jobs;
    std::set<std::string> names;
    for (const std::string& input : inputs) {
        if (input == kStandardStream)
            throw UsageError{"standard input (-) is written with -o OUT, not --out-dir"};
        const std::string name = NameOf(input);
        if (name.empty()) throw UsageError{"\"" + input + "\" names no file"};
        // Compared without regard to case: on Windows both would be the same file.
        if (!names.insert(common::ToLowerAscii(name)).second) {
            throw UsageError{"two inputs are named \"" + name + "\"; each would write " + prefix +
                             name};
        }
        jobs.push_back({input, prefix + name});
    }
    return jobs;
}

int RunJobs(const std::vector<Job>& jobs, const Args& args,
            const std::function<int(const Job&, std::ostream& out, std::ostream& err)>& run,
            std::ostream& out, std::ostream& err) {
    if (!args.Has("--out-dir")) return run(jobs.at(0), out, err);
    const std::string folder = *args.Option("--out-dir");
    std::error_code ec;
    std::filesystem::create_directories(PathOf(folder), ec);
    if (ec || !std::filesystem::is_directory(PathOf(folder), ec)) {
        err << "The folder " << folder
            << " cannot be made: " << (ec ? ec.message() : "a file of that name is in the way")
            << "\n";
        return kExitFailure;
    }
    int failures = 0;
    for (const Job& job : jobs) {
        std::ostringstream jobOut, jobErr;
        int code;
        try {
            code = run(job, jobOut, jobErr);
        } catch (const std::bad_alloc&) {
            jobErr << kNotEnoughMemory << "\n";
            code = kExitFailure;
        } catch (const UsageError& e) {
            jobErr << e.Message << "\n";
            code = kExitFailure;
        }
        if (code == kExitOk) {
            out << jobOut.str();
        } else {
            ++failures;
            err << job.Input << ": " << OneLine(jobErr.str()) << "\n";
        }
        out.flush();
        err.flush();
    }
    return failures == 0 ? kExitOk : kExitFailure;
}

void PrintCommandHelp(const Command& command, std::ostream& out) {
    out << "usage:";
    std::string_view synopsis = command.Synopsis;
    for (bool first = true;; first = false) {
        const std::size_t end = synopsis.find('\n');
        out << (first ? " " : "       ") << "railkit-cli " << synopsis.substr(0, end) << "\n";
        if (end == std::string_view::npos) break;
        synopsis.remove_prefix(end + 1);
    }
    out << "\n" << command.Summary << "\n";
    PrintHelpTable("options", OptionsOf(command), out);
    PrintHelpTable("steps", {command.Steps.begin(), command.Steps.end()}, out);
}

std::string WithExtension(const std::string& path, const char* extension) {
    std::string name = path;
    for (const char* document : {".nltrack", ".nlelem"}) {
        if (common::EndsWithNoCase(name, document)) {
            name.resize(name.size() - std::string_view(document).size());
            break;
        }
    }
    return name + extension;
}

}  // namespace railkit::cli
