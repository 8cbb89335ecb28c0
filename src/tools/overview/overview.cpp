#include "tools/overview/overview.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "common/ansi_text.h"
#include "common/used_count.h"
#include "tools/overview/track_length.h"

namespace railkit::tools {
namespace {

constexpr const char* kEol = "\r\n";
constexpr const char* kCountPattern = "###,###,##0";

// Kind codes 0 .. 256 have a counter; other codes count only in the totals.
class KindTable {
  public:
    void Add(std::int32_t code) {
        if (code >= 0 && code < static_cast<std::int32_t>(counts_.size())) {
            ++counts_[static_cast<std::size_t>(code)];
        }
    }
    std::int64_t operator[](std::int32_t code) const {
        return counts_[static_cast<std::size_t>(code)];
    }

  private:
    std::array<std::int64_t, 257> counts_{};
};

// Smallest and largest of a run of values. With no value at all the report shows 999 and -999.
struct Range {
    float Min = std::numeric_limits<float>::infinity();
    float Max = -std::numeric_limits<float>::infinity();

    void Add(float v) {
        Min = v < Min ? v : Min;
        Max = v > Max ? v : Max;
    }
    // Every value of a run. Eight running minima and maxima side by side let the compiler take
    // eight values at once; the result is the same, as a value that is not a number is passed
    // over in every lane.
    void AddAll(const float* values, std::size_t count) {
        constexpr std::size_t kLanes = 8;
        float low[kLanes], high[kLanes];
        for (std::size_t k = 0; k < kLanes; ++k) {
            low[k] = Min;
            high[k] = Max;
        }
        std::size_t i = 0;
        for (; i + kLanes <= count; i += kLanes) {
            for (std::size_t k = 0; k < kLanes; ++k) {
                const float v = values[i + k];
                low[k] = v < low[k] ? v : low[k];
                high[k] = v > high[k] ? v : high[k];
            }
        }
        for (std::size_t k = 0; k < kLanes; ++k) {
            Min = low[k] < Min ? low[k] : Min;
            Max = high[k] > Max ? high[k] : Max;
        }
        for (; i < count; ++i) Add(values[i]);
    }
    float Lowest() const { return Min <= Max ? Min : 999.0f; }
    float Highest() const { return Min <= Max ? Max : -999.0f; }
    float Extent() const { return Min <= Max ? Max - Min : -1998.0f; }
};

class Report {
  public:
    explicit Report(const common::NumberSeparators& separators) : separators_(separators) {}

    void Line(const std::string& text = {}) {
        text_ += text;
        text_ += kEol;
    }
    std::string Count(std::int64_t n) const {
        return common::FormatNumber(static_cast<double>(n), kCountPattern, separators_);
    }
    std::string Number(double v, const char* pattern) const {
        return common::FormatNumber(v, pattern, separators_);
    }
    std::string Short(double v) const { return common::FormatShortTwoDecimals(v, separators_); }
    std::string Take() { return std::move(text_); }

  private:
    const common::NumberSeparators& separators_;
    std::string text_;
};

void FileFacts(Report& r, const track::TrackRecord& t, std::string_view path,
               std::optional<std::uint64_t> fileSize) {
    r.Line("File Name...: " + OverviewFileName(path));
    if (fileSize) {
        r.Line("File Size...: " + r.Count(static_cast<std::int64_t>(*fileSize)) + " bytes.");
    } else {
        r.Line("File Size...: unknown (file not found).");
    }
    const auto& v = t.FileVersion;
    r.Line("File Version: " + std::to_string(v[0]) + "." + std::to_string(v[1]) + "." +
           std::to_string(v[3]) + "." + std::to_string(v[2]));
    r.Line();
}

void TrackFacts(Report& r, const track::TrackRecord& t, const geometry::TrackCurve& curve) {
    r.Line("Track Type..........: " + TrackTypeName(t.TrackType));
    r.Line("Track Length........: " + r.Number(TrackLength(t), "###,###,##0.00") + " meters.");
    r.Line("Complete Circut.....: " + YesNo(t.CompleteCircuit));
    r.Line("Number of Trains....: " + std::to_string(t.TrainCount));
    r.Line("Cars per Train......: " + std::to_string(t.CarsPerTrain));

    Range x, y, z;
    const std::size_t points =
        std::min(curve.CurvePoints.size(),
                 static_cast<std::size_t>(std::max<std::int64_t>(curve.CurvePointLast, -1) + 1));
    for (std::size_t i = 0; i < points; ++i) {
        x.Add(curve.CurvePoints[i].X);
        y.Add(curve.CurvePoints[i].Y);
        z.Add(curve.CurvePoints[i].Z);
    }
    constexpr const char* kMetres = "###,##0.00";
    r.Line("Lowest Track Height.: " + r.Number(y.Lowest(), kMetres) + " meters.");
    r.Line("Highest Track Height: " + r.Number(y.Highest(), kMetres) + " meters.");
    r.Line("Area Track Requires.: " + r.Number(x.Extent(), kMetres) + " x " +
           r.Number(z.Extent(), kMetres) + " x " + r.Number(y.Extent(), kMetres) +
           " cubic meters.");
    r.Line();
}

void SegmentFacts(Report& r, const track::TrackRecord& t) {
    KindTable kinds;
    std::int64_t tunnelled = 0;
    std::int64_t runs = 0;
    bool previousTunnelled = false;
    for (std::size_t i = 0; i < common::UsedCount(t.SegmentCount, t.Segments); ++i) {
        const track::TrackSegment& s = t.Segments[i];
        kinds.Add(s.SegType);
        if (s.Tunnel) {
            ++tunnelled;
            if (!previousTunnelled) ++runs;
        }
        previousTunnelled = s.Tunnel;
    }
    r.Line("Total Segments...: " + r.Count(t.SegmentCount));
    r.Line("   Normal...: " + r.Count(kinds[0]));
    r.Line("   Station..: " + r.Count(kinds[1]));
    r.Line("   Lift.....: " + r.Count(kinds[2]));
    r.Line("   Transport: " + r.Count(kinds[3]));
    r.Line("   Brake....: " + r.Count(kinds[4]));
    r.Line("Tunneled Segments: " + r.Count(tunnelled));
    r.Line("Actual Tunnels...: " + r.Count(runs));
    r.Line();

    r.Line("Total Free Nodes.......: " + r.Count(t.FreeNodeCount));
    r.Line("Total Fundamental Nodes: " + r.Count(t.FundNodeCount));
    r.Line();
}

void SupportFacts(Report& r, const track::TrackRecord& t) {
    KindTable beams;
    for (std::size_t i = 0; i < common::UsedCount(t.BeamCount, t.Beams); ++i) beams.Add(t.Beams[i].BeamType);
    r.Line("Total Support Beams: " + r.Count(t.BeamCount));
    r.Line("   Small...: " + r.Count(beams[2]));
    r.Line("   Medium..: " + r.Count(beams[0]));
    r.Line("   Large...: " + r.Count(beams[1]));
    r.Line("   X Large.: " + r.Count(beams[5]));
    r.Line("   XX Large: " + r.Count(beams[6]));
    r.Line("   'L' Beam: " + r.Count(beams[3]));
    r.Line("   'H' Beam: " + r.Count(beams[4]));
    r.Line("   Wood 4x4: " + r.Count(beams[7]));
    r.Line("   Wood 2x2: " + r.Count(beams[9]));
    r.Line("   Wood 1x4: " + r.Count(beams[8]));
    r.Line();

    r.Line("Total Wood Catwalks: " + r.Count(t.CatwalkCount));
    r.Line();

    KindTable supports;
    std::int64_t total = 0;
    for (std::size_t i = 0; i < common::UsedCount(t.PrefabNodeCount, t.PrefabNodes); ++i) {
        const track::PrefabNode& node = t.PrefabNodes[i];
        total += node.SupportCount;
        for (std::size_t k = 0; k < common::UsedCount(node.SupportCount, node.Supports); ++k) {
            supports.Add(node.Supports[k].SupportType);
        }
    }
    r.Line("Total Pre-Fabricated Supports: " + r.Count(total));
    r.Line("   Track Nodes...: " + r.Count(supports[0]));
    r.Line("   Single........: " + r.Count(supports[2]));
    r.Line("   Complex.......: " + r.Count(supports[3]));
    r.Line("   Inverted......: " + r.Count(supports[4]));
    r.Line("   90 Degree Bank: " + r.Count(supports[5]));
    r.Line("   Small Inverted: " + r.Count(supports[6]));
    r.Line("   'A' Shape.....: " + r.Count(supports[7]));
    r.Line();
}

void SceneryFacts(Report& r, const track::TrackRecord& t) {
    KindTable trees;
    for (std::size_t i = 0; i < common::UsedCount(t.TreeCount, t.Trees); ++i) trees.Add(t.Trees[i].TreeType);
    r.Line("Total Trees: " + r.Count(t.TreeCount));
    r.Line("   Type A: " + r.Count(trees[1]));
    r.Line("   Type B: " + r.Count(trees[2]));
    r.Line("   Type C: " + r.Count(trees[3]));
    r.Line();

    r.Line("Total Objects: " + r.Count(t.ObjectCount));
    for (std::size_t k = 0; k < common::UsedCount(t.ObjectCount, t.Objects); ++k) {
        r.Line("   Object " + r.Number(static_cast<double>(k + 1), "000") + ": " +
               t.Objects[k].FileName);
    }
    r.Line();
}

void TerrainFacts(Report& r, const track::TrackRecord& t) {
    r.Line("Has Terrain...........: " + YesNo(t.HasTerrain));
    if (t.HasTerrain) {
        r.Line("Terrain Grid Size.....: " + std::to_string(t.TerrainCols) + " x " +
               std::to_string(t.TerrainRows));
        Range heights;
        if (t.TerrainCols > 0 && t.TerrainRows > 0) {
            const std::size_t cells =
                std::min(t.TerrainHeights.size(), static_cast<std::size_t>(t.TerrainCols) *
                                                      static_cast<std::size_t>(t.TerrainRows));
            heights.AddAll(t.TerrainHeights.data(), cells);
        }
        r.Line("Lowest Terrain Height.: " + r.Short(heights.Lowest()) + " meters.");
        r.Line("Highest Terrain Height: " + r.Short(heights.Highest()) + " meters.");
    }
    r.Line();
}

}  // namespace

std::string TrackTypeName(std::int32_t code) {
    static constexpr std::array<const char*, 13> kNames{
        "Steel Looping",
        "Corkscrew",
        "Inverted (2 Seat)",
        "Twisted Steel",
        "Inverted (4 Seat)",
        "Hyper Coaster (2 Seat)",
        "Floorless Twisted Steel",
        "Stand-Up Twisted Steel",
        "Hyper Coaster (4 Seat)",
        "Wooden Coaster (Trailored 2 Seat)",
        "Wooden Coaster (Classic 4 Seat)",
        "Wooden Coaster (Classic 6 Seat)",
        "Wooden Coaster (Trailored 4 Seat)",
    };
    if (code < 0 || code >= static_cast<std::int32_t>(kNames.size())) return "";
    return kNames[static_cast<std::size_t>(code)];
}

std::string YesNo(bool flag) { return flag ? "Yes" : "No"; }

std::string OverviewFileName(std::string_view documentPath) {
    const std::size_t slash = documentPath.find_last_of("\\/");
    std::string_view name =
        slash == std::string_view::npos ? documentPath : documentPath.substr(slash + 1);
    // Every ".nltrack" goes, in one pass from the left.
    constexpr std::string_view kExtension = ".nltrack";
    std::string result;
    std::size_t i = 0;
    while (i < name.size()) {
        if (name.size() - i >= kExtension.size() &&
            common::EqualsNoCase(name.substr(i, kExtension.size()), kExtension)) {
            i += kExtension.size();
        } else {
            result += name[i++];
        }
    }
    return result;
}

std::string BuildOverview(const track::TrackRecord& track, std::string_view documentPath,
                          std::optional<std::uint64_t> fileSize, const geometry::TrackCurve& curve,
                          const common::NumberSeparators& separators) {
    Report r(separators);
    FileFacts(r, track, documentPath, fileSize);
    TrackFacts(r, track, curve);
    SegmentFacts(r, track);
    SupportFacts(r, track);
    SceneryFacts(r, track);
    TerrainFacts(r, track);
    r.Line("Prefered Environment: " +
           (track.PreferredEnv.empty() ? std::string("-none-") : track.PreferredEnv));
    r.Line();
    r.Line("Author's Comments: " + r.Count(static_cast<std::int64_t>(track.AuthorComment.size())) +
           " character(s) long.");
    r.Line(track.AuthorComment);
    return r.Take();
}

}  // namespace railkit::tools
