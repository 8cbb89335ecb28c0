// The overview report of a track: file facts, track facts, extent and counts of every kind of
// data the track holds.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/number_format.h"
#include "geometry/track_curve.h"
#include "track/track_record.h"

namespace railkit::tools {

// The coaster type name of code (0 "Steel Looping" ... 12), or "" for any other code.
std::string TrackTypeName(std::int32_t code);

// "Yes" when flag is set, otherwise "No".
std::string YesNo(bool flag);

// The name the report shows for documentPath: the text after its last "\" or "/", with every
// ".nltrack" (any case) removed.
std::string OverviewFileName(std::string_view documentPath);

// The figures the overview report shows, unformatted. Counts of a kind come from the records the
// lists hold; totals are the counts as read. Heights and extents are 999 / -999 / -1998 with no
// point, as the report shows them.
struct OverviewFigures {
    std::string FileName;  // as OverviewFileName gives it, in the path's own text
    std::optional<std::uint64_t> FileSize;
    std::array<std::uint8_t, 4> FileVersion{};  // as stored; the report shows 0.1.3.2
    std::int32_t TrackType = 0;
    std::string TrackTypeName;
    float TrackLength = 0;  // metres
    bool CompleteCircuit = false;
    std::int32_t TrainCount = 0;
    std::int32_t CarsPerTrain = 0;
    float LowestTrack = 0, HighestTrack = 0;  // metres
    float AreaX = 0, AreaZ = 0, AreaY = 0;    // metres: east-west, north-south, height
    std::int64_t Segments = 0;
    std::array<std::int64_t, 5> SegmentKinds{};  // normal, station, lift, transport, brake
    std::int64_t TunneledSegments = 0, Tunnels = 0;
    std::int64_t FreeNodes = 0, FundamentalNodes = 0;
    std::int64_t Beams = 0;
    // small, medium, large, x large, xx large, 'L', 'H', wood 4x4, wood 2x2, wood 1x4
    std::array<std::int64_t, 10> BeamKinds{};
    std::int64_t Catwalks = 0;
    std::int64_t PrefabSupports = 0;
    // track nodes, single, complex, inverted, 90 degree bank, small inverted, 'A' shape
    std::array<std::int64_t, 7> PrefabKinds{};
    std::int64_t Trees = 0;
    std::array<std::int64_t, 3> TreeKinds{};  // type A, B, C
    std::int64_t ObjectCount = 0;
    std::vector<std::string> Objects;  // the 3DS file names, in the document's text
    bool HasTerrain = false;
    std::int32_t TerrainCols = 0, TerrainRows = 0;
    float LowestTerrain = 0, HighestTerrain = 0;  // metres
    std::string PreferredEnv;                     // empty when none
    std::string AuthorComment;
};

// The figures of the report for track, with the same arguments as BuildOverview, which formats
// exactly these.
OverviewFigures ComputeOverviewFigures(const track::TrackRecord& track,
                                       std::string_view documentPath,
                                       std::optional<std::uint64_t> fileSize,
                                       const geometry::TrackCurve& curve);

// The whole report, lines ending in CR LF, in the document's single-byte text. documentPath names
// the file (Windows or POSIX form); fileSize is its size on disk in bytes, or nothing when it
// cannot be found, which the report says. curve is the sampled centre line of track
// (SampleTrackCurve), whose Length the report gives as the track length. Numbers use
// separators. Never fails; kind codes outside the table are counted in the totals only.
std::string BuildOverview(const track::TrackRecord& track, std::string_view documentPath,
                          std::optional<std::uint64_t> fileSize, const geometry::TrackCurve& curve,
                          const common::NumberSeparators& separators = {});

}  // namespace railkit::tools
