// The File Association page: the double-click, right-click and icon choices, Browse and the
// button that writes the association to the registry.
#pragma once

#include <string>

#include "app/page_model.h"

namespace railkit::app {

extern const PageParts kAssociationPage;

// Returns the line after the association was written: "File association written for you." (the
// user's own registry) or "... for all users.", or "File association not written completely."
// when a step failed.
std::string AssociationFeedback(bool written, bool perUser);

}  // namespace railkit::app
