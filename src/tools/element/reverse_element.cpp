#include "tools/element/reverse_element.h"

#include <cmath>
#include <vector>

#include "geometry/matrix3d.h"
#include "tools/element/element_nodes.h"

namespace railkit::tools {
namespace {

// The conversion the element tools have always used, a little short of pi.
constexpr double kPi = 3.14159265358979;

// The angle in degrees about Y that turns the direction (-dx, -dz), in which the reversed element
// leaves its new start, to north (-Z). Arriving heading north or east, and an end with no
// horizontal direction, keep the fixed angles the tool has always used for them.
float StartHeadingAngle(float dx, float dz) {
    double radians;
    if (dx == 0.0f && dz <= 0.0f) {
        radians = static_cast<double>(3.1415927f);
    } else if (dz == 0.0f && dx > 0.0f) {
        radians = -1.5707963267949;
    } else {
        // MatrixRotationY(a) takes (x, z) to (x cos a + z sin a, -x sin a + z cos a); with
        // sin a = -dx / r and cos a = dz / r, (-dx, -dz) goes to (0, -r).
        radians = std::atan2(-static_cast<double>(dx), static_cast<double>(dz));
    }
    return static_cast<float>(radians / kPi * 180.0);
}

}  // namespace

void ReverseElement(element::ElementRecord& element) {
    const std::size_t count = ElementNodesUsed(element);
    if (count == 0) return;
    const std::vector<element::ElementNode> old(
        element.ElemNodes.begin(), element.ElemNodes.begin() + static_cast<std::ptrdiff_t>(count));
    const element::ElementNode& last = old.back();
    const Matrix4 shift = geometry::MatrixTranslation(-last.Pos.X, -last.Pos.Y, -last.Pos.Z);
    const float dx = last.Pos.X - last.CtrlIn.X;
    const float dz = last.Pos.Z - last.CtrlIn.Z;
    const Matrix4 turn = geometry::MatrixRotationY(StartHeadingAngle(dx, dz));
    const Matrix4 m = geometry::MatrixMultiply(turn, shift);

    for (std::size_t k = 0; k < count; ++k) {
        const element::ElementNode& source = old[count - 1 - k];
        element::ElementNode& node = element.ElemNodes[k];
        node = source;
        node.Pos = geometry::MatrixTransformPoint(m, source.Pos);
        node.CtrlOut = geometry::MatrixTransformPoint(m, source.CtrlIn);
        node.CtrlIn = geometry::MatrixTransformPoint(m, source.CtrlOut);
        node.Roll = -source.Roll;
    }
}

}  // namespace railkit::tools
