// The Overview page: the overview report of the track in txtOverview, and the button that opens
// the Ride Analysis window.
#pragma once

#include "app/page_model.h"

namespace railkit::app {

extern const PageParts kOverviewPage;

}  // namespace railkit::app
