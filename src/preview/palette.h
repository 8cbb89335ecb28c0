// The colours of the two previews.
#pragma once

#include <array>
#include <cstdint>

#include "preview/drawing_surface.h"

namespace railkit::preview {

// Palette entries by index.
inline constexpr int kPaletteAxis = 5;
inline constexpr int kPaletteGrid = 6;

// Track: entries 0-4 colour segment types 0-4 (normal, station, lift, transport, brake).
inline constexpr std::array<Rgb, 7> kTrackPalette{{{0, 128, 255},
                                                   {255, 128, 0},
                                                   {0, 255, 0},
                                                   {255, 255, 0},
                                                   {255, 0, 0},
                                                   {64, 64, 64},
                                                   {32, 32, 32}}};

// Element: 0 the curve, 1 the node markers after the first, 2 the start node marker.
inline constexpr std::array<Rgb, 7> kElementPalette{{{0, 128, 255},
                                                     {255, 255, 255},
                                                     {255, 255, 0},
                                                     {255, 255, 0},
                                                     {255, 0, 0},
                                                     {64, 64, 64},
                                                     {32, 32, 32}}};

// The background of both views.
inline constexpr Rgb kBackground{0, 0, 0};

// The colour of a track segment of type segType: its palette entry for 0 to 6, the normal
// colour (entry 0) for any other type.
Rgb TrackSegmentColour(std::int32_t segType);

}  // namespace railkit::preview
