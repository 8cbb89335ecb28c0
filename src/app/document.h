// The one current document: both records, their sampled curves, which file is loaded, of which
// kind and whether it has unsaved changes; reading and writing it with the program's messages.
// The window and railkit-cli share these.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "element/element_record.h"
#include "geometry/element_curve.h"
#include "geometry/track_curve.h"
#include "track/track_record.h"

namespace railkit::app {

// Values of Document::DocumentKind.
inline constexpr std::int16_t kNoDocument = 0;
inline constexpr std::int16_t kTrackDocument = 1;
inline constexpr std::int16_t kElementDocument = 2;

// The kind of file a path names, by its extension (any case).
enum class FileType { Track, Element, Unknown };

// The program's messages about document files (a title that names the program, exclamation
// icon).
inline constexpr const char* kErrorTitle = "NoLimits Rail-Kit: Error";
// What the window says when the memory a step needed was not there.
inline constexpr const char* kNotEnoughMemoryToOpen = "Not enough memory to open the file.";
inline constexpr const char* kNotEnoughMemoryToSave =
    "Not enough memory to save the file; it was not written.";
inline constexpr const char* kNotEnoughMemoryForTool =
    "Not enough memory to finish this step; the document is as it was before it.";
inline constexpr const char* kTrackLoadError = "Error Loading Track File!";
inline constexpr const char* kElementLoadError = "Error Loading Element File!";
inline constexpr const char* kUnknownFileType = "Unknown File Type!";
inline constexpr const char* kTrackSaveError = "Error Saving Track File!";
inline constexpr const char* kElementSaveError = "Error Saving Element File!";

// The Open and Save dialogs of the document.
inline constexpr const char* kOpenTitle = "Open NoLimits File...";
inline constexpr const char* kOpenFilter =
    "NoLimits Files (*.nltrack;*.nlelem)|*.nltrack;*.nlelem|NoLimits Tracks (*.nltrack)|*.nltrack|"
    "NoLimits Elements (*.nlelem)|*.nlelem|All Files (*)|*";
inline constexpr const char* kOpenDefaultExt = "nltrack";
inline constexpr const char* kTrackSaveTitle = "Save NoLimits Track File...";
inline constexpr const char* kTrackSaveFilter = "NoLimits Tracks (*.nltrack)|*.nltrack";
inline constexpr const char* kTrackExt = "nltrack";
inline constexpr const char* kElementSaveTitle = "Save NoLimits Element File...";
inline constexpr const char* kElementSaveFilter = "NoLimits Elements (*.nlelem)|*.nlelem";
inline constexpr const char* kElementExt = "nlelem";

// The unsaved-changes question.
inline constexpr const char* kUnsavedTitle = "Unsaved Changes";
inline constexpr const char* kUnsavedText =
    "There are unsaved changes to the file.\r\nSave changes?";

// Everything the program holds of the document for the whole run. Only the record named by
// DocumentKind is meaningful; the other one keeps whatever it held.
struct Document {
    track::TrackRecord Track;
    element::ElementRecord Element;
    geometry::TrackCurve TrackCurve;
    geometry::ElementCurve ElementCurve;
    std::string DocumentPath;  // the file last read or saved, native path, UTF-8
    std::int16_t DocumentKind = kNoDocument;
    bool DocumentChanged = false;
    std::string NoLimitsPath;  // the installation folder (Windows form, trailing "\"), or empty
};

// Track when path ends in ".nltrack", element when it ends in ".nlelem" (letters in any case),
// otherwise unknown. A shorter path is compared whole, so "x.nltrack.bak" is unknown.
FileType FileTypeOf(std::string_view path);

// The file type a file's first four bytes name: "NLIM" a track, "ELEM" an element (letters in
// any case, as the readers take them), otherwise unknown.
FileType FileTypeOfTag(std::span<const std::uint8_t> bytes);

// The reader a file goes to: by its extension, else by the tag of its first four bytes (unknown
// when it cannot be read).
FileType FileTypeOfFile(const std::string& path);

// The file name shown in the title: the text after the last "\" or "/", or the whole path.
std::string DocumentFileName(std::string_view path);

// The window caption for a document: "NoLimits Rail-Kit: " and the file name, with "*" after it
// when changed.
std::string DocumentTitle(std::string_view path, bool changed);

// How reading or writing a document file ended: on failure the program's message
// ("Error Loading Track File!") and the reader's or writer's detail.
struct FileOutcome {
    bool Ok = false;
    std::string Message;
    std::string Detail;
    std::string Path;  // the file read, or the name actually written
    explicit operator bool() const { return Ok; }
};

// Reads path into track or element by its file type and sets kind to what was read (0 on
// failure). A name that ends in neither ".nltrack" nor ".nlelem" is read by the tag its first
// four bytes hold. The message on failure is kTrackLoadError, kElementLoadError or
// kUnknownFileType; Detail the reader's reason (for an unknown type, why the file could not be
// read, or empty when it holds neither tag).
FileOutcome ReadDocumentFile(const std::string& path, track::TrackRecord& track,
                             element::ElementRecord& element, std::int16_t& kind);

// Decodes the bytes of a whole file (standard input, for example) by their tag, as
// ReadDocumentFile does for a file without a known extension; path is only recorded.
FileOutcome ReadDocumentBytes(std::span<const std::uint8_t> bytes, const std::string& path,
                              track::TrackRecord& track, element::ElementRecord& element,
                              std::int16_t& kind);

// Writes the record of kind (kTrackDocument: track, kElementDocument: element) to path; the
// extension rule adds ".nltrack" or ".nlelem" when missing. Path is the name written; on failure
// the message is kTrackSaveError or kElementSaveError with the writer's reason; for another kind
// it fails with no message.
FileOutcome WriteDocumentFile(std::int16_t kind, const std::string& path, track::TrackRecord& track,
                              const element::ElementRecord& element);

// Opens path into doc by its file type: DocumentChanged becomes false first; on success the
// record is read, DocumentPath = path and DocumentKind its kind (the curves are not sampled);
// on failure DocumentKind = 0 and, for an unknown type, DocumentPath is emptied (a failed reader
// keeps the previous path). The message is kTrackLoadError, kElementLoadError or
// kUnknownFileType; Detail the reader's reason (empty for an unknown type).
FileOutcome ReadDocument(const std::string& path, Document& doc);

// Writes the loaded record to path with the writer of its kind (the extension rule adds
// ".nltrack" or ".nlelem" when missing). On success DocumentPath = the name written and
// DocumentChanged = false; on failure nothing of doc changes and the message is kTrackSaveError
// or kElementSaveError with the writer's reason. Without a document it fails with no message.
FileOutcome WriteDocument(Document& doc, const std::string& path);

}  // namespace railkit::app
