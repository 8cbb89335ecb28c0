// The web links of the Info menu's "Internet" submenu.
#pragma once

#include <array>

namespace railkit::shell {

struct InternetLink {
    const char* Name;     // the menu entry's object name
    const char* Caption;  // "-" for a separator
    const char* Address;  // empty for a separator
};

// In menu order: the simulator's site, a separator, further tools, a separator, three
// community sites (the third in German) and the texture tutorials.
inline constexpr std::array<InternetLink, 8> kInternetLinks = {{
    {"mnuHINoLimits", "NoLimits Website", "https://www.nolimits-coasters.example/"},
    {"mnuHI1", "-", ""},
    {"mnuHITools", "More NoLimits Tools", "https://railkit.example/nolimits-tools/"},
    {"mnuHI2", "-", ""},
    {"mnuHICommunity_0", "Coaster Builders' Forum", "https://coaster-builders.example/forum/"},
    {"mnuHICommunity_1", "Track Exchange", "https://track-exchange.example/"},
    {"mnuHICommunity_2", "Achterbahn-Forum (Deutsch)", "https://achterbahn-forum.example/"},
    {"mnuHITextures", "Texture Tutorials", "https://coaster-builders.example/textures/"},
}};

}  // namespace railkit::shell
