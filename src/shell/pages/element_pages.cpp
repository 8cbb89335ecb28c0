#include "shell/pages/element_pages.h"

#include <QPushButton>

#include "shell/page_widgets.h"
#include "shell/pages/transform_pages.h"
#include "tools/element/reverse_element.h"
#include "tools/element/rotate_element.h"
#include "tools/page_rules.h"

namespace railkit::shell {

namespace {

constexpr const char* kRotateHelp =
    "    When rotating an element it can get \"out-of-whack\" from what the Editor expects.  As a "
    "rule, the element should always start heading north (towards the top of the screen in the "
    "left-side preview).  If your element does not start by heading in a north direction, you "
    "should use the \"Rotate Y-axis\" button to rotate the element around until the start of the "
    "element heads in a north direction.";

}  // namespace

ElementReversePage::ElementReversePage(ShellContext& context, QWidget* parent)
    : ToolPage(context, parent) {
    QPushButton* button = MakeButton(this, "btnEReverse", "Reverse", 8, kBelowPreviewTop, 97, 23);
    connect(button, &QPushButton::clicked, this, [this] {
        tools::ReverseElement(Context().Doc().Element);
        ElementChanged();
    });
}

ElementRotatePage::ElementRotatePage(ShellContext& context, QWidget* parent)
    : ToolPage(context, parent) {
    constexpr int kTop = kBelowPreviewTop;
    MakeLabel(this, "Label10", "Rotate:", 8, kTop, 200, 13);
    bar_ = MakeScrollBar(this, "hsERotate", 8, kTop + 18, 489, 17, tools::kRotateMax,
                         tools::kRotateLargeChange, tools::kRotateDefault);
    label_ = MakeLabel(this, "lblERotate", "", 8, kTop + 40, 200, 13);
    auto update = [this] {
        label_->setText(QString::fromStdString(tools::RotateLabel(bar_->value())));
    };
    connect(bar_, &QScrollBar::valueChanged, this, update);
    connect(bar_, &QScrollBar::sliderMoved, this, update);
    update();

    constexpr const char* kCaptions[3] = {"Rotate X-axis", "Rotate Z-axis", "Rotate Y-axis"};
    for (int i = 0; i < 3; ++i) {
        QPushButton* button = MakeButton(this, ArrayName("btnERotate", i), kCaptions[i],
                                         8 + 104 * i, kTop + 60, 97, 23);
        connect(button, &QPushButton::clicked, this, [this, i] {
            tools::RotateElement(Context().Doc().Element, static_cast<std::int16_t>(i),
                                 tools::RotateAngle(bar_->value()));
            ElementChanged();
        });
    }
    MakeHelpLabel(this, "Label13", kRotateHelp, 8, kTop + 92, 489, 76);
}

}  // namespace railkit::shell
