// Element Reverse: makes an element run the other way.
#pragma once

#include "element/element_record.h"

namespace railkit::tools {

// Reverses the node order (CtrlIn and CtrlOut trade places, Roll is negated, 0 becoming -0),
// shifts the old end node to the origin and turns the element about the vertical axis so that
// it starts heading north (-Z). An end with no horizontal arriving direction is turned by
// 180 degrees. Cannot fail.
void ReverseElement(element::ElementRecord& element);

}  // namespace railkit::tools
