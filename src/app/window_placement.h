// Where windows stand on the screen. The main window's place between runs: its normal rectangle
// (where it stands when neither maximised nor minimised) and whether it was maximised, kept in
// the settings store as one text. And where the secondary windows (large view, Ride Analysis,
// track check) open: centred over the main window, inside the work area of its screen. Each view
// gives its rectangles in its own screen coordinates (Qt's logical pixels, the Win32 window's
// outer rectangle in device pixels) and the work areas in the same ones.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/control_row.h"

namespace railkit::app {

struct WindowPlacement {
    Rect Normal{};
    bool Maximised = false;
    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// The settings key of the placement.
inline constexpr const char* kWindowPlacementKey = "WindowPlacement";

// The stored text: "left top width height maximised", maximised 0 or 1 ("10 20 800 600 1").
std::string PlacementText(const WindowPlacement& placement);

// The placement of a stored text, or nothing for anything else than five whole numbers in that
// form with a positive width and height and a last number of 0 or 1.
std::optional<WindowPlacement> ParsePlacement(std::string_view text);

// Where the window opens: the saved placement when its normal rectangle lies wholly inside one
// of the work areas (the screens' areas without their task bars); nothing otherwise (no saved
// placement, or its screen is gone or smaller), and the view centres the window at its design
// size.
std::optional<WindowPlacement> PlacementToRestore(const std::optional<WindowPlacement>& saved,
                                                  std::span<const Rect> workAreas);

// A window of width x height centred over the rectangle over.
Rect CentreOver(Rect over, int width, int height);

// Where a window of the given place goes so that it lies inside the screen's work area: made
// smaller where it is larger than the area, then moved inside it.
Rect PlaceInWorkArea(Rect window, Rect workArea);

// Where a secondary window of width x height opens: centred over the rectangle over (the main
// window), then kept inside workArea.
Rect PlaceOver(Rect over, int width, int height, Rect workArea);

}  // namespace railkit::app
