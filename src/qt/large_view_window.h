// The large view on Qt: a resizable window with the plan and side views of the document, drawn
// by the core at the panes' size. The wheel zooms about the cursor, dragging pans, "Fit" frames
// the whole track or element, "Export..." writes both views as PNG or SVG; it follows every
// change of the document.
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

#include "app/session.h"
#include "preview/viewport.h"

class QLabel;
class QPushButton;

namespace railkit::qt {

// One view of the document through its own viewport.
class ViewPane : public QWidget {
  public:
    ViewPane(const app::Session& session, preview::ViewSide side, QWidget* parent = nullptr);

    // Frames the whole document at the pane's size.
    void Fit();
    // Draws the document again through the current viewport.
    void Redraw();
    const preview::Viewport& Viewport() const { return viewport_; }
    const QImage& Picture() const { return picture_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    const app::Session& session_;
    preview::ViewSide side_;
    preview::Viewport viewport_;
    // Until the user zooms or pans, a resize frames the whole document again.
    bool followsFit_ = true;
    bool dragging_ = false;
    QPoint last_;
    QImage picture_;
};

class LargeViewWindow : public QWidget {
  public:
    explicit LargeViewWindow(const app::Session& session, QWidget* parent = nullptr);

    // The document changed: both panes draw it again at their current zoom.
    void DocumentChanged();
    // Both panes frame the whole document.
    void Fit();
    // Writes both views to path (".png" or ".svg"); a failure is shown in a message box unless
    // quiet. True when written.
    bool ExportTo(const QString& path, bool quiet = false);

    ViewPane* Plan() const { return plan_; }
    ViewPane* Side() const { return side_; }

  private:
    void Export();

    const app::Session& session_;
    ViewPane* plan_;
    ViewPane* side_;
};

}  // namespace railkit::qt
