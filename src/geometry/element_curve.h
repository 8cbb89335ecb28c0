// The element's curve sampled at fixed parameter steps.
#pragma once

#include <cstdint>
#include <vector>

#include "common/vector3.h"
#include "element/element_record.h"

namespace railkit::geometry {

// The sampled curve of an element. The default value is the curve of an element without curves:
// the one point (0, 0, 0).
struct ElementCurve {
    // 19 points per curve piece (t = 0, 0.05, ..., 0.90), then the end node; metres.
    std::vector<Vector3> ElemCurvePoints{Vector3{}};
    // Last valid index of ElemCurvePoints: 19 * ElemNodeCount.
    std::int32_t ElemCurvePointLast = 0;
};

// Samples every curve piece of element, nodes 0 .. ElemNodeCount (only as many as ElemNodes
// holds). ElemNodeCount < 1 gives the one point (0, 0, 0). Never fails.
ElementCurve SampleElementCurve(const element::ElementRecord& element);

}  // namespace railkit::geometry
