// The large view on Qt: a resizable window with the plan and side views of the document, drawn
// by the core at the panes' size. The application layer's LargeViewModel keeps the zoom, the
// panning and whether each pane still follows the fit; the window forwards the wheel, drags,
// sizes and keys to it and draws what it says.
#pragma once

#include <QImage>
#include <QWidget>

#include "app/large_view.h"
#include "app/ride_view.h"
#include "app/session.h"
#include "qt/secondary_window.h"

class QPushButton;

namespace railkit::qt {

// One view of the document through its pane's viewport in the model.
class ViewPane : public QWidget {
  public:
    ViewPane(const app::Session& session, app::LargeViewModel& model, int pane,
             QWidget* parent = nullptr);

    // Draws the document again through the model's viewport.
    void Redraw();
    const preview::Viewport& Viewport() const { return model_.View(pane_); }
    // The track colours drawn over the view (none until set).
    void SetColours(const app::TrackColours* colours) { colours_ = colours; }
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
    app::LargeViewModel& model_;
    int pane_;
    const app::TrackColours* colours_ = nullptr;
    QImage picture_;
};

class LargeViewWindow : public SecondaryWindow {
  public:
    // services asks for the export's file name and tells of a failed export.
    LargeViewWindow(const app::Session& session, app::Services& services,
                    QWidget* parent = nullptr);

    // Shows the window (inside the screen's work area the first time) and brings it to the
    // front.
    void Present();
    // The document changed: the panes that follow the fit frame it anew, the others keep their
    // zoom; the title names the file.
    void DocumentChanged();
    // Both panes frame the whole document.
    void Fit();
    // Both panes show point (metres) in their middle, close enough to see it.
    void ShowPlace(const Vector3& point);
    // Writes both views to path (".png" or ".svg"); a failure is shown in a message box unless
    // quiet. True when written.
    bool ExportTo(const QString& path, bool quiet = false);

    ViewPane* Plan() const { return plan_; }
    ViewPane* Side() const { return side_; }
    const app::LargeViewModel& Model() const { return model_; }
    // Colours the track plain (0), by speed (1) or by vertical g (2), with a legend.
    void SetColouring(int choice);
    const app::TrackColours& Colours() const { return colours_; }
    // Waits for the colours' analysis and draws them (tests; the window itself never waits).
    void FinishColours();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Export();
    void Redraw();
    // The analysis thread has new colours: takes them and redraws.
    void ColoursReady();
    // Handles a key of the window or one of its buttons; true when it was the large view's.
    bool TakeKey(const QKeyEvent& key);

    const app::Session& session_;
    app::Services& services_;
    app::LargeViewModel model_;
    app::TrackColours colours_;
    ViewPane* plan_;
    ViewPane* side_;
    QPushButton* fit_;
    QPushButton* export_;
};

}  // namespace railkit::qt
