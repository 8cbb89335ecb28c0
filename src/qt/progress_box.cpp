#include "qt/progress_box.h"

#include <QPainter>
#include <algorithm>

namespace railkit::qt {

ProgressBox::ProgressBox(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
}

void ProgressBox::Clear() {
    picture_.fill(palette().color(QPalette::Window));
    repaint();
}

void ProgressBox::FillPercent(int percent, std::uint32_t colour) {
    const int width = picture_.width() * std::clamp(percent, 0, 100) / 100;
    QPainter painter(&picture_);
    painter.fillRect(0, 0, width, picture_.height(),
                     QColor((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF));
    painter.end();
    repaint();
}

void ProgressBox::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    picture_ = QImage(contentsRect().size(), QImage::Format_RGB32);
    picture_.fill(palette().color(QPalette::Window));
}

void ProgressBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), picture_);
}

}  // namespace railkit::qt
