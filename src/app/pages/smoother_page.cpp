#include "app/pages/smoother_page.h"

#include "app/button_model.h"
#include "app/feedback.h"
#include "app/page_rows.h"
#include "tools/smoother/node_smoother.h"

namespace railkit::app {
namespace {

using namespace rows;

Rows BuildRows() { return {Button("btnTSmoother", -1, "Smooth Track Nodes", {16, 16, 137, 23})}; }

std::unique_ptr<PageModel> MakeModel(PageContext& context, int page,
                                     std::span<const ControlRow> rows) {
    return std::make_unique<TrackButtonModel>(context, page, rows, "btnTSmoother",
                                              &tools::SmoothNodes, kActionSmooth, &SmoothFeedback);
}

}  // namespace

const PageParts kSmootherPage{&BuildRows, &MakeModel};

std::string SmoothFeedback(std::int64_t nodes) {
    return "Smoothed " + Counted(nodes, "node", "nodes") + ".";
}

}  // namespace railkit::app
