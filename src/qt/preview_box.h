// pbView: a picture box with a sunken border (224 x 224 at the design size) around the drawing
// area that shows the core's raster surface, drawn at the area's own device pixels.
#pragma once

#include <QFrame>
#include <QImage>

#include "preview/raster_surface.h"

namespace railkit::qt {

class PreviewBox : public QFrame {
  public:
    explicit PreviewBox(QWidget* parent = nullptr);

    // Shows a copy of surface's pixels, drawn at ratio device pixels per pixel of the box.
    void SetPicture(const preview::RasterSurface& surface, double ratio = 1.0);
    // The picture shown, in device pixels (220 x 220 at the design size and 96 dpi), black
    // before the first drawing.
    const QImage& Picture() const { return picture_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage picture_;
};

}  // namespace railkit::qt
