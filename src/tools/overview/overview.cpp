#include "tools/overview/overview.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "common/ansi_text.h"
#include "common/used_count.h"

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
    // A line of several pieces, appended one by one without a joined copy (one line per object
    // of a large track).
    void Line(std::initializer_list<std::string_view> pieces) {
        for (std::string_view piece : pieces) text_ += piece;
        text_ += kEol;
    }
    void Reserve(std::size_t bytes) { text_.reserve(bytes); }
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

void FileFacts(Report& r, const OverviewFigures& f) {
    r.Line("File Name...: " + f.FileName);
    if (f.FileSize) {
        r.Line("File Size...: " + r.Count(static_cast<std::int64_t>(*f.FileSize)) + " bytes.");
    } else {
        r.Line("File Size...: unknown (file not found).");
    }
    const auto& v = f.FileVersion;
    r.Line("File Version: " + std::to_string(v[0]) + "." + std::to_string(v[1]) + "." +
           std::to_string(v[3]) + "." + std::to_string(v[2]));
    r.Line();
}

void TrackFacts(Report& r, const OverviewFigures& f) {
    r.Line("Track Type..........: " + f.TrackTypeName);
    r.Line("Track Length........: " + r.Number(f.TrackLength, "###,###,##0.00") + " meters.");
    r.Line("Complete Circut.....: " + YesNo(f.CompleteCircuit));
    r.Line("Number of Trains....: " + std::to_string(f.TrainCount));
    r.Line("Cars per Train......: " + std::to_string(f.CarsPerTrain));
    constexpr const char* kMetres = "###,##0.00";
    r.Line("Lowest Track Height.: " + r.Number(f.LowestTrack, kMetres) + " meters.");
    r.Line("Highest Track Height: " + r.Number(f.HighestTrack, kMetres) + " meters.");
    r.Line("Area Track Requires.: " + r.Number(f.AreaX, kMetres) + " x " +
           r.Number(f.AreaZ, kMetres) + " x " + r.Number(f.AreaY, kMetres) + " cubic meters.");
    r.Line();
}

void SegmentFacts(Report& r, const OverviewFigures& f) {
    r.Line("Total Segments...: " + r.Count(f.Segments));
    r.Line("   Normal...: " + r.Count(f.SegmentKinds[0]));
    r.Line("   Station..: " + r.Count(f.SegmentKinds[1]));
    r.Line("   Lift.....: " + r.Count(f.SegmentKinds[2]));
    r.Line("   Transport: " + r.Count(f.SegmentKinds[3]));
    r.Line("   Brake....: " + r.Count(f.SegmentKinds[4]));
    r.Line("Tunneled Segments: " + r.Count(f.TunneledSegments));
    r.Line("Actual Tunnels...: " + r.Count(f.Tunnels));
    r.Line();

    r.Line("Total Free Nodes.......: " + r.Count(f.FreeNodes));
    r.Line("Total Fundamental Nodes: " + r.Count(f.FundamentalNodes));
    r.Line();
}

void SupportFacts(Report& r, const OverviewFigures& f) {
    static constexpr const char* kBeamLabels[10] = {
        "   Small...: ", "   Medium..: ", "   Large...: ", "   X Large.: ", "   XX Large: ",
        "   'L' Beam: ", "   'H' Beam: ", "   Wood 4x4: ", "   Wood 2x2: ", "   Wood 1x4: "};
    r.Line("Total Support Beams: " + r.Count(f.Beams));
    for (std::size_t k = 0; k < f.BeamKinds.size(); ++k)
        r.Line(kBeamLabels[k] + r.Count(f.BeamKinds[k]));
    r.Line();

    r.Line("Total Wood Catwalks: " + r.Count(f.Catwalks));
    r.Line();

    static constexpr const char* kPrefabLabels[7] = {
        "   Track Nodes...: ", "   Single........: ", "   Complex.......: ", "   Inverted......: ",
        "   90 Degree Bank: ", "   Small Inverted: ", "   'A' Shape.....: "};
    r.Line("Total Pre-Fabricated Supports: " + r.Count(f.PrefabSupports));
    for (std::size_t k = 0; k < f.PrefabKinds.size(); ++k) {
        r.Line(kPrefabLabels[k] + r.Count(f.PrefabKinds[k]));
    }
    r.Line();
}

void SceneryFacts(Report& r, const OverviewFigures& f) {
    r.Line("Total Trees: " + r.Count(f.Trees));
    r.Line("   Type A: " + r.Count(f.TreeKinds[0]));
    r.Line("   Type B: " + r.Count(f.TreeKinds[1]));
    r.Line("   Type C: " + r.Count(f.TreeKinds[2]));
    r.Line();

    r.Line("Total Objects: " + r.Count(f.ObjectCount));
    for (std::size_t k = 0; k < f.Objects.size(); ++k) {
        r.Line({"   Object ", r.Number(static_cast<double>(k + 1), "000"), ": ", f.Objects[k]});
    }
    r.Line();
}

void TerrainFacts(Report& r, const OverviewFigures& f) {
    r.Line("Has Terrain...........: " + YesNo(f.HasTerrain));
    if (f.HasTerrain) {
        r.Line("Terrain Grid Size.....: " + std::to_string(f.TerrainCols) + " x " +
               std::to_string(f.TerrainRows));
        r.Line("Lowest Terrain Height.: " + r.Short(f.LowestTerrain) + " meters.");
        r.Line("Highest Terrain Height: " + r.Short(f.HighestTerrain) + " meters.");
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

OverviewFigures ComputeOverviewFigures(const track::TrackRecord& t, std::string_view documentPath,
                                       std::optional<std::uint64_t> fileSize,
                                       const geometry::TrackCurve& curve) {
    OverviewFigures f;
    f.FileName = OverviewFileName(documentPath);
    f.FileSize = fileSize;
    f.FileVersion = t.FileVersion;

    f.TrackType = t.TrackType;
    f.TrackTypeName = TrackTypeName(t.TrackType);
    f.TrackLength = curve.Length;
    f.CompleteCircuit = t.CompleteCircuit;
    f.TrainCount = t.TrainCount;
    f.CarsPerTrain = t.CarsPerTrain;
    Range x, y, z;
    const std::size_t points =
        std::min(curve.CurvePoints.size(),
                 static_cast<std::size_t>(std::max<std::int64_t>(curve.CurvePointLast, -1) + 1));
    for (std::size_t i = 0; i < points; ++i) {
        x.Add(curve.CurvePoints[i].X);
        y.Add(curve.CurvePoints[i].Y);
        z.Add(curve.CurvePoints[i].Z);
    }
    f.LowestTrack = y.Lowest();
    f.HighestTrack = y.Highest();
    f.AreaX = x.Extent();
    f.AreaZ = z.Extent();
    f.AreaY = y.Extent();

    KindTable kinds;
    bool previousTunnelled = false;
    for (std::size_t i = 0; i < common::UsedCount(t.SegmentCount, t.Segments); ++i) {
        const track::TrackSegment& s = t.Segments[i];
        kinds.Add(s.SegType);
        if (s.Tunnel) {
            ++f.TunneledSegments;
            if (!previousTunnelled) ++f.Tunnels;
        }
        previousTunnelled = s.Tunnel;
    }
    f.Segments = t.SegmentCount;
    for (std::int32_t k = 0; k < 5; ++k) f.SegmentKinds[static_cast<std::size_t>(k)] = kinds[k];
    f.FreeNodes = t.FreeNodeCount;
    f.FundamentalNodes = t.FundNodeCount;

    KindTable beams;
    for (std::size_t i = 0; i < common::UsedCount(t.BeamCount, t.Beams); ++i)
        beams.Add(t.Beams[i].BeamType);
    f.Beams = t.BeamCount;
    // The report's order of the beam kinds by their codes.
    static constexpr std::int32_t kBeamCodes[10] = {2, 0, 1, 5, 6, 3, 4, 7, 9, 8};
    for (std::size_t k = 0; k < 10; ++k) f.BeamKinds[k] = beams[kBeamCodes[k]];
    f.Catwalks = t.CatwalkCount;

    KindTable supports;
    for (std::size_t i = 0; i < common::UsedCount(t.PrefabNodeCount, t.PrefabNodes); ++i) {
        const track::PrefabNode& node = t.PrefabNodes[i];
        f.PrefabSupports += node.SupportCount;
        for (std::size_t k = 0; k < common::UsedCount(node.SupportCount, node.Supports); ++k) {
            supports.Add(node.Supports[k].SupportType);
        }
    }
    static constexpr std::int32_t kPrefabCodes[7] = {0, 2, 3, 4, 5, 6, 7};
    for (std::size_t k = 0; k < 7; ++k) f.PrefabKinds[k] = supports[kPrefabCodes[k]];

    KindTable trees;
    for (std::size_t i = 0; i < common::UsedCount(t.TreeCount, t.Trees); ++i)
        trees.Add(t.Trees[i].TreeType);
    f.Trees = t.TreeCount;
    for (std::int32_t k = 0; k < 3; ++k) f.TreeKinds[static_cast<std::size_t>(k)] = trees[k + 1];
    f.ObjectCount = t.ObjectCount;
    const std::size_t objects = common::UsedCount(t.ObjectCount, t.Objects);
    f.Objects.reserve(objects);
    for (std::size_t k = 0; k < objects; ++k) f.Objects.push_back(t.Objects[k].FileName);

    f.HasTerrain = t.HasTerrain;
    if (t.HasTerrain) {
        f.TerrainCols = t.TerrainCols;
        f.TerrainRows = t.TerrainRows;
        Range heights;
        if (t.TerrainCols > 0 && t.TerrainRows > 0) {
            const std::size_t cells =
                std::min(t.TerrainHeights.size(), static_cast<std::size_t>(t.TerrainCols) *
                                                      static_cast<std::size_t>(t.TerrainRows));
            heights.AddAll(t.TerrainHeights.data(), cells);
        }
        f.LowestTerrain = heights.Lowest();
        f.HighestTerrain = heights.Highest();
    }
    f.PreferredEnv = t.PreferredEnv;
    f.AuthorComment = t.AuthorComment;
    return f;
}

std::string BuildOverview(const track::TrackRecord& track, std::string_view documentPath,
                          std::optional<std::uint64_t> fileSize, const geometry::TrackCurve& curve,
                          const common::NumberSeparators& separators) {
    const OverviewFigures f = ComputeOverviewFigures(track, documentPath, fileSize, curve);
    Report r(separators);
    // The fixed lines take under 2 KB; an object's line its name and some 20 bytes more.
    std::size_t bytes = 2048 + f.AuthorComment.size() + f.FileName.size() + f.PreferredEnv.size();
    for (const std::string& name : f.Objects) bytes += name.size() + 20;
    r.Reserve(bytes);
    FileFacts(r, f);
    TrackFacts(r, f);
    SegmentFacts(r, f);
    SupportFacts(r, f);
    SceneryFacts(r, f);
    TerrainFacts(r, f);
    r.Line("Prefered Environment: " +
           (f.PreferredEnv.empty() ? std::string("-none-") : f.PreferredEnv));
    r.Line();
    r.Line("Author's Comments: " + r.Count(static_cast<std::int64_t>(f.AuthorComment.size())) +
           " character(s) long.");
    r.Line(f.AuthorComment);
    return r.Take();
}

}  // namespace railkit::tools
