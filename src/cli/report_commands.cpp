// overview and preview.
#include <locale>
#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/commands.h"
#include "common/ansi_text.h"
#include "common/file_io.h"
#include "common/number_format.h"
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif
#include "geometry/element_curve.h"
#include "geometry/track_curve.h"
#include "preview/element_preview.h"
#include "preview/png_encoder.h"
#include "preview/preview_sheet.h"
#include "preview/track_preview.h"
#include "preview/viewport.h"
#include "tools/overview/overview.h"

namespace railkit::cli {
namespace {

#ifdef _WIN32
// One separator of the user's regional settings, or fallback when there is none or it has no
// Windows-1252 form (the report is Windows-1252 text).
std::string LocaleSeparator(LCTYPE what, const std::string& fallback) {
    wchar_t wide[16] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, what, wide, 16);
    if (length <= 1) return fallback;
    char utf8[64] = {};
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, wide, length - 1, utf8, sizeof utf8 - 1, nullptr, nullptr);
    if (size <= 0) return fallback;
    return ExactAnsi(std::string_view(utf8, static_cast<std::size_t>(size))).value_or(fallback);
}
#endif

// The grouping and decimal characters of the user: the regional settings on Windows, the C++
// user locale elsewhere ("," and "." under C/POSIX).
common::NumberSeparators UserSeparators() {
    common::NumberSeparators separators;
#ifdef _WIN32
    separators.Grouping = LocaleSeparator(LOCALE_STHOUSAND, separators.Grouping);
    separators.Decimal = LocaleSeparator(LOCALE_SDECIMAL, separators.Decimal);
    return separators;
#else
    try {
        return common::SeparatorsOfLocale(std::locale(""));
    } catch (const std::exception&) {
        // An unknown locale name in the environment: keep the C locale's characters.
        return separators;
    }
#endif
}

// Keys in the order written; figures stored as 32-bit floats print as their shortest digits.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                  std::int64_t, std::uint64_t, float>;

Json FiguresJson(const tools::OverviewFigures& f, const std::string& fileName) {
    const auto& v = f.FileVersion;
    Json j;
    j["FileName"] = fileName;
    j["FileSize"] = f.FileSize ? Json(*f.FileSize) : Json(nullptr);
    j["FileVersion"] = std::to_string(v[0]) + "." + std::to_string(v[1]) + "." +
                       std::to_string(v[3]) + "." + std::to_string(v[2]);
    j["TrackType"] = Json{{"Code", f.TrackType}, {"Name", common::AnsiToUtf8(f.TrackTypeName)}};
    j["TrackLength"] = f.TrackLength;
    j["CompleteCircuit"] = f.CompleteCircuit;
    j["Trains"] = f.TrainCount;
    j["CarsPerTrain"] = f.CarsPerTrain;
    j["TrackHeight"] = Json{{"Lowest", f.LowestTrack}, {"Highest", f.HighestTrack}};
    j["Area"] = Json{{"X", f.AreaX}, {"Z", f.AreaZ}, {"Y", f.AreaY}};
    const auto& sk = f.SegmentKinds;
    j["Segments"] = Json{{"Total", f.Segments}, {"Normal", sk[0]},    {"Station", sk[1]},
                         {"Lift", sk[2]},       {"Transport", sk[3]}, {"Brake", sk[4]}};
    j["Tunnels"] = Json{{"TunneledSegments", f.TunneledSegments}, {"Tunnels", f.Tunnels}};
    j["FreeNodes"] = f.FreeNodes;
    j["FundamentalNodes"] = f.FundamentalNodes;
    static constexpr const char* kBeams[10] = {"Small", "Medium", "Large",   "XLarge",  "XXLarge",
                                               "LBeam", "HBeam",  "Wood4x4", "Wood2x2", "Wood1x4"};
    Json beams{{"Total", f.Beams}};
    for (std::size_t k = 0; k < 10; ++k) beams[kBeams[k]] = f.BeamKinds[k];
    j["SupportBeams"] = std::move(beams);
    j["Catwalks"] = f.Catwalks;
    static constexpr const char* kPrefab[7] = {
        "TrackNodes", "Single", "Complex", "Inverted", "Bank90Degrees", "SmallInverted", "AShape"};
    Json prefab{{"Total", f.PrefabSupports}};
    for (std::size_t k = 0; k < 7; ++k) prefab[kPrefab[k]] = f.PrefabKinds[k];
    j["PrefabSupports"] = std::move(prefab);
    j["Trees"] = Json{{"Total", f.Trees},
                      {"TypeA", f.TreeKinds[0]},
                      {"TypeB", f.TreeKinds[1]},
                      {"TypeC", f.TreeKinds[2]}};
    Json files = Json::array();
    for (const std::string& name : f.Objects) files.push_back(common::AnsiToUtf8(name));
    j["Objects"] = Json{{"Total", f.ObjectCount}, {"Files", std::move(files)}};
    Json terrain{{"HasTerrain", f.HasTerrain}};
    if (f.HasTerrain) {
        terrain["Cols"] = f.TerrainCols;
        terrain["Rows"] = f.TerrainRows;
        terrain["Lowest"] = f.LowestTerrain;
        terrain["Highest"] = f.HighestTerrain;
    }
    j["Terrain"] = std::move(terrain);
    j["PreferredEnvironment"] =
        f.PreferredEnv.empty() ? Json(nullptr) : Json(common::AnsiToUtf8(f.PreferredEnv));
    j["Comment"] = common::AnsiToUtf8(f.AuthorComment);
    return j;
}

std::string WithLineFeeds(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

int RunOverview(const Args& args, std::ostream& out, std::ostream& err) {
    args.ExpectPositional(1);
    if (args.Has("--crlf") && args.Has("--json")) throw UsageError{"--crlf is for the text report"};
    Document doc;
    if (!LoadDocument(args.Positional[0], doc, err)) return kExitFailure;
    if (doc.Kind != DocumentKind::Track) {
        err << "The overview report is only made for track files.\n";
        return kExitFailure;
    }
    // The path is the user's UTF-8; the report is Windows-1252 text.
    const std::optional<std::string> ansiPath = ExactAnsi(doc.Path);
    const std::string reportPath = ansiPath.value_or(common::Utf8ToAnsi(doc.Path));
    const std::optional<std::uint64_t> size = doc.Size;
    const geometry::TrackCurve curve = geometry::SampleTrackCurve(doc.Track);
    if (args.Has("--json")) {
        const tools::OverviewFigures figures =
            tools::ComputeOverviewFigures(doc.Track, reportPath, size, curve);
        out << FiguresJson(figures, tools::OverviewFileName(doc.Path))
                   .dump(2, ' ', false, Json::error_handler_t::replace)
            << "\n";
        return kExitOk;
    }
    std::string text = common::AnsiToUtf8(
        tools::BuildOverview(doc.Track, reportPath, size, curve, UserSeparators()));
    if (!ansiPath) {
        // A name that Windows-1252 cannot hold is shown as the user wrote it all the same.
        text.replace(0, text.find("\r\n"), "File Name...: " + tools::OverviewFileName(doc.Path));
    }
    out << (args.Has("--crlf") ? text : WithLineFeeds(text));
    return kExitOk;
}

enum class ImageKind { Png, Svg };

// Draws the document at input into target as kind.
int WritePreview(const std::string& input, const std::string& target, ImageKind kind,
                 std::ostream& out, std::ostream& err) {
    Document doc;
    if (!LoadDocument(input, doc, err)) return kExitFailure;

    // Plan view on the left, side view on the right, as the window shows them.
    const bool track = doc.Kind == DocumentKind::Track;
    const geometry::TrackCurve trackCurve =
        track ? geometry::SampleTrackCurve(doc.Track) : geometry::TrackCurve{};
    const geometry::ElementCurve elementCurve =
        track ? geometry::ElementCurve{} : geometry::SampleElementCurve(doc.Element);
    auto draw = [&](preview::ViewSide view, preview::DrawingSurface& surface) {
        if (track) {
            preview::DrawTrackView(doc.Track, trackCurve, view, preview::TrackPreviewViewport(),
                                   surface);
        } else {
            preview::DrawElementView(doc.Element, elementCurve, view,
                                     preview::ElementPreviewViewport(elementCurve), surface);
        }
    };
    std::string picture;
    if (kind == ImageKind::Png) {
        preview::RasterSurface plan, side;
        draw(preview::ViewSide::Plan, plan);
        draw(preview::ViewSide::Side, side);
        const std::vector<std::uint8_t> png = preview::EncodePng(preview::RasterSheet(plan, side));
        picture.assign(png.begin(), png.end());
    } else {
        // Both views, drawn one after the other into sink.
        auto drawing = [&](const common::ByteSink& sink) {
            return preview::WriteSvgSheet(
                {preview::kPreviewSize, preview::kPreviewSize,
                 [&](preview::SvgSurface& s) { draw(preview::ViewSide::Plan, s); }},
                {preview::kPreviewSize, preview::kPreviewSize,
                 [&](preview::SvgSurface& s) { draw(preview::ViewSide::Side, s); }},
                sink);
        };
        if (target != kStandardStream) {
            // Written as it is drawn, view by view: the picture is never whole in memory.
            const common::Status status =
                common::WriteFileAtomicStreamed(target, [&](const common::ByteSink& sink) {
                    return drawing(sink)
                               ? common::Status::Success()
                               : common::Status::Failure("The drawing could not be written.");
                });
            if (!status) {
                err << "Error Saving File!\n" << status.Message << "\n";
                return kExitFailure;
            }
            out << "Saved " << target << "\n";
            return kExitOk;
        }
        // Standard output takes the pieces as they are drawn, as a file does.
        return StreamToStandardOutput(drawing, "A picture", out, err) ? kExitOk : kExitFailure;
    }
    if (target == kStandardStream) {
        if (picture.empty()) {
            err << "The picture could not be encoded.\n";
            return kExitFailure;
        }
        return WriteToStandardOutput(picture, "A picture", out, err) ? kExitOk : kExitFailure;
    }
    const common::Status status = picture.empty()
                                      ? common::Status::Failure("The picture could not be encoded.")
                                      : common::WriteFileAtomic(target, picture);
    if (!status) {
        err << "Error Saving File!\n" << status.Message << "\n";
        return kExitFailure;
    }
    out << "Saved " << target << "\n";
    return kExitOk;
}

int RunPreview(const Args& args, std::ostream& out, std::ostream& err) {
    std::vector<Job> jobs = PlanJobs(args.Positional, args);
    ImageKind kind;
    if (args.Has("--out-dir")) {
        const std::string format = args.Required("--format");
        if (format != "png" && format != "svg") throw UsageError{"--format is png or svg"};
        kind = format == "png" ? ImageKind::Png : ImageKind::Svg;
        std::set<std::string> names;
        for (Job& job : jobs) {
            job.Output = WithExtension(job.Output, kind == ImageKind::Png ? ".png" : ".svg");
            if (!names.insert(common::ToLowerAscii(job.Output)).second)
                throw UsageError{"two inputs would both be drawn into " + job.Output};
        }
    } else if (jobs[0].Output == kStandardStream) {
        // Standard output has no name to tell the kind by.
        const std::string format = args.Option("--format").value_or("");
        if (format != "png" && format != "svg")
            throw UsageError{"-o - (standard output) needs --format png or svg"};
        kind = format == "png" ? ImageKind::Png : ImageKind::Svg;
    } else {
        if (args.Has("--format"))
            throw UsageError{"--format is for --out-dir and -o -; -o names the file"};
        const std::string& target = jobs[0].Output;
        if (common::EndsWithNoCase(target, ".png")) {
            kind = ImageKind::Png;
        } else if (common::EndsWithNoCase(target, ".svg")) {
            kind = ImageKind::Svg;
        } else {
            throw UsageError{"the output must end in .png or .svg"};
        }
    }
    if (kind == ImageKind::Png && !preview::PngSupported()) {
        err << "PNG output is not available in this build; write an .svg file instead.\n";
        return kExitFailure;
    }
    return RunJobs(
        jobs, args,
        [kind](const Job& job, std::ostream& o, std::ostream& e) {
            return WritePreview(job.Input, job.Output, kind, o, e);
        },
        out, err);
}

constexpr OptionHelp kOverviewOptions[] = {
    {"--crlf", "end the report's lines with CR LF, as the window holds them (default: LF)"},
    {"--json",
     "the report's figures as one JSON object instead: lengths and heights in metres, "
     "counts per kind, texts in UTF-8, numbers as numbers"},
};

constexpr OptionHelp kPreviewOptions[] = {
    {"-o OUT.svg|OUT.png",
     "the picture written: the plan view (left) and the side view (right), "
     "220 x 220 pixels each, as the window shows them",
     Offer::Files, "@(svg|png)"},
    {"--out-dir DIR",
     "draw each input into DIR under its own name, .png or .svg in place of .nltrack or "
     ".nlelem (several inputs; DIR is made when missing); one line per file, exit 1 if any "
     "failed",
     Offer::Folders},
    {"--format png|svg",
     "the kind of picture written with --out-dir, or with -o - to standard output", Offer::Words,
     "png svg"},
};

constexpr Command kCommands[] = {
    {"overview", "overview FILE [--crlf | --json]",
     "Prints the overview report of a track (the Overview page).", RunOverview, kOverviewOptions},
    {"preview",
     "preview IN -o OUT.svg|OUT.png\npreview IN -o - --format png|svg\n"
     "preview IN... --out-dir DIR --format png|svg",
     "Draws a track's or element's plan and side views side by side.", RunPreview, kPreviewOptions},
};

}  // namespace

std::span<const Command> ReportCommands() { return kCommands; }

}  // namespace railkit::cli
