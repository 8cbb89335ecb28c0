#include "cli/cli_support.h"

#include <ostream>

#include "app/document.h"

namespace railkit::cli {

Args Args::Parse(const std::vector<std::string>& words, const std::set<std::string>& valueOptions,
                 const std::set<std::string>& switches) {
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

DocumentKind KindOfPath(const std::string& path) {
    const app::FileType type = app::FileTypeOf(path);
    if (type == app::FileType::Track) return DocumentKind::Track;
    if (type == app::FileType::Element) return DocumentKind::Element;
    return DocumentKind::None;
}

// Loading and saving are the window's, with its messages.
bool LoadDocument(const std::string& path, Document& doc, std::ostream& err) {
    doc.Path = path;
    std::int16_t kind = app::kNoDocument;
    const app::FileOutcome outcome = app::ReadDocumentFile(path, doc.Track, doc.Element, kind);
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
    const app::FileOutcome outcome =
        app::WriteDocumentFile(static_cast<std::int16_t>(doc.Kind), path, doc.Track, doc.Element);
    if (!outcome) {
        err << outcome.Message << "\n" << outcome.Detail << "\n";
        return false;
    }
    out << "Saved " << outcome.Path << "\n";
    return true;
}

}  // namespace railkit::cli
