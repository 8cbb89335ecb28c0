/*
 * Exports the current document to other formats and builds the list of findings for the check
 * window. AskAndExportDocument runs the dialogs, settles the path with ExportPathFor and hands
 * over to ExportDocumentTo, which needs no dialogs and can be called alone. The extension of the
 * final path, not the chosen list entry, decides the format. BuildCheckList runs the checker that
 * fits the document kind and gives each finding a text and, where one can be found, a point in
 * space. The document is only read throughout.
 */
#include "app/document_export.h"

#include <charconv>

#include "app/version.h"
#include "common/ansi_text.h"
#include "common/used_count.h"
#include "export/exports.h"
#include "export/track_check.h"
#include "geometry/frames.h"

namespace railkit::app {
namespace {

// The result points into doc, so doc must outlive it. Without a document both pointers stay null,
// which ExportDocumentTo tests for.
exports::ExportDocument ExportSource(const Document& doc) {
    exports::ExportDocument source;
    if (doc.DocumentKind == kTrackDocument) source.Track = &doc.Track;
    if (doc.DocumentKind == kElementDocument) source.Element = &doc.Element;
    return source;
}

std::string Metres(double value) {
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    return std::string(text, r.ptr) + " m";
}

// The point at distance metres along the document's spine.
std::optional<Vector3> PointAt(const Document& doc, double distance) {
    std::optional<Vector3> found;
    auto visit = [&](const geometry::Frame& f) {
        // Takes the first frame at or past distance, with a small tolerance so that rounding
        // doesn't skip an exact match. Nothing is interpolated: with frames at 10.0 and 10.5, a
        // distance of 10.2 gives the point at 10.5. Past the last frame, found stays empty.
        if (f.Distance + 1e-6 < distance) return true;
        found = Vector3{static_cast<float>(f.Position.X), static_cast<float>(f.Position.Y),
                        static_cast<float>(f.Position.Z)};
        // Asks the visitor to stop; a further call would overwrite found with a later frame.
        return false;
    };
    const geometry::FrameOptions options{.Step = 0.5};
    if (doc.DocumentKind == kTrackDocument) geometry::VisitTrackFrames(doc.Track, options, visit);
    if (doc.DocumentKind == kElementDocument) {
        geometry::VisitElementFrames(doc.Element, options, visit);
    }
    return found;
}

std::optional<Vector3> NodePosition(const Document& doc, int node) {
    // Must come before the cast, which would turn -1 into a huge index.
    if (node < 0) return std::nullopt;
    const auto i = static_cast<std::size_t>(node);
    if (doc.DocumentKind == kTrackDocument &&
        i < common::UsedCount(doc.Track.NodeCount, doc.Track.Nodes)) {
        return doc.Track.Nodes[i].Pos;
    }
    if (doc.DocumentKind == kElementDocument && i < doc.Element.ElemNodes.size()) {
        return doc.Element.ElemNodes[i].Pos;
    }
    return std::nullopt;
}

}  // namespace

std::string ExportPathFor(const std::string& fileName, int filterIndex) {
    if (exports::ExportFormatOfPath(fileName)) return fileName;
    constexpr const char* kExtensions[] = {".csv", ".nl2elem", ".obj"};
    // The list index is 1-based, so 2 turns "ride" into "ride.nl2elem". An index outside 1 to 3
    // falls back to ".csv". An unknown extension is kept and added to: "ride.txt" with 3 becomes
    // "ride.txt.obj".
    const int index = filterIndex >= 1 && filterIndex <= 3 ? filterIndex - 1 : 0;
    return fileName + kExtensions[index];
}

ExportOutcome ExportDocumentTo(const Document& doc, const std::string& path,
                               const ExportChoices& choices) {
    const exports::ExportDocument source = ExportSource(doc);
    // The empty first member is the path, so Written() is false and the sentence is the reason.
    if (!source.Track && !source.Element) return {{}, "There is no document to export."};
    const auto format = exports::ExportFormatOfPath(path);
    if (!format) return {{}, "The file name must end in .csv, .nl2elem or .obj."};
    exports::ExportOptions options;
    options.Step = choices.Step;
    if (*format == exports::ExportFormat::Csv) options.Heartline = choices.Heartline;
    options.Description = "Exported from " + DocumentFileName(doc.DocumentPath) +
                          " by NoLimits Rail-Kit " + std::string(ProductVersion());
    const common::Status written = exports::ExportToFile(source, *format, path, options);
    if (!written) return {{}, written.Message};
    return {path, {}};
}

ExportOutcome AskAndExportDocument(Services& ask, OwnerHandle owner, const Document& doc,
                                   ExportChoices& choices) {
    if (doc.DocumentKind != kTrackDocument && doc.DocumentKind != kElementDocument) return {};
    const auto request =
        AskExportName(ask, owner, kDocumentExportTitle, kDocumentExportFilter, "csv");
    // A cancelled dialog returns an outcome with neither path nor message, so callers can tell it
    // from a failure, which carries a message.
    if (!request) return {};
    const std::string path = ExportPathFor(request->FileName, request->FilterIndex);
    ExportChoices chosen = choices;
    if (const auto format = exports::ExportFormatOfPath(path)) {
        const std::optional<ExportChoices> asked = AskExportOptions(ask, owner, *format, choices);
        if (!asked) return {};
        chosen = *asked;
        // Stored before the export runs, so the confirmed options are kept for the next time even
        // if writing fails.
        choices = chosen;
    }
    const ExportOutcome outcome = ExportDocumentTo(doc, path, chosen);
    if (!outcome.Written()) TellExportFailure(ask, owner, kDocumentExportTitle, outcome.Message);
    return outcome;
}

CheckList BuildCheckList(const Document& doc, double minRadius) {
    CheckList list;
    std::vector<exports::Finding> findings;
    const exports::CheckOptions options{.MinRadius = minRadius};
    if (doc.DocumentKind == kTrackDocument) findings = exports::CheckTrack(doc.Track, options);
    if (doc.DocumentKind == kElementDocument) {
        findings = exports::CheckElement(doc.Element, options);
    }
    std::size_t errors = 0;
    for (const exports::Finding& f : findings) {
        CheckLine line;
        line.Error = f.Level == exports::Severity::Error;
        // The bool adds 1 for an error and 0 otherwise.
        errors += line.Error;
        line.Text = std::string(exports::SeverityName(f.Level)) + ": " + common::AnsiToUtf8(f.Text);
        std::string where;
        // A negative node, segment or distance means the finding has none, and that part is left
        // out. With node 3, no segment and distance 12.5 the suffix is " [node 3, 12.50 m]".
        if (f.Node >= 0) where += "node " + std::to_string(f.Node);
        if (f.Segment >= 0)
            where +=
                (where.empty() ? "" : ", ") + std::string("segment ") + std::to_string(f.Segment);
        if (f.Distance >= 0) where += (where.empty() ? "" : ", ") + Metres(f.Distance);
        if (!where.empty()) line.Text += " [" + where + "]";
        // Tries the most exact place first: the node itself, then the point at the distance, then
        // the node whose index equals the segment's number. If all three fail, the line has no
        // place.
        line.Place = NodePosition(doc, f.Node);
        if (!line.Place && f.Distance >= 0) line.Place = PointAt(doc, f.Distance);
        if (!line.Place && f.Segment >= 0) line.Place = NodePosition(doc, f.Segment);
        list.Lines.push_back(std::move(line));
    }
    // Whatever isn't an error counts as a warning. The subtraction can't go below zero, as errors
    // grows by at most one per finding.
    const std::size_t warnings = findings.size() - errors;
    // One error and two warnings with a radius of 2 read "1 error, 2 warnings (curves tighter than
    // 2.00 m reported)".
    list.Summary = std::to_string(errors) + (errors == 1 ? " error, " : " errors, ") +
                   std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings") +
                   (minRadius > 0 ? " (curves tighter than " + Metres(minRadius) + " reported)"
                                  : " (curvature not checked)");
    return list;
}

}  // namespace railkit::app
