#include "app/pages/element_rotate_page.h"

#include <algorithm>
#include <array>

#include "app/amounts.h"
#include "app/page_rows.h"
#include "app/pages/rotate_page.h"
#include "tools/element/rotate_element.h"

namespace railkit::app {
namespace {

using namespace rows;

constexpr AmountRule kAmount{"hsERotate", "lblERotate", "Label10",
                             "\xC2\xB0",  // the degree sign
                             1.0,         360.0,        kRotateMax, kRotateAmountMessage,
                             &RotateEcho};

constexpr const char* kHelp =
    "    When rotating an element it can get \"out-of-whack\" from what the Editor expects.  As a "
    "rule, the element should always start heading north (towards the top of the screen in the "
    "left-side preview).  If your element does not start by heading in a north direction, you "
    "should use the \"Rotate Y-axis\" button to rotate the element around until the start of the "
    "element heads in a north direction.";

Rows BuildRows() {
    Rows rows;
    AddAmount(rows, "Rotate:", kAmount.Question, kAmount.Bar, kAmount.Label, kRotateMax,
              kRotateLargeChange, kRotateDefault);
    constexpr const char* kCaptions[3] = {"Rotate X-axis", "Rotate Z-axis", "Rotate Y-axis"};
    for (int i = 0; i < 3; ++i) {
        Add(rows, Below(Button("btnERotate", i, kCaptions[i],
                               {8 + 104 * i, kBelowPreviews + 60, 97, 23})));
    }
    Add(rows, Anchored(Help("Label13", kHelp, {8, kBelowPreviews + 92, 489, 76}),
                       Anchor::BelowPreviewsAcross));
    return rows;
}

class ElementRotateModel : public AmountModel {
  public:
    ElementRotateModel(PageContext& context, int page, std::span<const ControlRow> rows)
        : AmountModel(context, page, rows, kAmount, nullptr) {
        for (int i = 0; i < 3; ++i) buttons_[static_cast<std::size_t>(i)] = Row("btnERotate", i);
    }

    void Press(int row) override {
        const auto at = std::find(buttons_.begin(), buttons_.end(), row);
        if (at == buttons_.end()) return;
        // Buttons 0, 1, 2 turn about X, Z and Y, as the axis codes of the element tool.
        const auto axis = static_cast<std::int16_t>(at - buttons_.begin());
        tools::RotateElement(Context().MutableDoc().Element, axis, RotateAngle(BarValue()));
        ElementChanged();
    }

    std::string ActionName(const ControlRow&) const override { return kActionElementRotate; }

    std::string Feedback(const ControlRow& row, const RecordSnapshot&) const override {
        return ElementRotateFeedback(row.Index, RotateAngle(BarValue()), Separators());
    }

  private:
    std::array<int, 3> buttons_{};
};

std::unique_ptr<PageModel> MakeModel(PageContext& context, int page,
                                     std::span<const ControlRow> rows) {
    return std::make_unique<ElementRotateModel>(context, page, rows);
}

}  // namespace

const PageParts kElementRotatePage{&BuildRows, &MakeModel, &kAmount};

std::string ElementRotateFeedback(int axisButton, double degrees,
                                  const common::NumberSeparators& separators) {
    constexpr const char* kAxes[3] = {"X", "Z", "Y"};
    const char* axis = axisButton >= 0 && axisButton < 3 ? kAxes[axisButton] : "?";
    return "Rotated by " + Degrees(degrees, separators) + " about the " + axis + " axis.";
}

}  // namespace railkit::app
