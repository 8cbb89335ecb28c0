// Exports of a track or element to files other programs read: the NoLimits 2 track-spline CSV,
// the NoLimits 2 element (.nl2elem, with a text file of what it cannot hold) and an OBJ mesh.
#pragma once

#include <optional>
#include <string>

#include "common/status.h"
#include "element/element_record.h"
#include "export/text_sink.h"
#include "track/track_record.h"

namespace railkit::exports {

enum class ExportFormat { Csv, Nl2Element, Obj };

// The format a file name asks for by its extension (".csv", ".nl2elem", ".obj", any case).
std::optional<ExportFormat> ExportFormatOfPath(const std::string& path);

// The format named on the command line ("csv", "nl2elem", "obj").
std::optional<ExportFormat> ExportFormatOfName(const std::string& name);

// The file extension of a format, with its dot.
const char* ExportExtension(ExportFormat format);

// The document being exported: exactly one of the two is set.
struct ExportDocument {
    const track::TrackRecord* Track = nullptr;
    const element::ElementRecord* Element = nullptr;
};

struct ExportOptions {
    // Metres between points of the CSV and the mesh (default 0.5), and between roll points of
    // the element (default and at most 5). Every node is always included.
    std::optional<double> Step;
    double Heartline = 0;      // CSV: positions moved this far along up (metres)
    double Gauge = 1.0;        // mesh: distance between the two rails' centres (metres)
    double RailRadius = 0.05;  // mesh: radius of a rail tube (metres); the spine's is twice it
    int Sides = 8;             // mesh: sides of each tube, 3 to 64
    // Element: the description, naming the source file and the program's version.
    std::string Description;
};

// Limits the command line and the windows hold options to (metres).
inline constexpr double kMinStep = 0.01, kMaxStep = 100.0;
inline constexpr double kMaxHeartline = 10.0;
inline constexpr double kMinGauge = 0.1, kMaxGauge = 10.0;
inline constexpr double kMinRailRadius = 0.001, kMaxRailRadius = 1.0;
inline constexpr int kMinSides = 3, kMaxSides = 64;

// The first value of the document that is not a finite number, as a sentence naming the node,
// or nothing when every number the exports read is finite.
std::optional<std::string> NonFiniteValue(const ExportDocument& document);

// The NoLimits 2 track-spline CSV: a header row, then one tab-separated row per frame (number
// from 1, position, front, left, up), lines ending in LF. Fails when a number is not finite.
common::Status WriteSplineCsv(const ExportDocument& document, const ExportOptions& options,
                              const ByteSink& sink);

// The NoLimits 2 element XML: every node a strict vertex, the handles between them as plain
// vertices (each piece a cubic Bezier), then the roll points.
common::Status WriteNl2Element(const ExportDocument& document, const ExportOptions& options,
                               const ByteSink& sink);

// The text beside an element export: each segment's kind, distance range and speed, tunnels and
// colours, which the element format cannot hold. elementName is the .nl2elem file's name.
std::string SectionsText(const ExportDocument& document, const std::string& elementName,
                         const std::string& description);

// An OBJ mesh: two rail tubes and a spine tube below them swept along the frames, with
// normals, one group each; closed along a circuit, capped at the ends of an open track.
common::Status WriteObjMesh(const ExportDocument& document, const ExportOptions& options,
                            const ByteSink& sink);

// Writes the export of document into path, atomically, streaming. For an element export also
// writes <name>.sections.txt beside it (name: path without ".nl2elem"). On failure no file is
// left half-written and the result says why.
common::Status ExportToFile(const ExportDocument& document, ExportFormat format,
                            const std::string& path, const ExportOptions& options);

// The name of the sections file beside the element export at path.
std::string SectionsPath(const std::string& path);

}  // namespace railkit::exports
