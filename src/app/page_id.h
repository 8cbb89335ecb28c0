// The pages of the page area by name. The value of each is its index (ucFTab 0 .. 15), which
// is also the number of its layout table.
#pragma once

namespace railkit::app {

enum class PageId : int {
    Start = 0,
    Overview,
    RemoveData,
    Move,
    Scale,
    Rotate,
    Mirror,
    TunnelTest,
    ShuttleMaker,
    BackwardsRebuild,
    ElementReverse,
    ElementRotate,
    EnvironmentOrganizer,
    FileAssociation,
    NodeSmoother,
    Renamer3ds,
};

// The number of pages of the page area.
inline constexpr int kPageCount = static_cast<int>(PageId::Renamer3ds) + 1;

// Returns the index of a page, as layout tables, ShowTab and ControlRef use it.
constexpr int PageIndex(PageId page) { return static_cast<int>(page); }

}  // namespace railkit::app
