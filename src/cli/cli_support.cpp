#include "cli/cli_support.h"

#include <ostream>

#include "common/ansi_text.h"
#include "element/element_io.h"
#include "track/track_io.h"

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
    if (common::EndsWithNoCase(path, ".nltrack")) return DocumentKind::Track;
    if (common::EndsWithNoCase(path, ".nlelem")) return DocumentKind::Element;
    return DocumentKind::None;
}

bool LoadDocument(const std::string& path, Document& doc, std::ostream& err) {
    common::Status detail;
    doc.Path = path;
    switch (KindOfPath(path)) {
        case DocumentKind::Track:
            if (track::ReadTrackFile(path, doc.Track, &detail)) {
                doc.Kind = DocumentKind::Track;
                return true;
            }
            err << "Error Loading Track File!\n" << detail.Describe() << "\n";
            return false;
        case DocumentKind::Element:
            if (element::ReadElementFile(path, doc.Element, &detail)) {
                doc.Kind = DocumentKind::Element;
                return true;
            }
            err << "Error Loading Element File!\n" << detail.Describe() << "\n";
            return false;
        case DocumentKind::None:
            break;
    }
    err << "Unknown File Type!\n" << path << "\n";
    return false;
}

bool SaveDocument(Document& doc, const std::string& path, std::ostream& out, std::ostream& err) {
    common::Status result;
    std::string saved;
    if (doc.Kind == DocumentKind::Track) {
        result = track::WriteTrackFile(path, doc.Track);
        saved = track::TrackSavePath(path);
    } else if (doc.Kind == DocumentKind::Element) {
        result = element::WriteElementFile(path, doc.Element);
        saved = element::ElementSavePath(path);
    } else {
        err << "No document is loaded.\n";
        return false;
    }
    if (!result) {
        err << "Error Saving File!\n" << result.Message << "\n";
        return false;
    }
    out << "Saved " << saved << "\n";
    return true;
}

}  // namespace railkit::cli
