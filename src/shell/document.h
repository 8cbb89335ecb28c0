// The one current document of the window: both records, their sampled curves and the state of
// which file is loaded, of which kind, and whether it has unsaved changes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "element/element_record.h"
#include "geometry/element_curve.h"
#include "geometry/track_curve.h"
#include "track/track_record.h"

namespace railkit::shell {

// Values of Document::DocumentKind.
inline constexpr std::int16_t kNoDocument = 0;
inline constexpr std::int16_t kTrackDocument = 1;
inline constexpr std::int16_t kElementDocument = 2;

// The kind of file a path names, by its extension (any case).
enum class FileType { Track, Element, Unknown };

// Everything the window owns for the whole run. Only the record named by DocumentKind is
// meaningful; the other one keeps whatever it held.
struct Document {
    track::TrackRecord Track;
    element::ElementRecord Element;
    geometry::TrackCurve TrackCurve;
    geometry::ElementCurve ElementCurve;
    std::string DocumentPath;  // the file last read or saved, native path, UTF-8
    std::int16_t DocumentKind = kNoDocument;
    bool DocumentChanged = false;
    std::string NoLimitsPath;  // the installation folder with its trailing separator, or empty
};

// Track when path ends in ".nltrack", element when it ends in ".nlelem" (letters in any case),
// otherwise unknown. A shorter path is compared whole, so "x.nltrack.bak" is unknown.
FileType FileTypeOf(std::string_view path);

// The file name shown in the title: the text after the last "\" or "/", or the whole path.
std::string DocumentFileName(std::string_view path);

// The window caption for a document: "NoLimits Rail-Kit: " and the file name, with "*" after it
// when changed.
std::string DocumentTitle(std::string_view path, bool changed);

// The window caption at start, before any document.
inline constexpr const char* kDesignCaption = "NoLimits Rail-Kit";

}  // namespace railkit::shell
