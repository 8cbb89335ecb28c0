// The check window of the Qt view: the lines of the session's last check; activating one shows
// its place in the large view.
#pragma once

#include <QLabel>
#include <QListWidget>
#include <functional>

#include "app/document_export.h"
#include "qt/secondary_window.h"

namespace railkit::qt {

class CheckWindow : public SecondaryWindow {
  public:
    // showPlace is called with the point of a line the user clicks or activates.
    CheckWindow(std::function<void(const Vector3&)> showPlace, QWidget* parent = nullptr);

    // Shows list and brings the window to the front (the first time over the main window,
    // inside the work area).
    void Present(const app::CheckList& list);
    // Acts as a click on line row does.
    void Activate(int row);

    QListWidget* Lines() const { return lines_; }
    QLabel* Summary() const { return summary_; }

  private:
    std::function<void(const Vector3&)> showPlace_;
    app::CheckList list_;
    QLabel* summary_ = nullptr;
    QListWidget* lines_ = nullptr;
};

}  // namespace railkit::qt
