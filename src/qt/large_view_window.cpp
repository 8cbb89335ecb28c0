#include "qt/large_view_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "preview/raster_surface.h"

namespace railkit::qt {
ViewPane::ViewPane(const app::Session& session, app::LargeViewModel& model, int pane,
                   QWidget* parent)
    : QWidget(parent), session_(session), model_(model), pane_(pane) {
    setMinimumSize(160, 120);
    setCursor(Qt::OpenHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ViewPane::Redraw() {
    const preview::Viewport& viewport = model_.View(pane_);
    preview::RasterSurface surface(viewport.Width, viewport.Height);
    const preview::ViewSide side =
        pane_ == app::LargeViewModel::kPlanPane ? preview::ViewSide::Plan : preview::ViewSide::Side;
    app::DrawLargeView(session_.Doc(), side, viewport, surface);
    if (colours_ != nullptr) colours_->DrawOver(session_.Doc(), side, viewport, surface);
    if (model_.Place()) app::DrawPlaceMark(side, viewport, *model_.Place(), surface);
    picture_ = QImage(surface.Data(), surface.Width(), surface.Height(), surface.Stride(),
                      QImage::Format_RGB888)
                   .copy();
    update();
}

void ViewPane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(0, 0, picture_);
}

void ViewPane::resizeEvent(QResizeEvent*) {
    model_.Resize(session_.Doc(), pane_, width(), height());
    Redraw();
}

void ViewPane::wheelEvent(QWheelEvent* event) {
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0) return;
    const QPointF at = event->position();
    model_.Wheel(pane_, notches, at.x(), at.y());
    Redraw();
    event->accept();
}

void ViewPane::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    model_.Press(pane_, at.x(), at.y());
    setCursor(Qt::ClosedHandCursor);
}

void ViewPane::mouseMoveEvent(QMouseEvent* event) {
    const QPoint now = event->position().toPoint();
    if (model_.Drag(now.x(), now.y())) Redraw();
}

void ViewPane::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    model_.Release();
    setCursor(Qt::OpenHandCursor);
}

LargeViewWindow::LargeViewWindow(const app::Session& session, app::Services& services,
                                 QWidget* parent)
    : SecondaryWindow(parent), session_(session), services_(services), colours_([this] {
          // On the analysis thread: the result is taken on the window's own.
          QMetaObject::invokeMethod(
              this, [this] { ColoursReady(); }, Qt::QueuedConnection);
      }) {
    setObjectName("frmLargeView");
    setWindowTitle(QString::fromStdString(app::LargeViewTitle(session.Doc())));
    setWindowIcon(parent != nullptr ? parent->windowIcon() : QApplication::windowIcon());
    plan_ = new ViewPane(session, model_, app::LargeViewModel::kPlanPane, this);
    plan_->setObjectName("pbLargePlan");
    side_ = new ViewPane(session, model_, app::LargeViewModel::kSidePane, this);
    side_->setObjectName("pbLargeSide");
    plan_->SetColours(&colours_);
    side_->SetColours(&colours_);
    fit_ = new QPushButton(app::kLargeFitCaption, this);
    fit_->setObjectName("btnLargeFit");
    export_ = new QPushButton(app::kLargeExportCaption, this);
    export_->setObjectName("btnLargeExport");
    connect(fit_, &QPushButton::clicked, this, [this] { Fit(); });
    connect(export_, &QPushButton::clicked, this, [this] { Export(); });
    for (QObject* watched :
         {static_cast<QObject*>(this), static_cast<QObject*>(fit_), static_cast<QObject*>(export_),
          static_cast<QObject*>(plan_), static_cast<QObject*>(side_)}) {
        watched->installEventFilter(this);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(fit_);
    buttons->addWidget(export_);
    buttons->addStretch(1);
    auto* panes = new QHBoxLayout;
    panes->setSpacing(4);
    panes->addWidget(plan_, 1);
    panes->addWidget(side_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(panes, 1);
    resize(960, 540);
}

void LargeViewWindow::Present() { ShowInFront(); }

void LargeViewWindow::Redraw() {
    plan_->Redraw();
    side_->Redraw();
}

void LargeViewWindow::DocumentChanged() {
    setWindowTitle(QString::fromStdString(app::LargeViewTitle(session_.Doc())));
    model_.DocumentChanged(session_.Doc());
    colours_.SetSettings(session_.AnalysisSettings(), session_.Doc());
    Redraw();
}

void LargeViewWindow::SetColouring(int choice) {
    colours_.SetColouring(static_cast<analysis::RideColouring>(choice), session_.AnalysisSettings(),
                          session_.Doc());
    Redraw();
}

void LargeViewWindow::ColoursReady() {
    if (colours_.Update()) Redraw();
}

void LargeViewWindow::FinishColours() {
    colours_.Finish();
    Redraw();
}

void LargeViewWindow::Fit() {
    model_.Fit(session_.Doc());
    Redraw();
}

void LargeViewWindow::ShowPlace(const Vector3& point) {
    model_.ShowPlace(point);
    Redraw();
}

bool LargeViewWindow::ExportTo(const QString& path, bool quiet) {
    const common::Status written =
        app::ExportLargeView(session_.Doc(), model_.Views(), path.toStdString());
    if (!written && !quiet) {
        QMessageBox::warning(this, app::kExportTitle, QString::fromStdString(written.Message));
    }
    return written.Ok;
}

void LargeViewWindow::Export() {
    app::AskAndExportLargeView(services_, app::OwnerHandle{this}, session_.Doc(), model_.Views());
}

bool LargeViewWindow::TakeKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers =
        key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    std::optional<app::LargeViewKey> action;
    if (modifiers == Qt::NoModifier) {
        switch (key.key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Enter presses the focused button, as Space does.
                if (QApplication::focusWidget() == fit_ || QApplication::focusWidget() == export_) {
                    static_cast<QPushButton*>(QApplication::focusWidget())->click();
                    return true;
                }
                return false;
            case Qt::Key_Escape:
                action = app::LargeViewKey::Close;
                break;
            case Qt::Key_Left:
                action = app::LargeViewKey::PanLeft;
                break;
            case Qt::Key_Right:
                action = app::LargeViewKey::PanRight;
                break;
            case Qt::Key_Up:
                action = app::LargeViewKey::PanUp;
                break;
            case Qt::Key_Down:
                action = app::LargeViewKey::PanDown;
                break;
            default:
                if (key.text().size() == 1) {
                    action = app::LargeViewCharacterKey(key.text().at(0).unicode());
                }
                break;
        }
    } else if (modifiers == Qt::AltModifier && key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z) {
        // The buttons' access keys, when the window's own shortcuts did not take them.
        action = app::LargeViewAltKey(static_cast<char>('A' + (key.key() - Qt::Key_A)));
    }
    if (!action) return false;
    switch (model_.Key(session_.Doc(), *action)) {
        case app::LargeViewReply::Close:
            close();
            break;
        case app::LargeViewReply::Redraw:
            Redraw();
            break;
        case app::LargeViewReply::Export:
            Export();
            break;
        case app::LargeViewReply::None:
            break;
    }
    return true;
}

bool LargeViewWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && TakeKey(*static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace railkit::qt
