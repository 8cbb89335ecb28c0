#include "tools/element/rotate_element.h"

#include <span>

#include "geometry/matrix3d.h"
#include "tools/element/element_nodes.h"

namespace railkit::tools {

void RotateElement(element::ElementRecord& element, std::int16_t axis, float angle) {
    Matrix4 m;
    switch (axis) {
        case kElementAxisX:
            m = geometry::MatrixRotationX(angle);
            break;
        case kElementAxisZ:
            m = geometry::MatrixRotationZ(angle);
            break;
        case kElementAxisY:
            m = geometry::MatrixRotationY(angle);
            break;
        default:
            return;
    }
    for (element::ElementNode& node :
         std::span(element.ElemNodes).first(ElementNodesUsed(element))) {
        node.Pos = geometry::MatrixTransformPoint(m, node.Pos);
        node.CtrlOut = geometry::MatrixTransformPoint(m, node.CtrlOut);
        node.CtrlIn = geometry::MatrixTransformPoint(m, node.CtrlIn);
    }
}

}  // namespace railkit::tools
