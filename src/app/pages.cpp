#include "app/pages.h"

#include "app/pages/page_models.h"
#include "tools/smoother/node_smoother.h"
#include "tools/track/backwards.h"

namespace railkit::app {

std::unique_ptr<PageModel> MakePageModel(PageContext& context, int page) {
    switch (page) {
        case 1:
            return std::make_unique<OverviewModel>(context);
        case 2:
            return std::make_unique<RemoveModel>(context);
        case 3:
            return std::make_unique<MoveModel>(context);
        case 4:
            return std::make_unique<ScaleModel>(context);
        case 5:
            return std::make_unique<RotateModel>(context);
        case 6:
            return std::make_unique<MirrorModel>(context);
        case 7:
            return std::make_unique<TunnelModel>(context);
        case 8:
            return std::make_unique<ShuttleModel>(context);
        case 9:
            return std::make_unique<OneButtonModel>(context, 9, "btnTBackwards",
                                                    &tools::RebuildBackwards);
        case 10:
            return std::make_unique<ElementReverseModel>(context);
        case 11:
            return std::make_unique<ElementRotateModel>(context);
        case 12:
            return std::make_unique<OrganizerModel>(context);
        case 13:
            return std::make_unique<AssociationModel>(context);
        case 14:
            return std::make_unique<OneButtonModel>(context, 14, "btnTSmoother",
                                                    &tools::SmoothNodes);
        case 15:
            return std::make_unique<RenamerModel>(context);
        default:
            return std::make_unique<PageModel>(context, page);
    }
}

}  // namespace railkit::app
