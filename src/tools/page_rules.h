// The rules of the tool pages that are not widgets: what a scroll-bar value means, what its label
// reads and when controls are enabled. The window and railkit-cli share them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/number_format.h"
#include "common/vector3.h"
#include "tools/track/remove_data.h"
#include "track/track_record.h"

namespace railkit::tools {

// Scroll-bar ranges (Min is always 0, SmallChange 1) and start values.
inline constexpr int kMoveMax = 1000;  // hsTMove: hundredths of a metre
inline constexpr int kMoveLargeChange = 10;
inline constexpr int kMoveDefault = 500;
inline constexpr int kScaleMax = 20000;  // hsTScale: hundredths of a percent
inline constexpr int kScaleLargeChange = 100;
inline constexpr int kScaleDefault = 10000;
inline constexpr int kRotateMax = 720;  // hsTRotate and hsERotate: degrees + 360
inline constexpr int kRotateLargeChange = 5;
inline constexpr int kRotateDefault = 360;

// Move page: the distance in metres for scroll value v (v / 100, as a float).
float MoveDistance(int value);

// Move page: the offset of button index 0 "N" (Z = -d), 1 "S" (Z = +d), 2 "E" (X = +d),
// 3 "W" (X = -d), 4 "U" (Y = +d), 5 "D" (Y = -d); any other index gives (0, 0, 0).
Vector3 MoveOffset(int buttonIndex, float distance);

// Move page label for scroll value v: the distance as "#0.00" then " meters." ("5.00 meters."),
// with the locale's separators.
std::string MoveLabel(int value, const common::NumberSeparators& separators = {});

// Scale page: the factor for scroll value v (v / 10000 in double, as a float; 1 is 100 %).
float ScaleFactor(int value);

// Scale page label for scroll value v: v / 100 as "##0.00" then "%" ("100.00%", "0.01%").
std::string ScaleLabel(int value, const common::NumberSeparators& separators = {});

// Track and element Rotate pages: the angle in degrees for scroll value v (v - 360).
float RotateAngle(int value);

// Rotate page label for scroll value v: v - 360 as plain decimal then " degrees."
// ("0 degrees.", "-360 degrees.").
std::string RotateLabel(int value);

// Remove Data page: the flags for RemoveData from the ticks of boxes chkRemove 0 .. 12 (box 12,
// "Wooden Catwalks", is the eighth flag; boxes 7 .. 11 follow it).
RemoveFlags RemoveFlagsFromBoxes(const std::array<bool, 13>& ticked);

// Remove Data page: "Tunnels" and "Custom Colors" are enabled exactly when "Track" is not ticked.
bool RemoveSubOptionsEnabled(bool trackTicked);

// Shuttle page: "Make Shuttle" is enabled exactly when the track is not a complete circuit.
bool ShuttleEnabled(const track::TrackRecord& track);

// 3DS Renamer page: the list and its controls are enabled when the track has an object.
bool RenamerEnabled(const track::TrackRecord& track);

// 3DS Renamer list entry of object index (0-based): "Object " and the 1-based number with at
// least two digits ("Object 01", "Object 100").
std::string RenamerEntry(std::int32_t index);

// 3DS Renamer: a new name (ANSI bytes, one per character) is applied only when it is longer
// than 4 characters; a shorter one is ignored without a message.
bool RenameNameAccepted(std::string_view newName);

}  // namespace railkit::tools
