#include "qt/large_view_window.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

#include "app/large_view.h"
#include "preview/raster_surface.h"

namespace railkit::qt {
namespace {

// The zoom of one wheel notch (120 units).
constexpr double kNotchZoom = 1.25;

preview::Viewport FitPane(const app::Document& doc, preview::ViewSide side, int width, int height) {
    const preview::ViewPair views = app::FitLargeView(doc, width, height);
    return side == preview::ViewSide::Plan ? views.Plan : views.Side;
}

}  // namespace

ViewPane::ViewPane(const app::Session& session, preview::ViewSide side, QWidget* parent)
    : QWidget(parent), session_(session), side_(side) {
    setMinimumSize(160, 120);
    setCursor(Qt::OpenHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ViewPane::Fit() {
    viewport_ = FitPane(session_.Doc(), side_, std::max(width(), 1), std::max(height(), 1));
    followsFit_ = true;
    Redraw();
}

void ViewPane::Redraw() {
    preview::RasterSurface surface(viewport_.Width, viewport_.Height);
    app::DrawLargeView(session_.Doc(), side_, viewport_, surface);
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
    if (followsFit_) {
        Fit();
        return;
    }
    viewport_ = preview::Resize(viewport_, width(), height());
    Redraw();
}

void ViewPane::wheelEvent(QWheelEvent* event) {
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0) return;
    const QPointF at = event->position();
    viewport_ = preview::ZoomAbout(viewport_, std::pow(kNotchZoom, notches), at.x(), at.y());
    followsFit_ = false;
    Redraw();
    event->accept();
}

void ViewPane::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    last_ = event->position().toPoint();
    setCursor(Qt::ClosedHandCursor);
}

void ViewPane::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    const QPoint now = event->position().toPoint();
    viewport_ = preview::Pan(viewport_, now.x() - last_.x(), now.y() - last_.y());
    followsFit_ = false;
    last_ = now;
    Redraw();
}

void ViewPane::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = false;
    setCursor(Qt::OpenHandCursor);
}

LargeViewWindow::LargeViewWindow(const app::Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session) {
    setObjectName("frmLargeView");
    setWindowTitle(app::kLargeViewTitle);
    plan_ = new ViewPane(session, preview::ViewSide::Plan, this);
    plan_->setObjectName("pbLargePlan");
    side_ = new ViewPane(session, preview::ViewSide::Side, this);
    side_->setObjectName("pbLargeSide");
    auto* fit = new QPushButton(app::kLargeFitCaption, this);
    fit->setObjectName("btnLargeFit");
    auto* exportButton = new QPushButton(app::kLargeExportCaption, this);
    exportButton->setObjectName("btnLargeExport");
    connect(fit, &QPushButton::clicked, this, [this] { Fit(); });
    connect(exportButton, &QPushButton::clicked, this, [this] { Export(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(fit);
    buttons->addWidget(exportButton);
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

void LargeViewWindow::DocumentChanged() {
    plan_->Redraw();
    side_->Redraw();
}

void LargeViewWindow::Fit() {
    plan_->Fit();
    side_->Fit();
}

bool LargeViewWindow::ExportTo(const QString& path, bool quiet) {
    const common::Status written = app::ExportLargeView(
        session_.Doc(), {plan_->Viewport(), side_->Viewport()}, path.toStdString());
    if (!written && !quiet) {
        QMessageBox::warning(this, app::kExportTitle, QString::fromStdString(written.Message));
    }
    return written.Ok;
}

void LargeViewWindow::Export() {
    // "Description|pattern|..." as Qt writes a filter: "Description;;...".
    const QStringList parts = QString(app::kExportFilter).split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) filters << parts[i];
    const QString path =
        QFileDialog::getSaveFileName(this, app::kExportTitle, QString(), filters.join(";;"));
    if (!path.isEmpty()) ExportTo(path);
}

}  // namespace railkit::qt
