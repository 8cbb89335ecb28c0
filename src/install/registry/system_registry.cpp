/*
 * Chooses at compile time which registry and path mapper the program gets; outside Windows both
 * are built from DefaultWinePrefix, so that keys and paths refer to the same prefix.
 */
#include "install/registry/system_registry.h"

#ifdef _WIN32
#include "install/registry/win32_registry.h"
#else
#include "install/registry/wine_registry.h"
#endif

namespace railkit::install {

std::unique_ptr<Registry> CreateSystemRegistry() {
#ifdef _WIN32
    return std::make_unique<Win32Registry>();
#else
    return std::make_unique<WineRegistry>(DefaultWinePrefix());
#endif
}

std::unique_ptr<PathMapper> CreateSystemPathMapper() {
#ifdef _WIN32
    return std::make_unique<IdentityPathMapper>();
#else
    return std::make_unique<WinePathMapper>(DefaultWinePrefix());
#endif
}

}  // namespace railkit::install
