// The overview report of a track: file facts, track facts, extent and counts of every kind of
// data the track holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// The whole report, lines ending in CR LF, in the document's single-byte text. documentPath names
// the file (Windows or POSIX form); fileSize is its size on disk in bytes, or nothing when it
// cannot be found, which the report says. curve is the sampled centre line of track. Numbers use
// separators. Never fails; kind codes outside the table are counted in the totals only.
std::string BuildOverview(const track::TrackRecord& track, std::string_view documentPath,
                          std::optional<std::uint64_t> fileSize, const geometry::TrackCurve& curve,
                          const common::NumberSeparators& separators = {});

}  // namespace railkit::tools
