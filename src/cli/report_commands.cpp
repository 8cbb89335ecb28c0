// overview and preview.
#include <locale>
#include <ostream>

#include "cli/commands.h"
#include "common/ansi_text.h"
#include "common/file_io.h"
#include "common/number_format.h"
#include "geometry/element_curve.h"
#include "geometry/track_curve.h"
#include "preview/element_preview.h"
#include "preview/png_encoder.h"
#include "preview/preview_sheet.h"
#include "preview/track_preview.h"
#include "tools/overview/overview.h"

namespace railkit::cli {
namespace {

// The grouping and decimal characters of the C++ user locale ("," and "." under C/POSIX).
common::NumberSeparators UserSeparators() {
    try {
        return common::SeparatorsOfLocale(std::locale(""));
    } catch (const std::exception&) {
        // An unknown locale name in the environment: keep the C locale's characters.
        return {};
    }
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

int RunOverview(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    const Args args = Args::Parse(words, {}, {"--crlf"});
    args.ExpectPositional(1);
    Document doc;
    if (!LoadDocument(args.Positional[0], doc, err)) return kExitFailure;
    if (doc.Kind != DocumentKind::Track) {
        err << "The overview report is only made for track files.\n";
        return kExitFailure;
    }
    const std::string report =
        tools::BuildOverview(doc.Track, doc.Path, common::FileSize(doc.Path),
                             geometry::SampleTrackCurve(doc.Track), UserSeparators());
    const std::string text = common::AnsiToUtf8(report);
    out << (args.Has("--crlf") ? text : WithLineFeeds(text));
    return kExitOk;
}

enum class ImageKind { Png, Svg };

int RunPreview(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    const Args args = Args::Parse(words, {"-o"});
    args.ExpectPositional(1);
    const std::string target = args.Required("-o");
    ImageKind kind;
    if (common::EndsWithNoCase(target, ".png")) {
        kind = ImageKind::Png;
    } else if (common::EndsWithNoCase(target, ".svg")) {
        kind = ImageKind::Svg;
    } else {
        throw UsageError{"the output must end in .png or .svg"};
    }
    if (kind == ImageKind::Png && !preview::PngSupported()) {
        err << "PNG output is not available in this build; write an .svg file instead.\n";
        return kExitFailure;
    }
    Document doc;
    if (!LoadDocument(args.Positional[0], doc, err)) return kExitFailure;

    // Plan view on the left, side view on the right, as the window shows them.
    auto draw = [&doc](preview::DrawingSurface& plan, preview::DrawingSurface& side) {
        if (doc.Kind == DocumentKind::Track) {
            preview::DrawTrackPreview(doc.Track, geometry::SampleTrackCurve(doc.Track), plan, side);
        } else {
            preview::DrawElementPreview(doc.Element, geometry::SampleElementCurve(doc.Element),
                                        plan, side);
        }
    };
    common::Status status;
    if (kind == ImageKind::Png) {
        preview::RasterSurface plan, side;
        draw(plan, side);
        const std::vector<std::uint8_t> png = preview::EncodePng(preview::RasterSheet(plan, side));
        status = png.empty() ? common::Status::Failure("The picture could not be encoded.")
                             : common::WriteFileAtomic(target, png);
    } else {
        preview::SvgSurface plan, side;
        draw(plan, side);
        status = common::WriteFileAtomic(target, preview::SvgSheet(plan, side));
    }
    if (!status) {
        err << "Error Saving File!\n" << status.Message << "\n";
        return kExitFailure;
    }
    out << "Saved " << target << "\n";
    return kExitOk;
}

constexpr Command kCommands[] = {
    {"overview", "overview FILE [--crlf]          the overview report (LF line ends unless --crlf)",
     RunOverview},
    {"preview", "preview IN -o OUT.svg|OUT.png   plan and side views side by side", RunPreview},
};

}  // namespace

std::span<const Command> ReportCommands() { return kCommands; }

}  // namespace railkit::cli
