#include "shell/main_window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QScreen>

#include "geometry/element_curve.h"
#include "geometry/track_curve.h"
#include "preview/element_preview.h"
#include "preview/raster_surface.h"
#include "preview/track_preview.h"
#include "shell/artwork.h"
#include "shell/click_label.h"
#include "shell/frame_panel.h"
#include "shell/page_widgets.h"
#include "shell/pages/backwards_page.h"
#include "shell/pages/element_pages.h"
#include "shell/pages/env_organizer_page.h"
#include "shell/pages/file_association_page.h"
#include "shell/pages/mirror_page.h"
#include "shell/pages/overview_page.h"
#include "shell/pages/remove_page.h"
#include "shell/pages/renamer_page.h"
#include "shell/pages/shuttle_page.h"
#include "shell/pages/smoother_page.h"
#include "shell/pages/start_page.h"
#include "shell/pages/transform_pages.h"
#include "shell/pages/tunnel_page.h"
#include "shell/preview_box.h"
#include "shell/ui_fonts.h"

namespace railkit::shell {

namespace {

constexpr const char* kPageTitles[kPageCount] = {
    "About NoLimits Rail-Kit...",
    "Track Tool: Overview",
    "Track Tool: Remove Data",
    "Track Tool: Move",
    "Track Tool: Scale",
    "Track Tool: Rotate",
    "Track Tool: Mirror",
    "Track Tool: Tunnel Test",
    "Track Tool: Shuttle Make",
    "Track Tool: Backwards Rebuild",
    "Element Tool: Reverse",
    "Element Tool: Rotate",
    "NoLimits Tool: Environment Organizer",
    "NoLimits Tool: File Association",
    "Track Tool: Node Smoother",
    "Track Tool: 3DS Renamer",
};

constexpr const char* kTrackToolCaptions[11] = {
    "Overview",      "Remove Data",  "Move",
    "Scale",         "Rotate",       "Mirror",
    "Tunnel Test",   "Shuttle Make", "Backwards Rebuild",
    "Node Smoother", "3DS Renamer"};

// The page a track tool label shows: labels 0 .. 8 pages 1 .. 9, label 9 page 14, label 10
// page 15.
int TrackLabelPage(int index) { return index <= 8 ? index + 1 : index + 5; }

}  // namespace

const char* PageTitle(int page) { return page >= 0 && page < kPageCount ? kPageTitles[page] : ""; }

bool PageShowsPreviews(int page) { return (page >= 3 && page <= 6) || page == 10 || page == 11; }

MainWindow::MainWindow(const ShellServices& services, QWidget* parent)
    : QMainWindow(parent), services_(services) {
    setObjectName("frmMain");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(kDesignCaption);
    setWindowIcon(WindowIcon());
    setFont(UiFont());

    auto* client = new QWidget(this);
    client->setObjectName("frmMainClient");
    client->setFixedSize(633, 445);
    setCentralWidget(client);

    BuildToolColumn(client);
    BuildTitleBar(client);
    BuildPages(client);
    BuildMenus();

    adjustSize();
    setFixedSize(size());
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildToolColumn(QWidget* client) {
    auto* column = Place<FramePanel>(client, "ucFrame1", 4, 4, 117, 437);
    MakeLabel(column, "Label1", "NoLimits Rail-Kit", 4, 4, 101, 13, true);
    MakeLabel(column, "Label2", "Track Tools", 8, 24, 89, 13, true);
    for (int i = 0; i < 11; ++i) {
        auto* label = Place<ClickLabel>(column, ArrayName("lblTrackTools", i), 12, 40 + 16 * i,
                                        i >= 8 ? 97 : 89, 13);
        label->setFont(UiFont());
        label->setText(kTrackToolCaptions[i]);
        label->setCursor(Qt::PointingHandCursor);
        connect(label, &ClickLabel::clicked, this, [this, i] { ShowTab(TrackLabelPage(i)); });
        trackLabels_[i] = label;
    }
    MakeLabel(column, "Label3", "Element Tools", 8, 224, 89, 13, true);
    constexpr const char* kElementCaptions[2] = {"Reverse", "Rotate"};
    for (int i = 0; i < 2; ++i) {
        auto* label =
            Place<ClickLabel>(column, ArrayName("lblElementTools", i), 12, 240 + 16 * i, 89, 13);
        label->setFont(UiFont());
        label->setText(kElementCaptions[i]);
        label->setCursor(Qt::PointingHandCursor);
        connect(label, &ClickLabel::clicked, this, [this, i] { ShowTab(i + 10); });
        elementLabels_[i] = label;
    }
    MakeLabel(column, "Label4", "NoLimits Tools", 8, 280, 89, 13, true);
    constexpr const char* kNoLimitsCaptions[2] = {"Env-Organizer", "File Association"};
    for (int i = 0; i < 2; ++i) {
        auto* label =
            Place<ClickLabel>(column, ArrayName("lblNolimitsTools", i), 12, 296 + 16 * i, 89, 13);
        label->setFont(UiFont());
        label->setText(kNoLimitsCaptions[i]);
        label->setCursor(Qt::PointingHandCursor);
        connect(label, &ClickLabel::clicked, this, [this, i] { ShowTab(i + 12); });
        noLimitsLabels_[i] = label;
    }
    indicator_ = MakeLabel(column, "lblIndicator", ">", 4, 40, 6, 14, true);
}

void MainWindow::BuildTitleBar(QWidget* client) {
    auto* bar = Place<FramePanel>(client, "ucFrame2", 124, 4, 505, 25);
    for (int i = 0; i < 2; ++i) {
        auto* picture = Place<ClickLabel>(bar, ArrayName("imgToolBar", i), 4 + 24 * i, 4, 16, 16);
        picture->setPixmap(ToolbarPicture(i));
        picture->setToolTip(i == 0 ? "Open..." : "Save As...");
        picture->setCursor(Qt::PointingHandCursor);
        connect(picture, &ClickLabel::clicked, this, [this, i] {
            if (i == 0) {
                OpenDocument("");
            } else {
                SaveDocumentAs();
            }
        });
    }
    title_ = MakeLabel(bar, "lblTitle", kDesignCaption, 236, 6, 265, 13, true);
    title_->setAlignment(Qt::AlignRight | Qt::AlignTop);
}

void MainWindow::BuildPages(QWidget* client) {
    ShellContext& context = *this;
    pages_[0] = new StartPage(context, client);
    pages_[1] = new OverviewPage(context, client);
    pages_[2] = new RemovePage(context, client);
    pages_[3] = new MovePage(context, client);
    pages_[4] = new ScalePage(context, client);
    pages_[5] = new RotatePage(context, client);
    pages_[6] = new MirrorPage(context, client);
    pages_[7] = new TunnelPage(context, client);
    pages_[8] = new ShuttlePage(context, client);
    pages_[9] = new BackwardsPage(context, client);
    pages_[10] = new ElementReversePage(context, client);
    pages_[11] = new ElementRotatePage(context, client);
    pages_[12] = new EnvOrganizerPage(context, client);
    pages_[13] = new FileAssociationPage(context, client);
    pages_[14] = new SmootherPage(context, client);
    pages_[15] = new RenamerPage(context, client);
    for (int i = 0; i < kPageCount; ++i) {
        pages_[i]->setObjectName(ArrayName("ucFTab", i));
        pages_[i]->setGeometry(124, 32, 505, 409);
        pages_[i]->setVisible(false);
    }
    for (int i = 0; i < 2; ++i) {
        previews_[i] =
            Place<PreviewBox>(client, ArrayName("pbView", i), i == 0 ? 128 : 400, 36, 224, 224);
        previews_[i]->setVisible(false);
        previews_[i]->raise();
    }
}

common::NumberSeparators MainWindow::Separators() const {
    const QLocale locale;
    return {locale.groupSeparator().toStdString(), locale.decimalPoint().toStdString()};
}

void MainWindow::ShowTab(int page) {
    if (page < 0 || page >= kPageCount) return;
    for (ToolPage* p : pages_) p->setVisible(false);
    pages_[page]->setVisible(true);
    currentPage_ = page;
    title_->setText(PageTitle(page));
    const bool previews = PageShowsPreviews(page);
    if (page == 12 || page == 13) pages_[page]->Prepare();
    for (PreviewBox* box : previews_) {
        box->setVisible(previews);
        if (previews) box->raise();
    }

    QLabel* marked = nullptr;
    if (page >= 1 && page <= 9) marked = trackLabels_[page - 1];
    if (page == 10 || page == 11) marked = elementLabels_[page - 10];
    if (page == 12 || page == 13) marked = noLimitsLabels_[page - 12];
    if (page == 14) marked = trackLabels_[9];
    if (page == 15) marked = trackLabels_[10];
    if (marked != nullptr) indicator_->move(indicator_->x(), marked->y());
    indicator_->setVisible(marked != nullptr);
}

void MainWindow::UpdateMenus() {
    const std::int16_t kind = doc_.DocumentKind;
    if (kind != kNoDocument && kind != kTrackDocument && kind != kElementDocument) return;
    const bool track = kind == kTrackDocument;
    const bool element = kind == kElementDocument;
    trackMenu_->setEnabled(track);
    trackMenu_->menuAction()->setEnabled(track);
    elementMenu_->setEnabled(element);
    elementMenu_->menuAction()->setEnabled(element);
    saveAs_->setEnabled(track || element);
    for (ClickLabel* label : trackLabels_) label->setEnabled(track);
    for (ClickLabel* label : elementLabels_) label->setEnabled(element);
}

void MainWindow::SetTitle(const std::string& title) {
    setWindowTitle(QString::fromStdString(title));
}

void MainWindow::HasChanged() {
    doc_.DocumentChanged = true;
    SetTitle(DocumentTitle(doc_.DocumentPath, true));
}

void MainWindow::RefreshTrackPages() {
    doc_.TrackCurve = geometry::SampleTrackCurve(doc_.Track);
    preview::RasterSurface plan, side;
    preview::DrawTrackPreview(doc_.Track, doc_.TrackCurve, plan, side);
    previews_[0]->SetPicture(plan);
    previews_[1]->SetPicture(side);
    // The track tool modules in their order: Overview, Remove, Move, Scale, Rotate, Mirror,
    // Tunnel Test, Shuttle Make, Backwards, 3DS Renamer.
    for (int page : {1, 2, 3, 4, 5, 6, 7, 8, 9, 15}) pages_[page]->Refresh();
}

void MainWindow::RefreshElementPages() {
    doc_.ElementCurve = geometry::SampleElementCurve(doc_.Element);
    preview::RasterSurface plan, side;
    preview::DrawElementPreview(doc_.Element, doc_.ElementCurve, plan, side);
    previews_[0]->SetPicture(plan);
    previews_[1]->SetPicture(side);
    pages_[10]->Refresh();
    pages_[11]->Refresh();
}

void MainWindow::CentreOnScreen() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

}  // namespace railkit::shell
