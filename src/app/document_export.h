// File > Export... and View > Check Track...: the document's exports to other programs and the
// track check, as the windows show them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/document.h"
#include "app/services.h"
#include "common/vector3.h"

namespace railkit::app {

inline constexpr const char* kDocumentExportTitle = "Export";
// The formats of File > Export..., in the order of the dialog's type list.
inline constexpr const char* kDocumentExportFilter =
    "NoLimits 2 Track Spline (*.csv)|*.csv|NoLimits 2 Element (*.nl2elem)|*.nl2elem|"
    "OBJ Mesh (*.obj)|*.obj";
inline constexpr const char* kCheckTitle = "Check Track";

// What an export did: the file written (empty when none) or the sentence of its failure.
struct ExportOutcome {
    std::string Path;
    std::string Message;
    bool Written() const { return !Path.empty(); }
};

// The path an export writes for the name the user confirmed and the type list entry chosen
// (1-based): the name as it stands when it ends in ".csv", ".nl2elem" or ".obj" (any case),
// else with the chosen entry's extension added.
std::string ExportPathFor(const std::string& fileName, int filterIndex);

// Writes the document's export to path (its format by the extension), with the default options
// and a description naming the document's file and the program's version.
ExportOutcome ExportDocumentTo(const Document& doc, const std::string& path);

// "Export...": asks ask for a file name (the three formats' filter, owned by owner), writes the
// export there and tells of a failure in a message box. Without a document nothing happens.
ExportOutcome AskAndExportDocument(Services& ask, OwnerHandle owner, const Document& doc);

// One line of the check window.
struct CheckLine {
    std::string Text;  // "error: ..." or "warning: ..." with where it is
    bool Error = false;
    std::optional<Vector3> Place;  // the point it is about, metres, when it has one
};

// The check window's contents: a summary ("2 errors, 1 warning") and one line per finding.
struct CheckList {
    std::string Summary;
    std::vector<CheckLine> Lines;
};

// Checks the document (track or element) with the default smallest radius of 2 m.
CheckList BuildCheckList(const Document& doc);

}  // namespace railkit::app
