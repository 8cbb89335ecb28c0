/*
 * Routes an export from request to file: ExportToFile rejects a document holding non-finite
 * numbers, picks the writer for the format and streams its text into an atomic file write, then
 * adds the sections text for an element export. The writers call back into the helpers here, which
 * look at Track first and Element second to choose the geometry to walk or measure. A document
 * with neither set yields no frames and a length of 0. Stored values are checked once before
 * writing, while the frames computed from them are checked one by one as the writers receive them.
 */
#include "export/exports.h"

#include <algorithm>
#include <cmath>

#include "common/ansi_text.h"
#include "common/file_io.h"
#include "common/used_count.h"
#include "export/export_frames.h"

namespace railkit::exports {
namespace {

bool Finite(const Vector3& v) {
    return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}

}  // namespace

std::optional<ExportFormat> ExportFormatOfPath(const std::string& path) {
    if (common::EndsWithNoCase(path, ".csv")) return ExportFormat::Csv;
    if (common::EndsWithNoCase(path, ".nl2elem")) return ExportFormat::Nl2Element;
    if (common::EndsWithNoCase(path, ".obj")) return ExportFormat::Obj;
    return std::nullopt;
}

// The match is exact, unlike the one by file extension: "CSV" gives nothing here, while a path
// ending in ".CSV" is accepted.
std::optional<ExportFormat> ExportFormatOfName(const std::string& name) {
    if (name == "csv") return ExportFormat::Csv;
    if (name == "nl2elem") return ExportFormat::Nl2Element;
    if (name == "obj") return ExportFormat::Obj;
    return std::nullopt;
}

const char* ExportExtension(ExportFormat format) {
    switch (format) {
        case ExportFormat::Csv:
            return ".csv";
        case ExportFormat::Nl2Element:
            return ".nl2elem";
        case ExportFormat::Obj:
            return ".obj";
    }
    // Reached only by a value outside the enumerators, since each of the three returns above.
    return "";
}

std::optional<std::string> NonFiniteValue(const ExportDocument& document) {
    if (document.Track) {
        const track::TrackRecord& t = *document.Track;
        const std::size_t count = common::UsedCount(t.NodeCount, t.Nodes);
        for (std::size_t i = 0; i < count; ++i) {
            const track::TrackNode& n = t.Nodes[i];
            if (!Finite(n.Pos) || !Finite(n.CtrlIn) || !Finite(n.CtrlOut) ||
                !std::isfinite(n.Roll)) {
                return "Node " + std::to_string(i) + " holds a number that is not finite.";
            }
        }
    } else if (document.Element) {
        const element::ElementRecord& e = *document.Element;
        // ElemNodeCount is the index of the last node, so a count of 3 means 4 nodes. Widening to
        // 64 bits before adding 1 keeps the largest 32-bit count from overflowing. A count below 1
        // describes no curve, and then not even node 0 is checked.
        const std::size_t count =
            e.ElemNodeCount < 1 ? 0
                                : common::UsedCount(std::int64_t{e.ElemNodeCount} + 1, e.ElemNodes);
        for (std::size_t i = 0; i < count; ++i) {
            const element::ElementNode& n = e.ElemNodes[i];
            if (!Finite(n.Pos) || !Finite(n.CtrlIn) || !Finite(n.CtrlOut) ||
                !std::isfinite(n.Roll)) {
                return "Node " + std::to_string(i) + " holds a number that is not finite.";
            }
        }
    }
    return std::nullopt;
}

bool VisitDocumentFrames(const ExportDocument& document, double step,
                         const geometry::FrameVisitor& visit) {
    const geometry::FrameOptions options{.Step = step};
    if (document.Track) return geometry::VisitTrackFrames(*document.Track, options, visit);
    if (document.Element) return geometry::VisitElementFrames(*document.Element, options, visit);
    return true;
}

double DocumentLength(const ExportDocument& document) {
    if (document.Track) return geometry::TrackSpineLength(*document.Track);
    if (document.Element) return geometry::ElementSpineLength(*document.Element);
    return 0;
}

// Needed besides NonFiniteValue because finite but huge coordinates can still overflow while the
// curve is evaluated.
bool FrameIsFinite(const geometry::Frame& f) {
    for (double v : {f.Position.X, f.Position.Y, f.Position.Z, f.Front.X, f.Front.Y, f.Front.Z,
                     f.Left.X, f.Left.Y, f.Left.Z, f.Up.X, f.Up.Y, f.Up.Z, f.Distance}) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

common::Status NonFiniteFrameFailure() {
    return common::Status::Failure(
        "The curve runs into numbers that are not finite (coordinates too large).");
}

common::Status WriteFailure() {
    return common::Status::Failure("The export could not be written.");
}

double StepOf(const ExportOptions& options, double fallback) {
    // A missing step takes the fallback. NaN has to be caught before the clamp, which would pass
    // it through. Finite steps are held to the range, so 0.001 becomes 0.01 and 500 becomes 100.
    const double step = options.Step.value_or(fallback);
    if (!std::isfinite(step)) return fallback;
    return std::clamp(step, kMinStep, kMaxStep);
}

std::string SectionsPath(const std::string& path) {
    std::string stem = path;
    // 8 is the length of ".nl2elem": "loop.nl2elem" gives "loop.sections.txt", while a path with
    // another ending keeps it, as in "loop.xml.sections.txt".
    if (common::EndsWithNoCase(stem, ".nl2elem")) stem.resize(stem.size() - 8);
    return stem + ".sections.txt";
}

common::Status ExportToFile(const ExportDocument& document, ExportFormat format,
                            const std::string& path, const ExportOptions& options) {
    if (path.empty()) return common::Status::Failure("No file name was given.");
    if (const auto bad = NonFiniteValue(document)) {
        return common::Status::Failure("The document cannot be exported: " + *bad);
    }
    auto write = [&](const ByteSink& sink) {
        switch (format) {
            case ExportFormat::Csv:
                return WriteSplineCsv(document, options, sink);
            case ExportFormat::Nl2Element:
                return WriteNl2Element(document, options, sink);
            case ExportFormat::Obj:
                return WriteObjMesh(document, options, sink);
        }
        return common::Status::Failure("Unknown export format.");
    };
    // The inner lambda adapts the writers' text pieces to the pointer and size the file writer
    // takes. A false from bytes travels back through the writer's TextSink and comes out as a
    // failed Status.
    common::Status status =
        common::WriteFileAtomicStreamed(path, [&](const common::ByteSink& bytes) {
            return write([&bytes](std::string_view piece) {
                return bytes(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size());
            });
        });
    // The sections file is written only once the element itself has succeeded, and the result of
    // that second write then becomes the result of the export.
    if (!status || format != ExportFormat::Nl2Element) return status;
    // Only the file name goes into the text, not the folder.
    const std::string name = common::Utf8FromPath(common::PathFromUtf8(path).filename());
    return common::WriteFileAtomic(SectionsPath(path),
                                   SectionsText(document, name, options.Description));
}

}  // namespace railkit::exports
