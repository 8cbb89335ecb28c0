#include "qt/artwork.h"

#include <QImage>
#include <cmath>

namespace railkit::qt {
namespace {

// The picture as a QImage of its own (not sharing image's pixels).
QImage Image(const preview::RgbaImage& image) {
    if (image.Width == 0 || image.Height == 0) return {};
    return QImage(image.Pixels.data(), image.Width, image.Height, 4 * image.Width,
                  QImage::Format_RGBA8888)
        .copy();
}

}  // namespace

QPixmap ArtPixmap(preview::Picture picture, int index, int width, int height, qreal ratio) {
    const int w = static_cast<int>(std::lround(width * ratio));
    const int h = static_cast<int>(std::lround(height * ratio));
    QPixmap pixmap = QPixmap::fromImage(Image(preview::RenderTransparent(picture, index, w, h)));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QIcon WindowIcon() {
    QIcon icon;
    // The sizes and the drawing of the Windows program's icon file (tools/icons).
    for (int side : {16, 24, 32, 48, 256}) {
        const preview::RgbaImage image =
            preview::RenderIcon(preview::Picture::ProgramIcon, 0, side, side);
        icon.addPixmap(QPixmap::fromImage(Image(image)));
    }
    return icon;
}

}  // namespace railkit::qt
