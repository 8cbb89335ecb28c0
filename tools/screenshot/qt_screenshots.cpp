// railkit-screenshots OUTDIR: renders every page of the window, with the bundled sample track
// (the element pages with the sample element), to OUTDIR/page_NN.png, the other windows, and
// some pages with the window maximised (qt_maximised_<page>.png). The installation pages
// use a small made-up installation in a temporary folder and a registry in memory. OUTDIR/masks.txt
// lists the rectangles of the program's pictures in each file (scripts/compare-screenshots).
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/page_registry.h"
#include "install/path_mapper.h"
#include "install/registry/memory_registry.h"
#include "qt/large_view_window.h"
#include "qt/main_window.h"
#include "qt/qt_services.h"
#include "qt/ride_analysis_window.h"
#include "qt/ui_fonts.h"

namespace {

using namespace railkit::qt;
namespace app = railkit::app;
namespace preview = railkit::preview;

// The screenshots open files by path only; every question gets its cancelling answer.
class NoDialogs : public app::Services {
  public:
    bool RunFileDialog(app::FileDialogRequest&) override { return false; }
    app::MessageAnswer ShowMessage(const app::MessageRequest&) override {
        return app::MessageAnswer::No;
    }
    void OpenUrl(const std::string&) override {}
    void ProcessPendingEvents() override { QApplication::processEvents(); }
};

void Write(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(content);
}

// An installation with three environments, two of them still to organize.
QString MakeInstallation(const QTemporaryDir& folder) {
    const QString root = folder.filePath("NoLimits");
    QDir().mkpath(root + "/Environments/Desert");
    Write(root + "/NoLimitsSimulator.exe", "");
    Write(root + "/Environments/Alpine.env", "sky.texture.path = Environments/alpine_sky.bmp\r\n");
    Write(root + "/Environments/Coast.env", "sea.texture.path = Environments/coast_sea.bmp\r\n");
    Write(root + "/Environments/Desert.env", "sky.texture.path = Environments/Desert/sky.bmp\r\n");
    return root + "/";
}

// Lets the window handle what waits for ms milliseconds.
void Wait(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The name of a picture row in masks.txt ("artwork:logo", "artwork:toolbar_1").
std::string ArtName(const app::ControlRow& row) {
    switch (row.Picture) {
        case preview::Picture::Toolbar:
            return "artwork:toolbar_" + std::to_string(row.Index);
        case preview::Picture::Logo:
            return "artwork:logo";
        case preview::Picture::TrackFileIcon:
            return "artwork:file_icon_" + std::to_string(row.Index);
        case preview::Picture::ElementFileIcon:
        case preview::Picture::ProgramIcon:
        case preview::Picture::None:
            break;
    }
    return "artwork:icon_preview";
}

// The folder the pictures' own images go to (see ListArtwork).
QString coverageFolder;

// Adds the rectangles (in the picture's pixels) of the visible pictures of window to masks.
// offset is where the window's client area lies in the picture (in window pixels). Each
// rectangle is where the picture itself lies, and its line names the picture as the window
// shows it, with its transparent parts, written once to coverageFolder: so that
// scripts/compare-screenshots --between can tell the picture from the panel behind it.
void ListArtwork(const QWidget& window, const QString& file, QString& masks,
                 QPoint offset = QPoint(0, 0)) {
    const double scale = window.devicePixelRatioF();
    for (int table = 0; table < app::kTableCount; ++table) {
        for (const app::ControlRow& row : app::Layout(table)) {
            if (row.Picture == preview::Picture::None &&
                row.Kind != app::ControlKind::IconPreview) {
                continue;
            }
            const auto* label =
                window.findChild<QLabel*>(QString::fromStdString(app::ObjectName(row)));
            if (label == nullptr || !label->isVisible()) continue;
            const QPixmap shown = label->pixmap();
            if (shown.isNull()) continue;
            // Where the label puts its pixmap, in the label's own layout pixels.
            const QRect inside =
                label->style()->itemPixmapRect(label->contentsRect(), label->alignment(), shown);
            const QPoint at = label->mapTo(&window, inside.topLeft()) + offset;
            // Qt rounds a layout position to the nearest device pixel.
            const int left = qRound(at.x() * scale);
            const int top = qRound(at.y() * scale);
            const QString name = QString::fromStdString(ArtName(row));
            const QString image = QString("coverage/%1_%2x%3.png")
                                      .arg(name.mid(name.indexOf(':') + 1))
                                      .arg(shown.width())
                                      .arg(shown.height());
            const QString path = QDir(coverageFolder).filePath(image);
            if (!QFile::exists(path))
                shown.toImage().convertToFormat(QImage::Format_RGBA8888).save(path);
            masks += QString("%1 %2 %3 %4 %5 %6 %7\n")
                         .arg(file, name)
                         .arg(left)
                         .arg(top)
                         .arg(shown.width())
                         .arg(shown.height())
                         .arg(image);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InstallFontSubstitutes();
    QApplication::setFont(UiFont());
    if (argc < 2) {
        std::fprintf(stderr, "usage: railkit-screenshots OUTDIR\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    coverageFolder = out;
    QDir(out).mkpath("coverage");

    QTemporaryDir folder;
    NoDialogs dialogs;
    railkit::install::MemoryRegistry registry;
    railkit::install::IdentityPathMapper paths;
    app::Environment environment;
    environment.Registry = &registry;
    environment.Paths = &paths;
    environment.OwnFolder = MakeInstallation(folder).toStdString();
    MainWindow window(dialogs, environment);
    const std::string samples = RAILKIT_SAMPLES_DIR;
    window.StartUp({QString::fromStdString(samples + "/Sample Coaster.nltrack")});
    window.show();
    window.CentreOnScreen();

    int failures = 0;
    QString masks;
    for (int page = 0; page < app::kPageCount; ++page) {
        // A tool page is shown with a document of its kind; the others keep the one loaded.
        const std::int16_t kind = app::PageOf(page).DocumentKind;
        if (kind != app::kNoDocument && kind != window.Session().Doc().DocumentKind) {
            window.Session().OpenDocument(samples + (kind == app::kElementDocument
                                                         ? "/Sample Element.nlelem"
                                                         : "/Sample Coaster.nltrack"));
        }
        window.Session().ShowTab(page);
        QApplication::processEvents();
        const QString name = QString("page_%1.png").arg(page, 2, 10, QChar('0'));
        const QString file = QDir(out).filePath(name);
        ListArtwork(window, name, masks);
        if (!window.grab().save(file)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(file));
            ++failures;
        }
    }
    auto save = [&](const QPixmap& picture, const char* name) {
        const QString file = QDir(out).filePath(name);
        if (!picture.save(file)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(file));
            ++failures;
        }
    };
    // A feedback line: tunnels toggled on the Tunnel Test page.
    window.Session().ShowTab(app::PageId::TunnelTest);
    window.Session().Press(app::FindControl("btnTTunnel_0"));
    QApplication::processEvents();
    ListArtwork(window, "qt_feedback.png", masks);
    save(window.grab(), "qt_feedback.png");
    // The Edit menu, open under the menu bar, naming the action it takes back.
    if (auto* edit = window.findChild<QMenu*>("mnuEdit")) {
        window.menuBar()->setActiveAction(edit->menuAction());
        for (int i = 0; i < 20 && !edit->isVisible(); ++i) Wait(20);
        Wait(100);
        const QRect frame = window.frameGeometry().united(edit->geometry());
        save(window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()),
             "qt_edit_menu.png");
        ListArtwork(window, "qt_edit_menu.png", masks,
                    window.geometry().topLeft() - frame.topLeft());
        edit->close();
        QApplication::processEvents();
    }
    // The large view, zoomed about its middle.
    window.Session().RequestLargeView();
    QApplication::processEvents();
    if (railkit::qt::LargeViewWindow* large = window.LargeView()) {
        large->resize(760, 560);
        Wait(100);
        save(large->grab(), "qt_large_view.png");
        // Coloured by speed, with its legend.
        window.Session().ChooseTrackColours(1);
        QApplication::processEvents();
        large->FinishColours();
        Wait(100);
        save(large->grab(), "qt_large_view_speed.png");
        window.Session().ChooseTrackColours(0);
        QApplication::processEvents();
    } else {
        std::fprintf(stderr, "no large view\n");
        ++failures;
    }
    // The Ride Analysis window, its cursor a third along the track.
    window.Session().RequestRideAnalysis();
    QApplication::processEvents();
    if (railkit::qt::RideAnalysisWindow* ride = window.RideAnalysis()) {
        ride->resize(1100, 760);
        ride->FinishAnalysis();
        Wait(100);
        const railkit::analysis::GraphRect& panel =
            ride->Model().Layout().Panels[railkit::analysis::kVerticalPanel];
        ride->Model().HoverAt(panel.Left + panel.Width / 3.0, panel.Top + 10);
        ride->CursorChanged();
        Wait(100);
        save(ride->grab(), "qt_ride_analysis.png");
        // Its Settings... form, as the services show it.
        QDialog form(ride);
        railkit::qt::BuildFormDialog(
            form, railkit::app::RideSettingsForm(window.Session().AnalysisSettings()));
        form.show();
        Wait(100);
        save(form.grab(), "qt_ride_settings.png");
        form.hide();
    } else {
        std::fprintf(stderr, "no ride analysis window\n");
        ++failures;
    }
    // The window maximised (no window manager runs on Xvfb: the maximised geometry is given
    // here): the pages, the previews and the controls below them follow the screen's size.
    if (QWidget* large = window.LargeView()) large->hide();
    if (QWidget* ride = window.RideAnalysis()) ride->hide();
    window.setWindowState(Qt::WindowMaximized);
    window.setGeometry(window.screen()->availableGeometry());
    Wait(200);
    struct Maximised {
        app::PageId Page;
        const char* Name;
    };
    const Maximised maximised[] = {{app::PageId::Start, "qt_maximised_start.png"},
                                   {app::PageId::Overview, "qt_maximised_overview.png"},
                                   {app::PageId::Move, "qt_maximised_move.png"},
                                   {app::PageId::ElementRotate, "qt_maximised_element_rotate.png"},
                                   {app::PageId::Mirror, "qt_maximised_mirror.png"}};
    for (const Maximised& shot : maximised) {
        const std::int16_t kind = app::PageOf(app::PageIndex(shot.Page)).DocumentKind;
        if (kind != app::kNoDocument && kind != window.Session().Doc().DocumentKind) {
            window.Session().OpenDocument(samples + (kind == app::kElementDocument
                                                         ? "/Sample Element.nlelem"
                                                         : "/Sample Coaster.nltrack"));
        }
        window.Session().ShowTab(shot.Page);
        Wait(100);
        ListArtwork(window, shot.Name, masks);
        save(window.grab(), shot.Name);
    }
    // The previews framing the whole track (View > Fit Previews).
    window.Session().SetPreviewsFit(true);
    Wait(100);
    ListArtwork(window, "qt_maximised_mirror_fit.png", masks);
    save(window.grab(), "qt_maximised_mirror_fit.png");
    window.Session().SetPreviewsFit(false);
    Write(QDir(out).filePath("masks.txt"), masks.toUtf8());
    return failures == 0 ? 0 : 1;
}
