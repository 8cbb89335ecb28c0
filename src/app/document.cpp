#include "app/document.h"

#include "common/ansi_text.h"
#include "element/element_io.h"
#include "track/track_io.h"

namespace railkit::app {

FileType FileTypeOf(std::string_view path) {
    if (common::EndsWithNoCase(path, ".nltrack")) return FileType::Track;
    if (common::EndsWithNoCase(path, ".nlelem")) return FileType::Element;
    return FileType::Unknown;
}

std::string DocumentFileName(std::string_view path) {
    const auto cut = path.find_last_of("\\/");
    if (cut == std::string_view::npos) return std::string(path);
    return std::string(path.substr(cut + 1));
}

std::string DocumentTitle(std::string_view path, bool changed) {
    std::string title = "NoLimits Rail-Kit: " + DocumentFileName(path);
    if (changed) title += "*";
    return title;
}

FileOutcome ReadDocument(const std::string& path, Document& doc) {
    doc.DocumentChanged = false;
    FileOutcome outcome;
    outcome.Path = path;
    track::LoadError error;
    switch (FileTypeOf(path)) {
        case FileType::Track:
            outcome.Ok = track::ReadTrackFile(path, doc.Track, &error);
            if (outcome.Ok) {
                doc.DocumentPath = path;
                doc.DocumentKind = kTrackDocument;
                return outcome;
            }
            outcome.Message = kTrackLoadError;
            break;
        case FileType::Element:
            outcome.Ok = element::ReadElementFile(path, doc.Element, &error);
            if (outcome.Ok) {
                doc.DocumentPath = path;
                doc.DocumentKind = kElementDocument;
                return outcome;
            }
            outcome.Message = kElementLoadError;
            break;
        case FileType::Unknown:
            doc.DocumentPath.clear();
            doc.DocumentKind = kNoDocument;
            outcome.Message = kUnknownFileType;
            return outcome;
    }
    doc.DocumentKind = kNoDocument;
    outcome.Detail = error.Describe();
    return outcome;
}

FileOutcome WriteDocument(Document& doc, const std::string& path) {
    FileOutcome outcome;
    track::SaveResult result;
    if (doc.DocumentKind == kTrackDocument) {
        result = track::WriteTrackFile(path, doc.Track);
        outcome.Message = kTrackSaveError;
    } else if (doc.DocumentKind == kElementDocument) {
        result = element::WriteElementFile(path, doc.Element);
        outcome.Message = kElementSaveError;
    } else {
        return outcome;
    }
    if (!result) {
        outcome.Detail = result.Status.Error;
        outcome.Path = path;
        return outcome;
    }
    outcome.Ok = true;
    outcome.Message.clear();
    outcome.Path = result.Path.empty() ? path : result.Path;
    doc.DocumentPath = outcome.Path;
    doc.DocumentChanged = false;
    return outcome;
}

}  // namespace railkit::app
