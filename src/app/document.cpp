#include "app/document.h"

#include <fstream>
#include <new>

#include "common/ansi_text.h"
#include "common/file_io.h"
#include "element/element_io.h"
#include "track/track_io.h"

namespace railkit::app {

FileType FileTypeOf(std::string_view path) {
    if (common::EndsWithNoCase(path, ".nltrack")) return FileType::Track;
    if (common::EndsWithNoCase(path, ".nlelem")) return FileType::Element;
    return FileType::Unknown;
}

FileType FileTypeOfTag(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4) return FileType::Unknown;
    const std::string tag = common::ToUpperAscii(std::string(bytes.begin(), bytes.begin() + 4));
    if (tag == "NLIM") return FileType::Track;
    if (tag == "ELEM") return FileType::Element;
    return FileType::Unknown;
}

FileType FileTypeOfFile(const std::string& path) {
    const FileType byName = FileTypeOf(path);
    if (byName != FileType::Unknown || path.empty()) return byName;
    std::ifstream in(common::PathFromUtf8(path), std::ios::binary);
    char tag[4] = {};
    in.read(tag, sizeof tag);
    return FileTypeOfTag(
        {reinterpret_cast<const std::uint8_t*>(tag), static_cast<std::size_t>(in.gcount())});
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

FileOutcome ReadDocumentFile(const std::string& path, track::TrackRecord& track,
                             element::ElementRecord& element, std::int16_t& kind) {
    FileOutcome outcome;
    outcome.Path = path;
    kind = kNoDocument;
    common::Status error;
    switch (FileTypeOf(path)) {
        case FileType::Track:
            outcome.Ok = track::ReadTrackFile(path, track, &error);
            if (outcome.Ok) kind = kTrackDocument;
            outcome.Message = kTrackLoadError;
            break;
        case FileType::Element:
            outcome.Ok = element::ReadElementFile(path, element, &error);
            if (outcome.Ok) kind = kElementDocument;
            outcome.Message = kElementLoadError;
            break;
        case FileType::Unknown: {
            common::FileBytes bytes;
            std::string readError;
            if (!path.empty() && !common::PathExists(path)) {
                outcome.Message = kUnknownFileType;
                outcome.Detail = "The file \"" + path + "\" does not exist.";
                return outcome;
            }
            if (!bytes.Load(path, &readError)) {
                outcome.Message = kUnknownFileType;
                outcome.Detail = readError;
                return outcome;
            }
            return ReadDocumentBytes(bytes.Span(), path, track, element, kind);
        }
    }
    if (outcome.Ok) {
        outcome.Message.clear();
    } else {
        outcome.Detail = error.Describe();
    }
    return outcome;
}

FileOutcome ReadDocumentBytes(std::span<const std::uint8_t> bytes, const std::string& path,
                              track::TrackRecord& track, element::ElementRecord& element,
                              std::int16_t& kind) {
    FileOutcome outcome;
    outcome.Path = path;
    kind = kNoDocument;
    common::Status error;
    switch (FileTypeOfTag(bytes)) {
        case FileType::Track:
            outcome.Ok = track::DecodeTrack(bytes, track, &error);
            if (outcome.Ok) kind = kTrackDocument;
            outcome.Message = kTrackLoadError;
            break;
        case FileType::Element:
            outcome.Ok = element::DecodeElement(bytes, element, &error);
            if (outcome.Ok) kind = kElementDocument;
            outcome.Message = kElementLoadError;
            break;
        case FileType::Unknown:
            outcome.Message = kUnknownFileType;
            return outcome;
    }
    if (outcome.Ok) {
        outcome.Message.clear();
    } else {
        outcome.Detail = error.Describe();
    }
    return outcome;
}

FileOutcome ReadDocument(const std::string& path, Document& doc) {
    doc.DocumentChanged = false;
    const FileOutcome outcome = ReadDocumentFile(path, doc.Track, doc.Element, doc.DocumentKind);
    // A failed reader keeps the previous path; a name of no known type leaves none.
    if (outcome || outcome.Message == kUnknownFileType) {
        doc.DocumentPath = outcome ? path : std::string();
    }
    return outcome;
}

FileOutcome WriteDocumentFile(std::int16_t kind, const std::string& path, track::TrackRecord& track,
                              const element::ElementRecord& element) {
    FileOutcome outcome;
    outcome.Path = path;
    common::Status result;
    if (kind == kTrackDocument) {
        result = track::WriteTrackFile(path, track);
        outcome.Message = kTrackSaveError;
    } else if (kind == kElementDocument) {
        result = element::WriteElementFile(path, element);
        outcome.Message = kElementSaveError;
    } else {
        return outcome;
    }
    if (!result) {
        outcome.Detail = result.Message;
        return outcome;
    }
    outcome.Ok = true;
    outcome.Message.clear();
    // The writers add the extension when it is missing.
    outcome.Path =
        kind == kTrackDocument ? track::TrackSavePath(path) : element::ElementSavePath(path);
    return outcome;
}

FileOutcome WriteDocument(Document& doc, const std::string& path) {
    FileOutcome outcome;
    try {
        outcome = WriteDocumentFile(doc.DocumentKind, path, doc.Track, doc.Element);
    } catch (const std::bad_alloc&) {
        // The bytes are made before anything is written, so the old file is untouched.
        outcome = FileOutcome{};
        outcome.Message = kNotEnoughMemoryToSave;
        return outcome;
    }
    if (outcome) {
        doc.DocumentPath = outcome.Path;
        doc.DocumentChanged = false;
    }
    return outcome;
}

}  // namespace railkit::app
