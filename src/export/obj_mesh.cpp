// The OBJ mesh of the track: two rail tubes and a spine tube swept along the frames.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "common/used_count.h"
#include "export/export_frames.h"

namespace railkit::exports {
namespace {

constexpr double kObjStep = 0.5;
constexpr int kDecimals = 6;
// The spine hangs below the rails by this much of the gauge.
constexpr double kSpineDrop = 0.35;

using geometry::Frame;
using geometry::Vec3d;

Vec3d Plus(Vec3d a, Vec3d b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
Vec3d Scale(double s, Vec3d a) { return {s * a.X, s * a.Y, s * a.Z}; }

struct Tube {
    const char* Name;
    double Side;  // metres along left
    double Down;  // metres below the rail level
    double Radius;
};

// Writes one tube: a ring of vertices and normals per frame, quads between rings, and either the
// join back to the first ring (circuit) or a cap at each end.
class TubeWriter {
  public:
    TubeWriter(TextSink& out, const Tube& tube, int sides, bool closed, std::int64_t& vertices,
               std::int64_t& normals)
        : out_(out),
          tube_(tube),
          sides_(sides),
          closed_(closed),
          vertices_(vertices),
          normals_(normals) {
        for (int k = 0; k < sides; ++k) {
            const double a = 2.0 * std::numbers::pi * k / sides;
            cos_.push_back(std::cos(a));
            sin_.push_back(std::sin(a));
        }
        out_.Put("g ").Put(tube.Name).Put('\n');
    }

    void Add(const Frame& f) {
        if (pending_) Emit(*pending_, false);
        pending_ = f;
    }

    void Finish() {
        if (!pending_) return;
        if (closed_ && rings_ > 1) {
            // The circuit's last frame is its first: join the last ring to the first one.
            Quads(last_, first_);
        } else {
            Emit(*pending_, true);
        }
    }

  private:
    Vec3d Centre(const Frame& f) const {
        return Plus(f.Position, Plus(Scale(tube_.Side, f.Left), Scale(-tube_.Down, f.Up)));
    }

    void Point(const char* kind, Vec3d v) {
        out_.Put(kind).Put(' ').Fixed(v.X, kDecimals).Put(' ').Fixed(v.Y, kDecimals).Put(' ');
        out_.Fixed(v.Z, kDecimals).Put('\n');
    }

    void Emit(const Frame& f, bool last) {
        const Vec3d c = Centre(f);
        const std::int64_t ring = vertices_ + 1, ringNormals = normals_ + 1;
        for (int k = 0; k < sides_; ++k) {
            const auto i = static_cast<std::size_t>(k);
            const Vec3d radial = Plus(Scale(cos_[i], f.Left), Scale(sin_[i], f.Up));
            Point("v", Plus(c, Scale(tube_.Radius, radial)));
            Point("vn", radial);
        }
        vertices_ += sides_;
        normals_ += sides_;
        if (rings_ == 0) {
            first_ = {ring, ringNormals};
            if (!closed_) Cap(f, c, first_, false);
        } else {
            Quads(last_, {ring, ringNormals});
        }
        last_ = {ring, ringNormals};
        ++rings_;
        if (last && !closed_ && rings_ > 1) Cap(f, c, last_, true);
    }

    struct Ring {
        std::int64_t Vertex = 0, Normal = 0;
    };

    void Corner(const Ring& r, int k) {
        out_.Put(' ').Integer(r.Vertex + k).Put("//").Integer(r.Normal + k);
    }

    // Quads from ring a to ring b, wound counter-clockwise seen from outside the tube.
    void Quads(const Ring& a, const Ring& b) {
        for (int k = 0; k < sides_; ++k) {
            const int next = (k + 1) % sides_;
            out_.Put('f');
            Corner(a, k);
            Corner(a, next);
            Corner(b, next);
            Corner(b, k);
            out_.Put('\n');
        }
    }

    // A fan closing the tube at ring r, facing backwards at the start and forwards at the end.
    void Cap(const Frame& f, Vec3d centre, const Ring& r, bool atEnd) {
        Point("v", centre);
        Point("vn", atEnd ? f.Front : Scale(-1.0, f.Front));
        const std::int64_t v = ++vertices_, n = ++normals_;
        for (int k = 0; k < sides_; ++k) {
            const int next = (k + 1) % sides_;
            const int p = atEnd ? k : next, q = atEnd ? next : k;
            out_.Put("f ").Integer(v).Put("//").Integer(n);
            out_.Put(' ').Integer(r.Vertex + p).Put("//").Integer(n);
            out_.Put(' ').Integer(r.Vertex + q).Put("//").Integer(n).Put('\n');
        }
    }

    TextSink& out_;
    Tube tube_;
    int sides_;
    bool closed_;
    std::int64_t& vertices_;
    std::int64_t& normals_;
    std::vector<double> cos_, sin_;
    std::optional<Frame> pending_;
    Ring first_, last_;
    std::int64_t rings_ = 0;
};

}  // namespace

common::Status WriteObjMesh(const ExportDocument& document, const ExportOptions& options,
                            const ByteSink& sink) {
    const double gauge =
        std::clamp(std::isfinite(options.Gauge) ? options.Gauge : 1.0, kMinGauge, kMaxGauge);
    const double radius = std::clamp(std::isfinite(options.RailRadius) ? options.RailRadius : 0.05,
                                     kMinRailRadius, kMaxRailRadius);
    const int sides = std::clamp(options.Sides, kMinSides, kMaxSides);
    const bool closed = document.Track && document.Track->CompleteCircuit &&
                        common::UsedCount(document.Track->NodeCount, document.Track->Nodes) >= 2;
    const double step = StepOf(options, kObjStep);

    TextSink out(sink);
    out.Put("# track mesh in metres, Y up: two rails and a spine\n");
    const Tube tubes[] = {{"left_rail", gauge / 2, 0.0, radius},
                          {"right_rail", -gauge / 2, 0.0, radius},
                          {"spine", 0.0, kSpineDrop * gauge, 2 * radius}};
    std::int64_t vertices = 0, normals = 0;
    for (const Tube& tube : tubes) {
        TubeWriter writer(out, tube, sides, closed, vertices, normals);
        bool finite = true;
        VisitDocumentFrames(document, step, [&](const Frame& f) {
            if (!FrameIsFinite(f)) {
                finite = false;
                return false;
            }
            writer.Add(f);
            return !out.Failed();
        });
        if (!finite) return NonFiniteFrameFailure();
        writer.Finish();
    }
    return out.Finish() ? common::Status::Success() : WriteFailure();
}

}  // namespace railkit::exports
