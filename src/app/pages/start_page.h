// The start page: the logo, the program's name and its version on white.
#pragma once

#include "app/page_model.h"

namespace railkit::app {

extern const PageParts kStartPage;

}  // namespace railkit::app
