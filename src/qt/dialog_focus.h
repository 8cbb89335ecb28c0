// The keyboard's focus across a modal dialog: the window that had it is active again after the
// dialog, with the focus on the control that had it (a desktop may leave no window active, or
// the focus on nothing, when a dialog closes).
#pragma once

#include <QPointer>
#include <QWidget>

namespace railkit::qt {

class DialogFocus {
  public:
    // Remembers the active window (else the window of owner, when given) and its focus widget.
    explicit DialogFocus(QWidget* owner = nullptr);
    // Activates the window again and gives the focus back to its control, when both are still
    // shown and the control can take it.
    ~DialogFocus();
    DialogFocus(const DialogFocus&) = delete;
    DialogFocus& operator=(const DialogFocus&) = delete;

  private:
    QPointer<QWidget> window_;
    QPointer<QWidget> focus_;
};

}  // namespace railkit::qt
