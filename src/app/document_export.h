// File > Export... and View > Check Track...: the document's exports to other programs and the
// track check, as the windows show them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/document.h"
#include "app/option_forms.h"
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

// Writes the document's export to path (its format by the extension), with the step and the
// heartline of choices (the heartline for a CSV only), the other options their defaults, and a
// description naming the document's file and the program's version.
ExportOutcome ExportDocumentTo(const Document& doc, const std::string& path,
                               const ExportChoices& choices = {});

// "Export...": asks ask for a file name (the three formats' filter, owned by owner), then the
// format's options (the form filled from choices, which keeps what was confirmed), writes the
// export there and tells of a failure in a message box. Nothing is written when either is
// cancelled; without a document nothing happens.
ExportOutcome AskAndExportDocument(Services& ask, OwnerHandle owner, const Document& doc,
                                   ExportChoices& choices);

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

// Checks the document (track or element), reporting curves tighter than minRadius metres (0:
// none); the summary names the radius.
CheckList BuildCheckList(const Document& doc, double minRadius = 2.0);

}  // namespace railkit::app
