#include "app/version.h"

#ifndef RAILKIT_VERSION
#error "RAILKIT_VERSION must be defined by the build (the CMake project version)"
#endif

namespace railkit::app {

const char* ProductVersion() { return RAILKIT_VERSION; }

}  // namespace railkit::app
