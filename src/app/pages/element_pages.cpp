// The models of the element tool pages: Reverse and Rotate.
#include <algorithm>

#include "app/pages/page_models.h"
#include "tools/element/reverse_element.h"
#include "tools/element/rotate_element.h"
#include "tools/page_rules.h"

namespace railkit::app {

ElementReverseModel::ElementReverseModel(PageContext& context)
    : PageModel(context, 10), button_(Row("btnEReverse")) {}

void ElementReverseModel::Press(int row) {
    if (row != button_) return;
    tools::ReverseElement(Context().MutableDoc().Element);
    ElementChanged();
}

ElementRotateModel::ElementRotateModel(PageContext& context)
    : PageModel(context, 11), bar_(Row("hsERotate")), label_(Row("lblERotate")) {
    for (int i = 0; i < 3; ++i) buttons_[static_cast<std::size_t>(i)] = Row("btnERotate", i);
    SetText(label_, tools::RotateLabel(Value(bar_)));
}

void ElementRotateModel::Change(int row, int value) {
    PageModel::Change(row, value);
    if (row == bar_) SetText(label_, tools::RotateLabel(Value(bar_)));
}

void ElementRotateModel::Press(int row) {
    const auto at = std::find(buttons_.begin(), buttons_.end(), row);
    if (at == buttons_.end()) return;
    // Buttons 0, 1, 2 turn about X, Z and Y, as the axis codes of the element tool.
    const auto axis = static_cast<std::int16_t>(at - buttons_.begin());
    tools::RotateElement(Context().MutableDoc().Element, axis, tools::RotateAngle(Value(bar_)));
    ElementChanged();
}

}  // namespace railkit::app
