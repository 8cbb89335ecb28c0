#include "qt/artwork.h"

#include <QImage>
#include <cmath>

namespace railkit::qt {

QPixmap ArtPixmap(preview::Picture picture, int index, int width, int height, QColor background,
                  qreal ratio) {
    const int w = static_cast<int>(std::lround(width * ratio));
    const int h = static_cast<int>(std::lround(height * ratio));
    const preview::Rgb behind{static_cast<std::uint8_t>(background.red()),
                              static_cast<std::uint8_t>(background.green()),
                              static_cast<std::uint8_t>(background.blue())};
    const preview::RasterSurface raster = preview::RenderPicture(picture, index, w, h, behind);
    QPixmap pixmap = QPixmap::fromImage(QImage(raster.Data(), raster.Width(), raster.Height(),
                                               raster.Stride(), QImage::Format_RGB888)
                                            .copy());
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QIcon WindowIcon() {
    QIcon icon;
    for (int side : {16, 32, 48}) {
        icon.addPixmap(ArtPixmap(preview::Picture::ProgramIcon, 0, side, side, Qt::white, 1.0));
    }
    return icon;
}

}  // namespace railkit::qt
