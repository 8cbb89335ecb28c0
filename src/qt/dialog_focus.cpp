#include "qt/dialog_focus.h"

#include <QApplication>

namespace railkit::qt {

DialogFocus::DialogFocus(QWidget* owner) {
    QWidget* window = QApplication::activeWindow();
    if (window == nullptr && owner != nullptr) window = owner->window();
    if (window == nullptr) return;
    window_ = window;
    focus_ = window->focusWidget();
}

DialogFocus::~DialogFocus() {
    if (window_ == nullptr || !window_->isVisible()) return;
    if (focus_ != nullptr && focus_->isVisible() && focus_->isEnabled() &&
        focus_->window() == window_) {
        focus_->setFocus(Qt::ActiveWindowFocusReason);
    }
    window_->activateWindow();
}

}  // namespace railkit::qt
