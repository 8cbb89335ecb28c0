// The Environment Organizer page: the two counts, the button and the progress bar.
#pragma once

#include "app/page_model.h"

namespace railkit::app {

extern const PageParts kOrganizerPage;

}  // namespace railkit::app
