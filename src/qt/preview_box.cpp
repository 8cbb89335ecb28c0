#include "qt/preview_box.h"

#include <QPainter>

namespace railkit::qt {

PreviewBox::PreviewBox(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    picture_ = QImage(preview::kPreviewSize, preview::kPreviewSize, QImage::Format_RGB888);
    picture_.fill(Qt::black);
}

void PreviewBox::SetPicture(const preview::RasterSurface& surface, double ratio) {
    picture_ = QImage(surface.Data(), surface.Width(), surface.Height(), surface.Stride(),
                      QImage::Format_RGB888)
                   .copy();
    picture_.setDevicePixelRatio(ratio > 0 ? ratio : 1.0);
    update();
}

void PreviewBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), picture_);
}

}  // namespace railkit::qt
