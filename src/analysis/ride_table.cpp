// CSV of the points and the fixed number forms.
#include "analysis/ride_table.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace railkit::analysis {

double PointField(const RidePoint& p, std::size_t field) {
    switch (field) {
        case 0:
            return p.Distance;
        case 1:
            return p.X;
        case 2:
            return p.Y;
        case 3:
            return p.Z;
        case 4:
            return p.Speed;
        case 5:
            return p.Vertical;
        case 6:
            return p.Lateral;
        case 7:
            return p.Longitudinal;
        case 8:
            return p.RollDeg;
        case 9:
            return p.PitchDeg;
        default:
            return p.Radius;
    }
}

double RoundTo(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale;
    return rounded == 0 ? 0.0 : rounded;
}

std::string FormatFixed(double value, int decimals) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, RoundTo(value, decimals),
                                      std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) return "";
    return std::string(text, result.ptr);
}

void WriteRideCsv(const RideAnalysis& analysis, std::ostream& out) {
    for (std::size_t f = 0; f < kPointFields.size(); ++f) {
        out << (f ? "," : "") << kPointFields[f];
    }
    out << "\n";
    std::string row;
    for (const RidePoint& p : analysis.Points) {
        row.clear();
        for (std::size_t f = 0; f < kPointFields.size(); ++f) {
            if (f) row += ',';
            const double v = PointField(p, f);
            if (std::isfinite(v)) row += FormatFixed(v, kPointDecimals[f]);
        }
        row += '\n';
        out << row;
    }
}

std::string RideCsv(const RideAnalysis& analysis) {
    std::ostringstream out;
    WriteRideCsv(analysis, out);
    return out.str();
}

}  // namespace railkit::analysis
