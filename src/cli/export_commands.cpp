// export and check.
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/commands.h"
#include "common/ansi_text.h"
#include "export/exports.h"
#include "export/track_check.h"

#ifndef RAILKIT_VERSION
#error "RAILKIT_VERSION must be defined by the build (the CMake project version)"
#endif

namespace railkit::cli {
namespace {

// A plain decimal ("0.25", "2", "-1.1") between low and high, or a usage error naming the option.
double ParseAmount(const std::string& text, const std::string& option, double low, double high) {
    double value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::fixed);
    if (ec != std::errc() || ptr != end || text.empty() || !std::isfinite(value) || value < low ||
        value > high) {
        throw UsageError{option + " takes a number from " + std::to_string(low).substr(0, 6) +
                         " to " + std::to_string(high).substr(0, 6) + ", not \"" + text + "\""};
    }
    return value;
}

int ParseWhole(const std::string& text, const std::string& option, int low, int high) {
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || text.empty() || value < low ||
        value > high) {
        throw UsageError{option + " takes a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not \"" + text + "\""};
    }
    return value;
}

std::string FileNameOf(const std::string& path) {
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

int WriteExport(const Job& job, exports::ExportFormat format, exports::ExportOptions options,
                std::ostream& out, std::ostream& err) {
    Document doc;
    if (!LoadDocument(job.Input, doc, err)) return kExitFailure;
    exports::ExportDocument document;
    if (doc.Kind == DocumentKind::Track) {
        document.Track = &doc.Track;
    } else {
        document.Element = &doc.Element;
    }
    options.Description = "Exported from " + FileNameOf(job.Input) + " by NoLimits Rail-Kit " +
                          std::string(RAILKIT_VERSION);
    const common::Status status = exports::ExportToFile(document, format, job.Output, options);
    if (!status) {
        err << "Error Saving File!\n" << status.Message << "\n";
        return kExitFailure;
    }
    out << "Saved " << job.Output << "\n";
    if (format == exports::ExportFormat::Nl2Element) {
        out << "Saved " << exports::SectionsPath(job.Output) << "\n";
    }
    return kExitOk;
}

int RunExport(const Args& args, std::ostream& out, std::ostream& err) {
    std::vector<Job> jobs = PlanJobs(args.Positional, args);
    exports::ExportFormat format;
    if (args.Has("--out-dir")) {
        const auto named = exports::ExportFormatOfName(args.Required("--format"));
        if (!named) throw UsageError{"--format is csv, nl2elem or obj"};
        format = *named;
        std::set<std::string> names;
        for (Job& job : jobs) {
            job.Output = WithExtension(job.Output, exports::ExportExtension(format));
            if (!names.insert(common::ToLowerAscii(job.Output)).second)
                throw UsageError{"two inputs would both be exported into " + job.Output};
        }
    } else {
        if (args.Has("--format")) throw UsageError{"--format is for --out-dir; -o names the file"};
        const auto byName = exports::ExportFormatOfPath(jobs[0].Output);
        if (!byName) throw UsageError{"the output must end in .csv, .nl2elem or .obj"};
        format = *byName;
    }
    exports::ExportOptions options;
    if (auto step = args.Option("--step")) {
        options.Step = ParseAmount(*step, "--step", exports::kMinStep, exports::kMaxStep);
    }
    if (auto heart = args.Option("--heartline")) {
        if (format != exports::ExportFormat::Csv)
            throw UsageError{"--heartline is for .csv exports"};
        options.Heartline =
            ParseAmount(*heart, "--heartline", -exports::kMaxHeartline, exports::kMaxHeartline);
    }
    for (const char* meshOption : {"--gauge", "--rail-radius", "--sides"}) {
        if (args.Has(meshOption) && format != exports::ExportFormat::Obj) {
            throw UsageError{std::string(meshOption) + " is for .obj exports"};
        }
    }
    if (auto gauge = args.Option("--gauge")) {
        options.Gauge = ParseAmount(*gauge, "--gauge", exports::kMinGauge, exports::kMaxGauge);
    }
    if (auto radius = args.Option("--rail-radius")) {
        options.RailRadius =
            ParseAmount(*radius, "--rail-radius", exports::kMinRailRadius, exports::kMaxRailRadius);
    }
    if (auto sides = args.Option("--sides")) {
        options.Sides = ParseWhole(*sides, "--sides", exports::kMinSides, exports::kMaxSides);
    }
    return RunJobs(
        jobs, args,
        [format, options](const Job& job, std::ostream& o, std::ostream& e) {
            return WriteExport(job, format, options, o, e);
        },
        out, err);
}

using Json = nlohmann::ordered_json;

std::string Where(const exports::Finding& f) {
    std::string where;
    auto add = [&](const std::string& part) { where += (where.empty() ? "" : ", ") + part; };
    if (f.Node >= 0) add("node " + std::to_string(f.Node));
    if (f.Segment >= 0) add("segment " + std::to_string(f.Segment));
    if (f.Distance >= 0) {
        char text[64];
        const auto r =
            std::to_chars(text, text + sizeof text, f.Distance, std::chars_format::fixed, 2);
        add(std::string(text, r.ptr) + " m");
    }
    return where.empty() ? "" : " [" + where + "]";
}

int RunCheck(const Args& args, std::ostream& out, std::ostream& err) {
    args.ExpectPositional(1);
    exports::CheckOptions options;
    if (auto radius = args.Option("--min-radius")) {
        options.MinRadius = ParseAmount(*radius, "--min-radius", 0.0, 1000.0);
    }
    Document doc;
    if (!LoadDocument(args.Positional[0], doc, err)) return kExitFailure;
    const std::vector<exports::Finding> findings =
        doc.Kind == DocumentKind::Track ? exports::CheckTrack(doc.Track, options)
                                        : exports::CheckElement(doc.Element, options);
    std::size_t errors = 0;
    for (const auto& f : findings) errors += f.Level == exports::Severity::Error;
    const std::size_t warnings = findings.size() - errors;
    if (args.Has("--json")) {
        Json list = Json::array();
        for (const auto& f : findings) {
            list.push_back({{"Severity", exports::SeverityName(f.Level)},
                            {"Kind", exports::FindingKindName(f.Kind)},
                            {"Text", common::AnsiToUtf8(f.Text)},
                            {"Node", f.Node >= 0 ? Json(f.Node) : Json(nullptr)},
                            {"Segment", f.Segment >= 0 ? Json(f.Segment) : Json(nullptr)},
                            {"Distance", f.Distance >= 0 ? Json(f.Distance) : Json(nullptr)}});
        }
        Json j{{"File", args.Positional[0]},
               {"Errors", errors},
               {"Warnings", warnings},
               {"Findings", std::move(list)}};
        out << j.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
    } else {
        for (const auto& f : findings) {
            out << exports::SeverityName(f.Level) << ": " << common::AnsiToUtf8(f.Text) << Where(f)
                << "\n";
        }
        out << errors << (errors == 1 ? " error, " : " errors, ") << warnings
            << (warnings == 1 ? " warning" : " warnings") << "\n";
    }
    return errors > 0 ? kExitFailure : kExitOk;
}

constexpr OptionHelp kExportOptions[] = {
    {"-o OUT.csv|OUT.nl2elem|OUT.obj",
     "the file written; its extension picks the format: the NoLimits 2 track-spline CSV, the "
     "NoLimits 2 element (with OUT.sections.txt beside it: segment kinds, speeds, tunnels and "
     "colours it cannot hold) or an OBJ mesh of the rails"},
    {"--out-dir DIR",
     "export each input into DIR under its own name with the format's extension (several "
     "inputs; DIR is made when missing); one line per file, exit 1 if any failed",
     Offer::Folders},
    {"--format csv|nl2elem|obj", "the format with --out-dir", Offer::Words, "csv nl2elem obj"},
    {"--step M",
     "metres between points (0.01 to 100; default 0.5; for the element the roll points, default "
     "and at most 5); every node is always a point"},
    {"--heartline H", "CSV: positions moved H metres along up (-10 to 10; default 0, the spine)"},
    {"--gauge G", "OBJ: metres between the rails' centres (0.1 to 10; default 1)"},
    {"--rail-radius R",
     "OBJ: radius of a rail tube in metres (0.001 to 1; default 0.05; the spine's is twice it)"},
    {"--sides N", "OBJ: sides of each tube (3 to 64; default 8)"},
};

constexpr OptionHelp kCheckOptions[] = {
    {"--json", "the findings as one JSON object (severity, kind, text, node, segment, metres)"},
    {"--min-radius R",
     "report curves tighter than R metres (default 2; 0 turns the curvature check off)"},
};

constexpr Command kCommands[] = {
    {"export",
     "export IN -o OUT.csv|OUT.nl2elem|OUT.obj [--step M] [--heartline H] [--gauge G] "
     "[--rail-radius R] [--sides N]\nexport IN... --out-dir DIR --format csv|nl2elem|obj "
     "[OPTIONS]",
     "Exports a track or element to NoLimits 2, Blender or CAD.", RunExport, kExportOptions},
    {"check", "check FILE [--json] [--min-radius R]",
     "Checks a track or element; exit 1 when an error is found.", RunCheck, kCheckOptions},
};

}  // namespace

std::span<const Command> ExportCommands() { return kCommands; }

}  // namespace railkit::cli
