// The Tunnel Test page: toggle, set or clear every segment's tunnel flag.
#pragma once

#include <cstdint>
#include <string>

#include "app/page_model.h"

namespace railkit::app {

extern const PageParts kTunnelPage;

// Returns the name of the tunnel action of mode 0 (toggle), 1 (all) or 2 (none), as its button
// reads and Undo names it.
const char* TunnelActionName(int mode);

// Returns "Tunnels toggled on 204 segments.", "Tunnels set on ..." or "Tunnels cleared on ..."
// for mode 0, 1 and 2.
std::string TunnelFeedback(int mode, std::int64_t segments);

}  // namespace railkit::app
