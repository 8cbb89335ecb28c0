#include "app/pages/backwards_page.h"

#include "app/button_model.h"
#include "app/feedback.h"
#include "app/page_rows.h"
#include "tools/track/backwards.h"

namespace railkit::app {
namespace {

using namespace rows;

constexpr const char* kHelp =
    "    Because NoLimits does not support trains running backwards on the track, there are a few "
    "limitations of what NoLimits can do.  You will be limited to only 1 train on the track.  This "
    "is because NoLimits places trains on the block segment behind the station.  In this case, it "
    "would go on the lift hill and it would immediately come down and crash into the train in the "
    "station.  Do not use \"Relative Roll\" in your track.  This is because the track is literally "
    "rebuilt backwards.  Thus a relative roll would be backwards causing the same effect you would "
    "see in the Shuttle Maker.  Speed and Acceleration values are modified to be negative values.  "
    "However, since NoLimits does not directly support negative values, the speed does not "
    "directly translate to a negative value.  For example 10mph is not -10mph (it's more like "
    "-1.25).";

Rows BuildRows() {
    return {Button("btnTBackwards", -1, "Rebuild Track Backwards", {16, 16, 161, 23}),
            Help("Label9", kHelp, {16, 52, 473, 140})};
}

std::unique_ptr<PageModel> MakeModel(PageContext& context, int page,
                                     std::span<const ControlRow> rows) {
    return std::make_unique<TrackButtonModel>(context, page, rows, "btnTBackwards",
                                              &tools::RebuildBackwards, kActionBackwards,
                                              &BackwardsFeedback);
}

}  // namespace

const PageParts kBackwardsPage{&BuildRows, &MakeModel};

std::string BackwardsFeedback(std::int64_t nodes) {
    return "Track rebuilt backwards: " + Counted(nodes, "node", "nodes") + ".";
}

}  // namespace railkit::app
