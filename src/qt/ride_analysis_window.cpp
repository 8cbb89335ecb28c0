#include "qt/ride_analysis_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "preview/raster_surface.h"

namespace railkit::qt {
namespace {

QImage ToImage(const preview::RasterSurface& surface) {
    return QImage(surface.Data(), surface.Width(), surface.Height(), surface.Stride(),
                  QImage::Format_RGB888)
        .copy();
}

QString Lines(const std::vector<std::string>& lines) {
    QString text;
    for (const std::string& line : lines) {
        if (!text.isEmpty()) text += '\n';
        text += QString::fromStdString(line);
    }
    return text;
}

}  // namespace

RideGraphPane::RideGraphPane(RideAnalysisWindow& window) : QWidget(&window), window_(window) {
    setObjectName("pbRideGraph");
    setMinimumSize(400, 300);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void RideGraphPane::Redraw() {
    const analysis::RideGraphLayout& layout = window_.Model().Layout();
    preview::RasterSurface surface(layout.Width, layout.Height);
    window_.Model().Draw(surface);
    picture_ = ToImage(surface);
    update();
}

void RideGraphPane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(analysis::kGraphBackground.R, analysis::kGraphBackground.G,
                                    analysis::kGraphBackground.B));
    painter.drawImage(0, 0, picture_);
}

void RideGraphPane::resizeEvent(QResizeEvent*) {
    window_.Model().Resize(width(), height());
    Redraw();
}

void RideGraphPane::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    if (window_.Model().HoverAt(at.x(), at.y())) window_.CursorChanged();
}

void RideGraphPane::leaveEvent(QEvent*) {
    // The cursor stays where the mouse left the graph, so that its figures can be read.
}

RideViewPane::RideViewPane(RideAnalysisWindow& window, preview::ViewSide side)
    : QWidget(&window), window_(window), side_(side) {
    setObjectName(side == preview::ViewSide::Plan ? "pbRidePlan" : "pbRideSide");
    setMinimumSize(160, 120);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void RideViewPane::Redraw() {
    if (width() <= 0 || height() <= 0) return;
    plain_.emplace(width(), height());
    viewport_ =
        window_.Model().DrawPlainView(window_.Session().Doc(), side_, width(), height(), *plain_);
    Remark();
}

void RideViewPane::Remark() {
    if (!plain_ || plain_->Width() != width() || plain_->Height() != height()) {
        Redraw();
        return;
    }
    preview::RasterSurface surface = *plain_;
    window_.Model().DrawMark(side_, viewport_, surface);
    picture_ = ToImage(surface);
    update();
}

void RideViewPane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(0, 0, picture_);
}

void RideViewPane::resizeEvent(QResizeEvent*) { Redraw(); }

RideAnalysisWindow::RideAnalysisWindow(app::Session& session, app::Services& services,
                                       QWidget* parent)
    : SecondaryWindow(parent), session_(session), services_(services), model_([this] {
          // On the analysis thread: the result is taken on the window's own.
          QMetaObject::invokeMethod(
              this, [this] { AnalysisReady(); }, Qt::QueuedConnection);
      }) {
    setObjectName("frmRideAnalysis");
    setWindowIcon(parent != nullptr ? parent->windowIcon() : QApplication::windowIcon());
    graph_ = new RideGraphPane(*this);
    plan_ = new RideViewPane(*this, preview::ViewSide::Plan);
    side_ = new RideViewPane(*this, preview::ViewSide::Side);
    summary_ = new QLabel(this);
    summary_->setObjectName("lblRideSummary");
    summary_->setWordWrap(true);
    summary_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    figures_ = new QLabel(this);
    figures_->setObjectName("lblRideCursor");
    figures_->setWordWrap(true);
    auto* spotsCaption = new QLabel(app::kRideHotSpotsCaption, this);
    hotSpots_ = new QListWidget(this);
    hotSpots_->setObjectName("lstRideHotSpots");
    // Every row is one line of text in one font: the list lays its rows out from the first one's
    // size instead of measuring each (thousands of rows on a long track).
    hotSpots_->setUniformItemSizes(true);
    export_ = new QPushButton(app::kRideExportCaption, this);
    export_->setObjectName("btnRideExport");
    settings_ = new QPushButton(app::kRideSettingsCaption, this);
    settings_->setObjectName("btnRideSettings");
    // A click (or Enter) on a row shows that spot; merely moving the selection does not.
    auto show = [this](QListWidgetItem* item) {
        const int row = hotSpots_->row(item);
        if (row >= 0 && model_.ShowHotSpot(static_cast<std::size_t>(row))) CursorChanged();
    };
    connect(hotSpots_, &QListWidget::itemClicked, this, show);
    connect(hotSpots_, &QListWidget::itemActivated, this, show);
    connect(export_, &QPushButton::clicked, this,
            [this] { app::AskAndExportRide(services_, app::OwnerHandle{this}, model_); });
    // The session keeps the settings and tells every window that shows the analysis.
    connect(settings_, &QPushButton::clicked, this,
            [this] { session_.EditAnalysisSettings(app::OwnerHandle{this}); });

    auto* views = new QHBoxLayout;
    views->addWidget(plan_, 1);
    views->addWidget(side_, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(graph_, 3);
    left->addWidget(figures_);
    left->addLayout(views, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(summary_);
    right->addWidget(spotsCaption);
    right->addWidget(hotSpots_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(settings_);
    buttons->addWidget(export_);
    buttons->addStretch(1);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 3);
    layout->addLayout(right, 1);
    resize(1200, 800);
}

void RideAnalysisWindow::Present() {
    ShowInFront();
    if (behind_) DocumentChanged();
}

void RideAnalysisWindow::DocumentChanged() {
    if (!isVisible()) {
        behind_ = true;
        return;
    }
    behind_ = false;
    model_.SetSettings(session_.AnalysisSettings(), session_.Doc());
    setWindowTitle(QString::fromStdString(app::RideWindowTitle(session_.Doc(), model_.Pending())));
    // The views show the document as it is now; until the analysis comes the graph and the texts
    // keep the last one.
    plan_->Redraw();
    side_->Redraw();
    if (!model_.Pending()) ShowAnalysis();
}

void RideAnalysisWindow::AnalysisReady() {
    if (model_.Update()) ShowAnalysis();
}

void RideAnalysisWindow::FinishAnalysis() {
    model_.Finish();
    if (model_.Update()) ShowAnalysis();
}

void RideAnalysisWindow::ShowAnalysis() {
    setWindowTitle(QString::fromStdString(app::RideWindowTitle(session_.Doc(), model_.Pending())));
    FillTexts();
    graph_->Redraw();
    // The views show the document already; only the mark moves with the new analysis.
    plan_->Remark();
    side_->Remark();
}

void RideAnalysisWindow::CursorChanged() {
    figures_->setText(QString::fromStdString(model_.CursorText()));
    graph_->Redraw();
    plan_->Remark();
    side_->Remark();
}

void RideAnalysisWindow::FillTexts() {
    summary_->setText(Lines(model_.SummaryLines()));
    figures_->setText(QString::fromStdString(model_.CursorText()));
    std::vector<std::string> rows = model_.HotSpotRows();
    // The list is built again only when its rows changed (a change often leaves them).
    if (hotSpots_->count() > 0 && rows == shownSpots_) return;
    shownSpots_ = rows;
    const QSignalBlocker quiet(hotSpots_);
    hotSpots_->clear();
    if (rows.empty()) {
        hotSpots_->addItem(app::kRideNoHotSpots);
        hotSpots_->item(0)->setFlags(Qt::NoItemFlags);
    }
    for (const std::string& row : rows) hotSpots_->addItem(QString::fromStdString(row));
}

bool RideAnalysisWindow::ExportTo(const QString& path) {
    return model_.Export(path.toStdString()).Ok;
}

}  // namespace railkit::qt
