// The File Association page: the double-click, right-click and icon choices, Browse and the
// button that writes the association to the registry.
#pragma once

#include "app/page_model.h"

namespace railkit::app {

extern const PageParts kAssociationPage;

}  // namespace railkit::app
