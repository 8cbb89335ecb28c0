// The points of an analysis as text: the CSV table, and the number forms every output shares.
#pragma once

#include <array>
#include <ostream>
#include <string>

#include "analysis/ride_analysis.h"

namespace railkit::analysis {

// The point fields in their output order, as the CSV header and the JSON name them.
inline constexpr std::array<const char*, 11> kPointFields{
    "distance_m",     "x",        "y",         "z",       "speed_ms", "vertical_g", "lateral_g",
    "longitudinal_g", "roll_deg", "pitch_deg", "radius_m"};

// Decimals kept of each point field in the outputs: millimetres, mm/s, 1e-4 g, 0.01 degree,
// centimetres of radius.
inline constexpr std::array<int, 11> kPointDecimals{3, 3, 3, 3, 3, 4, 4, 4, 2, 2, 2};

// Field index of a point (kPointFields order). The radius of a straight stretch is infinite.
double PointField(const RidePoint& point, std::size_t field);

// value with exactly decimals digits after the point, "." whatever the locale, no "-0".
std::string FormatFixed(double value, int decimals);

// value rounded to decimals digits (half away from zero), -0 as 0: the number the outputs hold.
double RoundTo(double value, int decimals);

// The CSV: the header row of kPointFields, then one row per point; comma-separated, LF line
// ends, the radius of a straight stretch (and any value that is not a number) left empty.
void WriteRideCsv(const RideAnalysis& analysis, std::ostream& out);
std::string RideCsv(const RideAnalysis& analysis);

}  // namespace railkit::analysis
