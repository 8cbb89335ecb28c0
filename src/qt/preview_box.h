// pbView: a 224 x 224 picture box with a sunken border around a 220 x 220 drawing area that shows
// the core's raster surface.
#pragma once

#include <QFrame>
#include <QImage>

#include "preview/raster_surface.h"

namespace railkit::qt {

class PreviewBox : public QFrame {
  public:
    explicit PreviewBox(QWidget* parent = nullptr);

    // Shows a copy of surface's pixels.
    void SetPicture(const preview::RasterSurface& surface);
    // The picture shown, 220 x 220, black before the first drawing.
    const QImage& Picture() const { return picture_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage picture_;
};

}  // namespace railkit::qt
