// The Mirror page: the two mirror buttons and the supports box.
#pragma once

#include <string>

#include "app/page_model.h"

namespace railkit::app {

extern const PageParts kMirrorPage;

// The name of the page's action, as Undo names it.
inline constexpr const char* kActionMirror = "Mirror";

// Returns "Mirrored north to south." (axis 0) or "Mirrored east to west." (axis 1).
std::string MirrorFeedback(int axis);

}  // namespace railkit::app
