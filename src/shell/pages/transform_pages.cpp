#include "shell/pages/transform_pages.h"

#include <QPushButton>

#include "shell/page_widgets.h"
#include "tools/page_rules.h"
#include "tools/track/move_track.h"
#include "tools/track/rotate_track.h"
#include "tools/track/scale_track.h"

namespace railkit::shell {

namespace {

constexpr int kTop = kBelowPreviewTop;

// The label follows the scroll bar both while dragging and after a change.
template <class LabelOf>
void FollowBar(QScrollBar* bar, QLabel* label, LabelOf labelOf) {
    auto update = [bar, label, labelOf] {
        label->setText(QString::fromStdString(labelOf(bar->value())));
    };
    QObject::connect(bar, &QScrollBar::valueChanged, label, update);
    QObject::connect(bar, &QScrollBar::sliderMoved, label, update);
    update();
}

bool Ticked(const QCheckBox* box) { return box->checkState() != Qt::Unchecked; }

}  // namespace

MovePage::MovePage(ShellContext& context, QWidget* parent) : ToolPage(context, parent) {
    MakeLabel(this, "Label5", "Distance to Move:", 8, kTop, 200, 13);
    bar_ = MakeScrollBar(this, "hsTMove", 8, kTop + 18, 489, 17, tools::kMoveMax,
                         tools::kMoveLargeChange, tools::kMoveDefault);
    label_ = MakeLabel(this, "lblTMove", "", 8, kTop + 40, 200, 13);
    const common::NumberSeparators separators = Context().Separators();
    FollowBar(bar_, label_, [separators](int v) { return tools::MoveLabel(v, separators); });
    supports_ = MakeCheckBox(this, "chkTMove", "Move Supports and Nodes with Track", 8, kTop + 62,
                             300, 17, true);
    constexpr const char* kCaptions[6] = {"N", "S", "E", "W", "U", "D"};
    for (int i = 0; i < 6; ++i) {
        QPushButton* button =
            MakeButton(this, ArrayName("btnTMove", i), kCaptions[i], 8 + 40 * i, kTop + 90, 33, 23);
        connect(button, &QPushButton::clicked, this, [this, i] { Move(i); });
    }
}

void MovePage::Move(int direction) {
    const Vector3 offset = tools::MoveOffset(direction, tools::MoveDistance(bar_->value()));
    tools::MoveTrack(Context().Doc().Track, offset, Ticked(supports_));
    TrackChanged();
}

ScalePage::ScalePage(ShellContext& context, QWidget* parent) : ToolPage(context, parent) {
    MakeLabel(this, "Label6", "Scale to:", 8, kTop, 200, 13);
    bar_ = MakeScrollBar(this, "hsTScale", 8, kTop + 18, 489, 17, tools::kScaleMax,
                         tools::kScaleLargeChange, tools::kScaleDefault);
    label_ = MakeLabel(this, "lblTScale", "", 8, kTop + 40, 200, 13);
    const common::NumberSeparators separators = Context().Separators();
    FollowBar(bar_, label_, [separators](int v) { return tools::ScaleLabel(v, separators); });
    supports_ = MakeCheckBox(this, "chkTScale", "Rescale Support Nodes with Track", 8, kTop + 62,
                             300, 17, true);
    QPushButton* button = MakeButton(this, "btnTScale", "Scale", 8, kTop + 90, 97, 23);
    connect(button, &QPushButton::clicked, this, [this] {
        tools::ScaleTrack(Context().Doc().Track, tools::ScaleFactor(bar_->value()),
                          Ticked(supports_));
        TrackChanged();
    });
}

RotatePage::RotatePage(ShellContext& context, QWidget* parent) : ToolPage(context, parent) {
    MakeLabel(this, "Label7", "Rotate:", 8, kTop, 200, 13);
    bar_ = MakeScrollBar(this, "hsTRotate", 8, kTop + 18, 489, 17, tools::kRotateMax,
                         tools::kRotateLargeChange, tools::kRotateDefault);
    label_ = MakeLabel(this, "lblTRotate", "", 8, kTop + 40, 200, 13);
    FollowBar(bar_, label_, [](int v) { return tools::RotateLabel(v); });
    supports_ = MakeCheckBox(this, "chkTRotate", "Rotate Support Nodes with Track", 8, kTop + 62,
                             300, 17, true);
    QPushButton* button = MakeButton(this, "btnTRotate", "Rotate", 8, kTop + 90, 97, 23);
    connect(button, &QPushButton::clicked, this, [this] {
        tools::RotateTrack(Context().Doc().Track, tools::RotateAngle(bar_->value()),
                           Ticked(supports_));
        TrackChanged();
    });
}

}  // namespace railkit::shell
