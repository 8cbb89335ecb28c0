// The registry of the system the program runs on.
#pragma once

#include <memory>

#include "install/path_mapper.h"
#include "install/registry/registry.h"

namespace railkit::install {

// Windows builds: the Win32 registry. Elsewhere: the registry of the Wine prefix in use
// (DefaultWinePrefix).
std::unique_ptr<Registry> CreateSystemRegistry();

// Windows builds: paths unchanged. Elsewhere: the drive links of the Wine prefix in use.
std::unique_ptr<PathMapper> CreateSystemPathMapper();

}  // namespace railkit::install
