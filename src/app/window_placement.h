// The main window's place between runs: its normal rectangle (where it stands when neither
// maximised nor minimised) and whether it was maximised, kept in the settings store as one
// text. Each view keeps its rectangle in its own screen coordinates (Qt's logical pixels, the
// Win32 window's outer rectangle in device pixels) and gives the work areas in the same ones.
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

}  // namespace railkit::app
