// A label (or picture) that reports a click; a disabled one ignores clicks. It is in the Tab
// order: Enter or Space presses it, and a dotted frame shows when it has the focus.
#pragma once

#include <QLabel>

namespace railkit::qt {

class ClickLabel : public QLabel {
    Q_OBJECT
  public:
    explicit ClickLabel(QWidget* parent = nullptr);

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    bool pressed_ = false;
};

}  // namespace railkit::qt
