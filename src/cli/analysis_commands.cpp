// analyze: speed and forces along a track or element, as text, JSON or CSV, and the graph.
#include <charconv>
#include <cmath>
#include <ostream>
#include <sstream>

#include "analysis/ride_analysis.h"
#include "analysis/ride_graph.h"
#include "analysis/ride_table.h"
#include "cli/commands.h"
#include "common/ansi_text.h"
#include "common/file_io.h"
#include "preview/png_encoder.h"

namespace railkit::cli {
namespace {

using analysis::FormatFixed;
using analysis::RideAnalysis;
using analysis::RideSettings;

// A number as the user typed it ("20", "0.03", "2e-5"): the whole word, "." whatever the locale,
// finite and within [low, high]; anything else is a usage error naming the option.
double ParseNumber(const Args& args, const std::string& option, double low, double high) {
    const std::string text = *args.Option(option);
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (!text.empty() && *begin == '+') ++begin;
    double value = 0;
    const auto result = std::from_chars(begin, end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value) ||
        value < low || value > high) {
        std::ostringstream range;
        range << option << " takes a number from " << low << " to " << high << ", not \"" << text
              << "\"";
        throw UsageError{range.str()};
    }
    return value;
}

// The settings the options ask for.
RideSettings SettingsOf(const Args& args) {
    RideSettings s;
    auto number = [&](const char* option, double& into, double low, double high) {
        if (args.Option(option)) into = ParseNumber(args, option, low, high);
    };
    if (args.Option("--speed")) {
        for (const char* estimateOnly : {"--start-speed", "--friction", "--drag"}) {
            if (args.Has(estimateOnly))
                throw UsageError{std::string(estimateOnly) +
                                 " is for the speed estimate; --speed takes one speed everywhere"};
        }
        s.ConstantSpeed = ParseNumber(args, "--speed", 0, 1000);
    }
    if (args.Option("--start-speed")) s.StartSpeed = ParseNumber(args, "--start-speed", 0, 1000);
    number("--friction", s.Friction, 0, 1);
    number("--drag", s.Drag, 0, 1);
    number("--gravity", s.Gravity, 0.01, 100);
    number("--heartline", s.Heartline, -10, 10);
    number("--step", s.Step, 0.01, 10);
    number("--max-vertical", s.MaxVertical, -100, 100);
    number("--min-vertical", s.MinVertical, -100, 100);
    number("--max-lateral", s.MaxLateral, 0, 100);
    return s;
}

enum class Report { Text, Json, Csv };

std::string Fixed(double value, int decimals) {
    return std::isfinite(value) ? FormatFixed(value, decimals) : std::string("null");
}

// A JSON string of ASCII or UTF-8 text.
std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string JsonNumber(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::isfinite(value) && result.ec == std::errc() ? std::string(text, result.ptr)
                                                            : std::string("null");
}

// The JSON document, written as it goes (a long track has hundreds of thousands of points).
void WriteJson(const RideAnalysis& a, std::ostream& out) {
    const RideSettings& s = a.Settings;
    out << "{\n  \"settings\": {\n"
        << "    \"mode\": " << (a.Estimated ? "\"estimate\"" : "\"constant\"") << ",\n"
        << "    \"description\": " << JsonString(analysis::DescribeSettings(a)) << ",\n"
        << "    \"speed_ms\": " << (a.Estimated ? "null" : JsonNumber(a.StartSpeed)) << ",\n"
        << "    \"start_speed_ms\": " << (a.Estimated ? JsonNumber(a.StartSpeed) : "null") << ",\n"
        << "    \"friction\": " << JsonNumber(s.Friction) << ",\n"
        << "    \"drag_per_m\": " << JsonNumber(s.Drag) << ",\n"
        << "    \"gravity_ms2\": " << JsonNumber(s.Gravity) << ",\n"
        << "    \"heartline_m\": " << JsonNumber(s.Heartline) << ",\n"
        << "    \"step_m\": " << JsonNumber(s.Step) << ",\n"
        << "    \"max_vertical_g\": " << JsonNumber(s.MaxVertical) << ",\n"
        << "    \"min_vertical_g\": " << JsonNumber(s.MinVertical) << ",\n"
        << "    \"max_lateral_g\": " << JsonNumber(s.MaxLateral) << "\n  },\n";
    const analysis::RideSummary& m = a.Summary;
    out << "  \"summary\": {\n"
        << "    \"length_m\": " << Fixed(m.Length, 3) << ",\n"
        << "    \"max_speed_ms\": " << Fixed(m.MaxSpeed, 3) << ",\n"
        << "    \"max_speed_at_m\": " << Fixed(m.MaxSpeedAt, 3) << ",\n"
        << "    \"max_vertical_g\": " << Fixed(m.MaxVertical, 4) << ",\n"
        << "    \"min_vertical_g\": " << Fixed(m.MinVertical, 4) << ",\n"
        << "    \"max_lateral_g\": " << Fixed(m.MaxLateral, 4) << ",\n"
        << "    \"airtime_s\": " << Fixed(m.Airtime, 3) << ",\n"
        << "    \"hot_spots\": [";
    for (std::size_t i = 0; i < m.HotSpots.size(); ++i) {
        const analysis::HotSpot& h = m.HotSpots[i];
        out << (i ? ",\n      " : "\n      ") << "{\"kind\": \"" << analysis::HotSpotName(h.Kind)
            << "\", \"from_m\": " << Fixed(h.From, 3) << ", \"to_m\": " << Fixed(h.To, 3)
            << ", \"peak\": " << Fixed(h.Peak, 4) << "}";
    }
    out << (m.HotSpots.empty() ? "]\n  },\n" : "\n    ]\n  },\n");
    out << "  \"points\": [";
    std::string row;
    for (std::size_t i = 0; i < a.Points.size(); ++i) {
        row = i ? ",\n    {" : "\n    {";
        for (std::size_t f = 0; f < analysis::kPointFields.size(); ++f) {
            if (f) row += ", ";
            row += '"';
            row += analysis::kPointFields[f];
            row += "\": ";
            row += Fixed(analysis::PointField(a.Points[i], f), analysis::kPointDecimals[f]);
        }
        row += '}';
        out << row;
    }
    out << (a.Points.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

void WriteText(const RideAnalysis& a, const std::string& name, std::ostream& out) {
    const analysis::RideSummary& m = a.Summary;
    const RideSettings& s = a.Settings;
    out << "Ride analysis of " << name << "\n"
        << analysis::DescribeSettings(a) << "\n"
        << "Length:      " << FormatFixed(m.Length, 1) << " m\n"
        << "Top speed:   " << FormatFixed(m.MaxSpeed, 2) << " m/s ("
        << FormatFixed(m.MaxSpeed * 3.6, 1) << " km/h) at " << FormatFixed(m.MaxSpeedAt, 1)
        << " m\n"
        << "Vertical:    " << FormatFixed(m.MaxVertical, 2) << " g highest, "
        << FormatFixed(m.MinVertical, 2) << " g lowest\n"
        << "Lateral:     " << FormatFixed(m.MaxLateral, 2) << " g highest (either side)\n"
        << "Airtime:     " << FormatFixed(m.Airtime, 2) << " s below 0 g\n";
    if (m.StalledAt) {
        out << "Stalls at:   " << FormatFixed(*m.StalledAt, 1)
            << " m (the estimate runs out of speed there; the train would roll back)\n";
    }
    out << "Hot spots (vertical above " << FormatFixed(s.MaxVertical, 2) << " g or below "
        << FormatFixed(s.MinVertical, 2) << " g, lateral beyond " << FormatFixed(s.MaxLateral, 2)
        << " g): " << (m.HotSpots.empty() ? "none" : std::to_string(m.HotSpots.size())) << "\n";
    for (const analysis::HotSpot& h : m.HotSpots) {
        out << "  " << analysis::HotSpotWords(h.Kind) << " from " << FormatFixed(h.From, 1)
            << " m to " << FormatFixed(h.To, 1) << " m, peak " << FormatFixed(h.Peak, 2) << " g\n";
    }
}

enum class Picture { None, Png, Svg };

// Analyses input and writes its report to report (or out when empty) and its graph to graph.
int AnalyzeOne(const std::string& input, const RideSettings& settings, Report kind,
               const std::string& report, Picture picture, const std::string& graph,
               std::ostream& out, std::ostream& err) {
    Document doc;
    if (!LoadDocument(input, doc, err)) return kExitFailure;
    const RideAnalysis a = doc.Kind == DocumentKind::Track
                               ? analysis::AnalyzeTrack(doc.Track, settings)
                               : analysis::AnalyzeElement(doc.Element, settings);
    std::ostringstream file;
    std::ostream& target = report.empty() ? out : file;
    switch (kind) {
        case Report::Json:
            WriteJson(a, target);
            break;
        case Report::Csv:
            analysis::WriteRideCsv(a, target);
            break;
        case Report::Text:
            WriteText(a, common::Utf8FromPath(common::PathFromUtf8(input).filename()), target);
            break;
    }
    // With the report on the standard output, what was saved is told on the error output, so
    // that the report stays whole for a pipe.
    std::ostream& told = report.empty() ? err : out;
    if (!report.empty()) {
        const common::Status status = common::WriteFileAtomic(report, file.str());
        if (!status) {
            err << "Error Saving File!\n" << status.Message << "\n";
            return kExitFailure;
        }
        told << "Saved " << report << "\n";
    }
    if (picture != Picture::None) {
        common::Status status;
        if (picture == Picture::Png) {
            const std::vector<std::uint8_t> png = analysis::RideGraphPng(a);
            status = png.empty() ? common::Status::Failure("The picture could not be encoded.")
                                 : common::WriteFileAtomic(graph, png);
        } else {
            status = common::WriteFileAtomic(graph, analysis::RideGraphSvg(a));
        }
        if (!status) {
            err << "Error Saving File!\n" << status.Message << "\n";
            return kExitFailure;
        }
        told << "Saved " << graph << "\n";
    }
    return kExitOk;
}

int RunAnalyze(const Args& args, std::ostream& out, std::ostream& err) {
    if (args.Has("--json") && args.Has("--csv")) throw UsageError{"give --json or --csv, not both"};
    const Report kind = args.Has("--json")  ? Report::Json
                        : args.Has("--csv") ? Report::Csv
                                            : Report::Text;
    const RideSettings settings = SettingsOf(args);
    const std::optional<std::string> graph = args.Option("--graph");

    if (!args.Has("--out-dir")) {
        args.ExpectPositional(1);
        Picture picture = Picture::None;
        if (graph) {
            if (common::EndsWithNoCase(*graph, ".png")) {
                picture = Picture::Png;
            } else if (common::EndsWithNoCase(*graph, ".svg")) {
                picture = Picture::Svg;
            } else {
                throw UsageError{"the graph must end in .png or .svg"};
            }
        }
        if (picture == Picture::Png && !preview::PngSupported()) {
            err << "PNG output is not available in this build; write an .svg file instead.\n";
            return kExitFailure;
        }
        return AnalyzeOne(args.Positional[0], settings, kind, "", picture, graph.value_or(""), out,
                          err);
    }

    // Several inputs: each report into the folder under the input's name, and with --graph
    // png|svg its picture beside it.
    Picture picture = Picture::None;
    if (graph) {
        if (*graph != "png" && *graph != "svg")
            throw UsageError{
                "with --out-dir, --graph is png or svg (each graph is named after "
                "its input)"};
        picture = *graph == "png" ? Picture::Png : Picture::Svg;
    }
    if (picture == Picture::Png && !preview::PngSupported()) {
        err << "PNG output is not available in this build; write svg graphs instead.\n";
        return kExitFailure;
    }
    std::vector<Job> jobs = PlanJobs(args.Positional, args);
    const char* extension = kind == Report::Json ? ".json" : kind == Report::Csv ? ".csv" : ".txt";
    std::set<std::string> names;
    for (Job& job : jobs) {
        if (!names.insert(common::ToLowerAscii(WithExtension(job.Output, ""))).second)
            throw UsageError{"two inputs would both be written as " +
                             WithExtension(job.Output, "")};
    }
    return RunJobs(
        jobs, args,
        [&](const Job& job, std::ostream& o, std::ostream& e) {
            return AnalyzeOne(
                job.Input, settings, kind, WithExtension(job.Output, extension), picture,
                WithExtension(job.Output, picture == Picture::Png ? ".png" : ".svg"), o, e);
        },
        out, err);
}

constexpr OptionHelp kAnalyzeOptions[] = {
    {"--json",
     "the settings, the summary and every point as one JSON object (names as in the manual "
     "page; metres, m/s, g, degrees)"},
    {"--csv", "every point as a CSV table with a header row (comma-separated, \".\" decimals)"},
    {"--graph OUT.svg|OUT.png",
     "also draw speed, vertical and lateral g against distance into this picture, with the "
     "thresholds and the segment kinds; with --out-dir: --graph png|svg",
     Offer::WordsOrFiles, "png svg", "@(svg|png)"},
    {"--out-dir DIR",
     "several inputs: write each report into DIR as NAME.txt, NAME.json or NAME.csv (DIR is "
     "made when missing); one line per file, exit 1 if any failed",
     Offer::Folders},
    {"--speed V", "take every point at this one speed in m/s (0 to 1000) instead of the estimate"},
    {"--start-speed V",
     "the estimate's speed at distance 0 in m/s (0 to 1000; default: the first station's "
     "speed, else 0)"},
    {"--friction MU",
     "the estimate's rolling friction: g * MU of energy per metre (0 to 1, default 0.03)"},
    {"--drag K",
     "the estimate's air drag: K * v^2 of energy per metre (0 to 1 per metre, default 2e-5)"},
    {"--gravity G", "m/s^2 (0.01 to 100, default 9.80665)"},
    {"--heartline H",
     "metres from the rail along the rider's up to where the forces are taken (-10 to 10, "
     "default 1.1)"},
    {"--step M", "metres between points (0.01 to 10, default 0.1)"},
    {"--max-vertical G", "a hot spot where vertical g is above this (-100 to 100, default 5)"},
    {"--min-vertical G", "a hot spot where vertical g is below this (-100 to 100, default -1.5)"},
    {"--max-lateral G",
     "a hot spot where lateral g is beyond this either side (0 to 100, default 1.8)"},
};

constexpr Command kCommands[] = {
    {"analyze",
     "analyze FILE [--json | --csv] [--graph OUT.svg|OUT.png] [OPTIONS]\n"
     "analyze IN... --out-dir DIR [--json | --csv] [--graph png|svg] [OPTIONS]",
     "Speed and forces along a track or element, hot spots, graph.", RunAnalyze, kAnalyzeOptions},
};

}  // namespace

std::span<const Command> AnalysisCommands() { return kCommands; }

}  // namespace railkit::cli
