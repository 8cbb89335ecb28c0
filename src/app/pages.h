// The models of the sixteen pages.
#pragma once

#include <memory>

#include "app/page_model.h"

namespace railkit::app {

// The model of page 0 .. 15 (start, overview, remove, move, scale, rotate, mirror, tunnel,
// shuttle, backwards, element reverse, element rotate, organizer, association, smoother, 3DS
// renamer); a page without controls of its own gets the plain model.
std::unique_ptr<PageModel> MakePageModel(PageContext& context, int page);

}  // namespace railkit::app
