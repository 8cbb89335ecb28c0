// Small hand-built elements for the element tool tests.
#pragma once

#include <cmath>

#include "element/element_record.h"

namespace railkit::tools::testing {

// A point of the element's own frame.
inline element::ElementNode ElemNode(Vector3 pos, Vector3 ctrlIn, Vector3 ctrlOut, float roll) {
    element::ElementNode n;
    n.Pos = pos;
    n.CtrlIn = ctrlIn;
    n.CtrlOut = ctrlOut;
    n.Roll = roll;
    return n;
}

// An element that starts at the origin heading north and whose last node arrives heading in
// the horizontal direction (dirX, dirZ), climbing on the way.
inline element::ElementRecord ElementArriving(float dirX, float dirZ) {
    element::ElementRecord e;
    e.ElemNodes.push_back(ElemNode({0, 0, 0}, {0, 0, 3}, {0, 0, -3}, 0.0f));
    e.ElemNodes.push_back(ElemNode({2, 1, -10}, {2, 0.5f, -7}, {2, 1.5f, -13}, 12.0f));
    const Vector3 end{6, 3, -20};
    e.ElemNodes.push_back(ElemNode(end, {end.X - 3 * dirX, 2.5f, end.Z - 3 * dirZ},
                                   {end.X + 3 * dirX, 3.5f, end.Z + 3 * dirZ}, -4.0f));
    e.ElemNodes[2].Flag1 = true;
    e.ElemNodeCount = 2;
    return e;
}

// The horizontal heading in which an element leaves node 0, as a unit vector (x, z).
inline void StartHeading(const element::ElementRecord& e, double& x, double& z) {
    const double dx = e.ElemNodes[0].CtrlOut.X - e.ElemNodes[0].Pos.X;
    const double dz = e.ElemNodes[0].CtrlOut.Z - e.ElemNodes[0].Pos.Z;
    const double r = std::hypot(dx, dz);
    x = dx / r;
    z = dz / r;
}

}  // namespace railkit::tools::testing
