// frmMain on Qt: builds its widgets and menus from the application layer's tables, forwards what
// the user does to the session and draws the states the session reports.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <array>
#include <vector>

#include "app/layout.h"
#include "app/session.h"

class QAction;
class QButtonGroup;
class QDragEnterEvent;
class QDropEvent;

namespace railkit::qt {

class CheckWindow;
class LargeViewWindow;
class RideAnalysisWindow;

class MainWindow : public QMainWindow, public app::View {
  public:
    // The session gets services for its dialogs and environment for the registry, the path
    // translation and the program's own folder; the number separators come from QLocale.
    MainWindow(app::Services& services, const app::Environment& environment,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // Shows the window centred on its screen, then runs the session's start-up with the
    // command-line arguments (program name removed), so that its questions (the installation,
    // a file that will not open) come over the window.
    void StartUp(const QStringList& arguments);
    // Moves the window to the centre of its screen.
    void CentreOnScreen();
    // The window's normal rectangle (without the window manager's frame) and whether it is
    // maximised, as the session keeps it between runs.
    app::WindowPlacement Placement() const;

    app::Session& Session() { return session_; }
    const app::Session& Session() const { return session_; }
    // The widget made for a row of a table, null for none.
    QWidget* Widget(app::ControlRef control) const;
    // The action of menu row (for a menu, its menuAction()).
    QAction* MenuAction(int menuRow) const;

    // The large view, null until it was first opened.
    LargeViewWindow* LargeView() const { return largeView_; }
    // The Ride Analysis window, null until it was first opened.
    RideAnalysisWindow* RideAnalysis() const { return rideAnalysis_; }
    CheckWindow* Check() const { return check_; }
    // Asks for an exact amount for the bar of page (3, 4, 5 or 11) and gives it to the session.
    void AskAmount(int page);

    // app::View
    void Changed(const app::Changes& changes) override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Shows the window where it was when it last closed, when that fits a screen; else centred
    // at its design size.
    void ShowAtSavedPlace();
    // The client area has a new size or density: the session arranges the rows and draws the
    // previews at their new pixels.
    void ClientResized();
    void BuildTable(int table, QWidget* host);
    QWidget* MakeWidget(app::ControlRef control, const app::ControlRow& row, QWidget* parent);
    void BuildMenus();
    // Shows the states of the table's rows that differ from what is shown.
    void ApplyTable(int table);
    void ApplyRow(app::ControlRef control);
    void ApplyMenus();
    void ApplyPreviews();
    // Puts the keyboard's focus on the page's first control that takes it, in the Tab order.
    void FocusFirstControl(int page);
    void OpenLargeView();
    void OpenRideAnalysis();
    void OpenCheck();
    // Binds the double-click of the previews and the amount entry of the bars and their labels.
    void BindExtras();

    app::Services& services_;  // the session's, also for the large view's export
    app::Session session_;
    QWidget* client_ = nullptr;
    std::array<std::vector<QWidget*>, app::kTableCount> widgets_;
    std::array<std::vector<app::ControlState>, app::kTableCount> shown_;
    std::vector<QAction*> menuActions_;
    std::vector<bool> menuShown_;
    std::vector<QString> menuTexts_;
    std::vector<bool> menuVisible_;
    LargeViewWindow* largeView_ = nullptr;
    RideAnalysisWindow* rideAnalysis_ = nullptr;
    CheckWindow* check_ = nullptr;
};

}  // namespace railkit::qt
