// The Ride Analysis window on Qt: the graphs with a cursor that follows the mouse, the plan and
// side views with the cursor's point marked, the figures at the cursor, the summary, the hot
// spots (a click shows one) and the export. The application layer's RideViewModel holds all of
// it; this window forwards the mouse and sizes and draws what the model says.
#pragma once

#include <QImage>
#include <QWidget>
#include <optional>

#include "app/ride_view.h"
#include "app/session.h"
#include "preview/raster_surface.h"
#include "qt/secondary_window.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace railkit::qt {

class RideAnalysisWindow;

// The graph picture, drawn by the core at the pane's size.
class RideGraphPane : public QWidget {
  public:
    explicit RideGraphPane(RideAnalysisWindow& window);
    void Redraw();
    const QImage& Picture() const { return picture_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    RideAnalysisWindow& window_;
    QImage picture_;
};

// One of the two views of the document, fitted, with the cursor's point marked. The view without
// the mark is kept, so that a moved cursor only marks it again.
class RideViewPane : public QWidget {
  public:
    RideViewPane(RideAnalysisWindow& window, preview::ViewSide side);
    // The document changed: the view again, then the mark.
    void Redraw();
    // The cursor moved: the kept view with the mark where it is now.
    void Remark();
    const QImage& Picture() const { return picture_; }
    // The viewport the view was drawn through last.
    const preview::Viewport& Viewport() const { return viewport_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    RideAnalysisWindow& window_;
    preview::ViewSide side_;
    std::optional<preview::RasterSurface> plain_;  // the view without the mark
    preview::Viewport viewport_;
    QImage picture_;
};

class RideAnalysisWindow : public SecondaryWindow {
  public:
    RideAnalysisWindow(app::Session& session, app::Services& services, QWidget* parent = nullptr);

    // Shows the window and brings it to the front (the first time over the main window, inside
    // the work area).
    void Present();
    // The document or the analysis settings changed (a tool, undo, open): starts the analysis
    // on the model's thread and redraws at once; the figures follow when it is done. A closed
    // window (hidden, kept for the next time) neither analyses nor draws: it catches up when it
    // is shown again.
    void DocumentChanged();
    // Waits for the analysis asked for last and shows it (tests; the window never waits).
    void FinishAnalysis();
    // The cursor moved (mouse or hot spot): the figures, the graph and the marks again.
    void CursorChanged();
    // Writes the graph or the points to path (.png, .svg, .csv); true when written.
    bool ExportTo(const QString& path);

    app::RideViewModel& Model() { return model_; }
    const app::Session& Session() const { return session_; }
    RideGraphPane* Graph() const { return graph_; }
    RideViewPane* Plan() const { return plan_; }
    RideViewPane* Side() const { return side_; }
    QLabel* Summary() const { return summary_; }
    QLabel* Figures() const { return figures_; }
    QListWidget* HotSpots() const { return hotSpots_; }
    QPushButton* SettingsButton() const { return settings_; }

  private:
    void FillTexts();
    // The analysis thread has a new analysis: takes it and shows it.
    void AnalysisReady();
    void ShowAnalysis();

    app::Session& session_;
    app::Services& services_;
    app::RideViewModel model_;
    RideGraphPane* graph_;
    RideViewPane* plan_;
    RideViewPane* side_;
    QLabel* summary_;
    QLabel* figures_;
    QListWidget* hotSpots_;
    QPushButton* export_;
    QPushButton* settings_;
    std::vector<std::string> shownSpots_;  // the rows the hot-spot list holds
    bool behind_ = true;                   // a change came while the window was hidden
};

}  // namespace railkit::qt
