// The NoLimits 2 track-spline CSV.
#include <cmath>

#include "export/export_frames.h"

namespace railkit::exports {
namespace {

constexpr double kCsvStep = 0.5;
constexpr int kCsvDecimals = 6;

void PutVector(TextSink& out, const geometry::Vec3d& v) {
    out.Put('\t')
        .Fixed(v.X, kCsvDecimals)
        .Put('\t')
        .Fixed(v.Y, kCsvDecimals)
        .Put('\t')
        .Fixed(v.Z, kCsvDecimals);
}

}  // namespace

common::Status WriteSplineCsv(const ExportDocument& document, const ExportOptions& options,
                              const ByteSink& sink) {
    TextSink out(sink);
    out.Put(
        "\"No.\"\t\"PosX\"\t\"PosY\"\t\"PosZ\"\t\"FrontX\"\t\"FrontY\"\t\"FrontZ\"\t"
        "\"LeftX\"\t\"LeftY\"\t\"LeftZ\"\t\"UpX\"\t\"UpY\"\t\"UpZ\"\n");
    const double heart = std::isfinite(options.Heartline) ? options.Heartline : 0.0;
    std::int64_t number = 0;
    bool finite = true;
    VisitDocumentFrames(document, StepOf(options, kCsvStep), [&](const geometry::Frame& f) {
        if (!FrameIsFinite(f)) {
            finite = false;
            return false;
        }
        const geometry::Vec3d p{f.Position.X + heart * f.Up.X, f.Position.Y + heart * f.Up.Y,
                                f.Position.Z + heart * f.Up.Z};
        out.Integer(++number);
        PutVector(out, p);
        PutVector(out, f.Front);
        PutVector(out, f.Left);
        PutVector(out, f.Up);
        out.Put('\n');
        return !out.Failed();
    });
    if (!finite) return NonFiniteFrameFailure();
    return out.Finish() ? common::Status::Success() : WriteFailure();
}

}  // namespace railkit::exports
