// The base of the Qt view's secondary windows (large view, Ride Analysis, track check): a
// top-level window owned by the main window that opens centred over it, inside the work area of
// its screen.
#pragma once

#include <QWidget>

namespace railkit::qt {

class SecondaryWindow : public QWidget {
  protected:
    explicit SecondaryWindow(QWidget* parent) : QWidget(parent, Qt::Window) {}

    // Shows the window and brings it to the front. The first time it is centred over its parent
    // (the main window) and kept, frame and all, inside the work area of the parent's screen;
    // later it stays where the user left it.
    void ShowInFront();

  private:
    bool placed_ = false;
};

}  // namespace railkit::qt
