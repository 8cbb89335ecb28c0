// The Environment Organizer page: the two counts, the button and the progress bar.
#pragma once

#include <cstdint>
#include <string>

#include "app/page_model.h"

namespace railkit::app {

extern const PageParts kOrganizerPage;

// Returns the line after the organizer's run: "Organized 2 environments: 4 textures copied, 4
// loose files moved.", or "Nothing to organize." when it changed nothing.
std::string OrganizerFeedback(std::int64_t environments, std::int64_t textures,
                              std::int64_t looseFiles);

}  // namespace railkit::app
