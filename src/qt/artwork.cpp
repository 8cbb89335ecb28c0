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
    // The sizes and the drawing of the Windows program's icon file (tools/icons).
    for (int side : {16, 24, 32, 48, 256}) {
        const preview::RgbaImage image =
            preview::RenderIcon(preview::Picture::ProgramIcon, 0, side, side);
        icon.addPixmap(QPixmap::fromImage(QImage(image.Pixels.data(), image.Width, image.Height,
                                                 4 * image.Width, QImage::Format_RGBA8888)
                                              .copy()));
    }
    return icon;
}

}  // namespace railkit::qt
