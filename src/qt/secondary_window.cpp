#include "qt/secondary_window.h"

#include <QScreen>

#include "app/window_placement.h"

namespace railkit::qt {
namespace {

QRect ToQRect(const app::Rect& r) { return QRect(r.Left, r.Top, r.Width, r.Height); }
app::Rect FromQRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

}  // namespace

void SecondaryWindow::ShowInFront() {
    if (!placed_) {
        const QWidget* over = parentWidget() != nullptr ? parentWidget() : this;
        QScreen* screen = over->screen();
        const QRect work = screen->availableGeometry();
        const QRect owner = parentWidget() != nullptr ? parentWidget()->frameGeometry() : work;
        setGeometry(ToQRect(app::PlaceOver(FromQRect(owner), width(), height(), FromQRect(work))));
        show();
        // Once the frame is known, the whole frame goes inside.
        const QRect frame = frameGeometry();
        const QRect placed = ToQRect(app::PlaceInWorkArea(FromQRect(frame), FromQRect(work)));
        if (placed != frame) {
            resize(size() - (frame.size() - placed.size()));
            move(placed.topLeft());
        }
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
}

}  // namespace railkit::qt
