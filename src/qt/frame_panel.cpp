#include "qt/frame_panel.h"

#include <QPainter>
#include <QResizeEvent>

namespace railkit::qt {

std::array<QLine, 4> FrameBorderLines(int width, int height) {
    // QLine ends are inclusive pixels: (W - 1) is the last column, (H - 1) the last row.
    return {QLine(0, 0, width - 1, 0), QLine(0, 0, 0, height - 1),
            QLine(width - 1, 0, width - 1, height - 1),
            QLine(0, height - 1, width - 1, height - 1)};
}

FramePanel::FramePanel(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    border_ = FrameBorderLines(width(), height());
}

void FramePanel::resizeEvent(QResizeEvent* event) {
    border_ = FrameBorderLines(event->size().width(), event->size().height());
    QWidget::resizeEvent(event);
}

void FramePanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor highlight = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Shadow);
    painter.setPen(highlight);
    painter.drawLine(border_[0]);
    painter.drawLine(border_[1]);
    painter.setPen(shadow);
    painter.drawLine(border_[2]);
    painter.drawLine(border_[3]);
}

}  // namespace railkit::qt
