// pbNLEnvOrganize: a sunken picture box used as a progress bar.
#pragma once

#include <QFrame>
#include <QImage>
#include <cstdint>

namespace railkit::qt {

class ProgressBox : public QFrame {
  public:
    explicit ProgressBox(QWidget* parent = nullptr);
    // Clears the drawing area to the panel colour.
    void Clear();
    // Fills the first percent of the width with colour (0xRRGGBB).
    void FillPercent(int percent, std::uint32_t colour);
    const QImage& Picture() const { return picture_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage picture_;
};

}  // namespace railkit::qt
