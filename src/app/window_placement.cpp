#include "app/window_placement.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace railkit::app {

std::string PlacementText(const WindowPlacement& placement) {
    const Rect& r = placement.Normal;
    return std::to_string(r.Left) + " " + std::to_string(r.Top) + " " + std::to_string(r.Width) +
           " " + std::to_string(r.Height) + " " + (placement.Maximised ? "1" : "0");
}

std::optional<WindowPlacement> ParsePlacement(std::string_view text) {
    std::vector<int> numbers;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while (at != end) {
        int value = 0;
        const auto [next, error] = std::from_chars(at, end, value);
        if (error != std::errc{}) return std::nullopt;
        numbers.push_back(value);
        at = next;
        if (at == end) break;
        if (*at != ' ') return std::nullopt;
        ++at;
        if (at == end) return std::nullopt;
    }
    if (numbers.size() != 5 || numbers[2] <= 0 || numbers[3] <= 0) return std::nullopt;
    if (numbers[4] != 0 && numbers[4] != 1) return std::nullopt;
    return WindowPlacement{{numbers[0], numbers[1], numbers[2], numbers[3]}, numbers[4] == 1};
}

std::optional<WindowPlacement> PlacementToRestore(const std::optional<WindowPlacement>& saved,
                                                  std::span<const Rect> workAreas) {
    if (!saved || saved->Normal.Width <= 0 || saved->Normal.Height <= 0) return std::nullopt;
    const Rect& r = saved->Normal;
    for (const Rect& area : workAreas) {
        // In 64 bits, so that far-off numbers from a damaged store cannot overflow.
        const long long right = static_cast<long long>(r.Left) + r.Width;
        const long long bottom = static_cast<long long>(r.Top) + r.Height;
        if (r.Left >= area.Left && r.Top >= area.Top &&
            right <= static_cast<long long>(area.Left) + area.Width &&
            bottom <= static_cast<long long>(area.Top) + area.Height) {
            return saved;
        }
    }
    return std::nullopt;
}

Rect CentreOver(Rect over, int width, int height) {
    return {over.Left + (over.Width - width) / 2, over.Top + (over.Height - height) / 2, width,
            height};
}

Rect PlaceInWorkArea(Rect window, Rect workArea) {
    window.Width = std::min(window.Width, workArea.Width);
    window.Height = std::min(window.Height, workArea.Height);
    window.Left =
        std::clamp(window.Left, workArea.Left, workArea.Left + workArea.Width - window.Width);
    window.Top =
        std::clamp(window.Top, workArea.Top, workArea.Top + workArea.Height - window.Height);
    return window;
}

Rect PlaceOver(Rect over, int width, int height, Rect workArea) {
    return PlaceInWorkArea(CentreOver(over, width, height), workArea);
}

}  // namespace railkit::app
