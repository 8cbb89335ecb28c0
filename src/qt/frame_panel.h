// ucFrame: a panel that hosts other controls and draws a one-pixel raised edge around itself.
#pragma once

#include <QLine>
#include <QWidget>
#include <array>

namespace railkit::qt {

// The four edge lines of a panel of width by height pixels: top and left on the first row and
// column (3-D highlight), right and bottom on the last ones (3-D dark shadow).
std::array<QLine, 4> FrameBorderLines(int width, int height);

class FramePanel : public QWidget {
  public:
    explicit FramePanel(QWidget* parent = nullptr);

    // Border 0 .. 3 as laid out at the last resize.
    const std::array<QLine, 4>& Border() const { return border_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    std::array<QLine, 4> border_{};
};

}  // namespace railkit::qt
