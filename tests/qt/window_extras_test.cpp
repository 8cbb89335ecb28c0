// The Qt bindings of the window's keyboard, Edit menu, recent files, drops, feedback line and
// large view. The behaviour behind them is tested in tests/app.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUrl>
#include <QWheelEvent>
#include <QtTest/QTest>
#include <cstdlib>
#include <string>

#include "app/large_view.h"
#include "app/layout.h"
#include "preview/palette.h"
#include "qt/check_window.h"
#include "qt/large_view_window.h"
#include "qt/main_window.h"
#include "qt/qt_settings.h"
#include "qt/ride_analysis_window.h"
#include "tests/app/scripted_services.h"
#include "tests/qt/window_fixture.h"

namespace railkit::qt {
namespace {

class ExtrasTest : public WindowFixture {
  protected:
    void Start(const QStringList& arguments = {}) {
        Build(services, arguments);
        window->show();
        QApplication::processEvents();
    }
    QAction* Action(const char* name) const {
        QAction* action = window->findChild<QAction*>(name);
        EXPECT_NE(action, nullptr) << name;
        return action;
    }
    // The feedback line at the foot of the tool column.
    QString Feedback() const {
        auto* label = window->findChild<QLabel*>("lblFeedback");
        EXPECT_NE(label, nullptr);
        return label != nullptr ? label->text() : QString();
    }
    void Press(const char* name) {
        window->Session().Press(app::FindControl(name));
        QApplication::processEvents();
    }

    app::testing::ScriptedServices services;
};

TEST_F(ExtrasTest, ShortcutsSitOnTheirMenuEntries) {
    Start();
    EXPECT_EQ(Action("mnuOpen")->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(Action("mnuSave")->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(Action("mnuSaveAs")->shortcut(), QKeySequence("Ctrl+Shift+S"));
    EXPECT_EQ(Action("mnuEditUndo")->shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_EQ(Action("mnuEditRedo")->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));
    EXPECT_EQ(Action("mnuExit")->shortcut(), QKeySequence("Ctrl+Q"));
    // Access keys in the captions: Alt+F opens File.
    EXPECT_EQ(window->findChild<QMenu*>("mnuF")->title(), "&File");
}

TEST_F(ExtrasTest, AltFOpensTheFileMenuAndF10ReachesTheMenuBar) {
    Start();
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    QMenuBar* bar = window->menuBar();
    auto* file = window->findChild<QMenu*>("mnuF");
    ASSERT_NE(file, nullptr);
    ASSERT_FALSE(bar->actions().isEmpty());
    EXPECT_EQ(bar->actions().first(), file->menuAction());

    QTest::keyClick(window.get(), Qt::Key_F10);
    QApplication::processEvents();
    EXPECT_EQ(bar->activeAction(), file->menuAction());
    file->close();
    bar->setActiveAction(nullptr);
    QApplication::processEvents();
    ASSERT_FALSE(file->isVisible());

    QTest::keyClick(window.get(), Qt::Key_F, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }, 2000));
    EXPECT_EQ(bar->activeAction(), file->menuAction());
    file->close();
}

// Every entry of every menu has an access key, none shared within its menu, and the keys work:
// Alt+T, then U, opens the Tunnel Test page; Alt+I, then A, the About page; Alt+N, then F, the
// File Association page.
TEST_F(ExtrasTest, EveryMenuEntryHasAnAccessKeyOfItsOwn) {
    Start({SampleTrack()});
    for (QMenu* menu : window->findChildren<QMenu*>()) {
        if (menu->objectName().isEmpty()) continue;  // not one of the window's menus
        QMap<QString, QString> used;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || action->text().isEmpty()) continue;
            const QString key = QKeySequence::mnemonic(action->text()).toString();
            EXPECT_FALSE(key.isEmpty())
                << menu->objectName().toStdString() << ": " << action->text().toStdString();
            EXPECT_FALSE(used.contains(key))
                << menu->objectName().toStdString() << ": " << action->text().toStdString()
                << " and " << used.value(key).toStdString() << " share " << key.toStdString();
            used.insert(key, action->text());
        }
    }
    const struct {
        const char* Menu;
        Qt::Key MenuKey;
        Qt::Key EntryKey;
        int Page;
    } cases[] = {{"mnuT", Qt::Key_T, Qt::Key_U, 7},
                 {"mnuH", Qt::Key_I, Qt::Key_A, 0},
                 {"mnuNL", Qt::Key_N, Qt::Key_F, 13}};
    for (const auto& c : cases) {
        auto* menu = window->findChild<QMenu*>(c.Menu);
        ASSERT_NE(menu, nullptr) << c.Menu;
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
        QTest::keyClick(window.get(), c.MenuKey, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) << c.Menu;
        QTest::keyClick(menu, c.EntryKey);
        QApplication::processEvents();
        EXPECT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }, 2000)) << c.Menu;
        EXPECT_EQ(window->Session().CurrentPage(), c.Page) << c.Menu;
    }
}

// Under a dark theme (light text on dark windows) the start page's title and version, on the
// panel the program paints white, are drawn dark.
TEST_F(ExtrasTest, TextOnTheWhitePanelStaysDarkUnderADarkTheme) {
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x2d));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    QApplication::setPalette(dark);
    Start();
    for (const char* name : {"lblAboutName", "lblAboutVersion"}) {
        auto* label = window->findChild<QLabel*>(name);
        ASSERT_NE(label, nullptr) << name;
        ASSERT_TRUE(label->isVisible()) << name;
        // What is on the screen: the darkest pixel of the label is its text, and it is dark.
        const QImage picture = label->grab().toImage();
        int darkest = 255 * 3;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                darkest = std::min(darkest, c.red() + c.green() + c.blue());
            }
        }
        EXPECT_LT(darkest, 3 * 80) << name;
        EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::white)) << name;  // on the white panel
    }
    window.reset();
    QApplication::setPalette(before);
}

TEST_F(ExtrasTest, CtrlZReachesUndoAndTheEditMenuNamesTheAction) {
    Start({SampleTrack()});
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    Press("lblTrackTools_5");
    Press("btnTMirror_0");
    EXPECT_EQ(Action("mnuEditUndo")->text(), "&Undo Mirror");
    EXPECT_TRUE(Action("mnuEditUndo")->isEnabled());
    EXPECT_EQ(Feedback(), "Mirrored north to south.");
    ASSERT_TRUE(window->windowTitle().endsWith("*"));

    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_FALSE(window->windowTitle().endsWith("*"));
    EXPECT_EQ(Action("mnuEditRedo")->text(), "&Redo Mirror");
    EXPECT_FALSE(Action("mnuEditUndo")->isEnabled());
}

TEST_F(ExtrasTest, TheKeyboardReachesBarsAndPressesFocusedButtons) {
    Start({SampleTrack()});
    auto* bar = window->findChild<QScrollBar*>("hsTMove");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->focusPolicy(), Qt::StrongFocus);
    Press("lblTrackTools_2");
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_End);
    EXPECT_EQ(window->Session().State(app::FindControl("hsTMove")).Value, 1000);
    QTest::keyClick(bar, Qt::Key_Home);
    EXPECT_EQ(bar->value(), 0);
    QTest::keyClick(bar, Qt::Key_PageDown);
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(bar->value(), 11);
    QTest::keyClick(bar, Qt::Key_End);
    QTest::keyClick(bar, Qt::Key_Left);
    EXPECT_EQ(window->Session().State(app::FindControl("hsTMove")).Value, 999);
    auto* north = window->findChild<QPushButton*>("btnTMove_0");
    ASSERT_NE(north, nullptr);
    QTest::keyClick(north, Qt::Key_Return);
    EXPECT_TRUE(window->windowTitle().endsWith("*"));
    EXPECT_EQ(Feedback(), "Moved 9.99 m north.");
}

TEST_F(ExtrasTest, TabReachesTheToolColumnAndToolbarAndEnterPressesThem) {
    Start({SampleTrack()});
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    // The frame's focus stops, in table order.
    std::vector<QWidget*> stops;
    const auto rows = app::Layout(app::kFrameTable);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!app::TakesFocus(rows[i])) continue;
        auto* widget =
            window->findChild<QWidget*>(QString::fromStdString(app::ObjectName(rows[i])));
        ASSERT_NE(widget, nullptr) << app::ObjectName(rows[i]);
        EXPECT_EQ(widget->focusPolicy(), Qt::StrongFocus) << app::ObjectName(rows[i]);
        if (widget->isEnabled()) stops.push_back(widget);
    }
    // With a track open the two element tools are disabled and Tab passes them by.
    ASSERT_EQ(stops.size(), 15u);
    stops.front()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        ASSERT_EQ(QApplication::focusWidget(), stops[i]) << i;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    EXPECT_EQ(QApplication::focusWidget(), stops.back());
    // Enter on "Move" shows the Move page; Space on "Mirror" the Mirror page.
    auto* move = window->findChild<QWidget*>("lblTrackTools_2");
    move->setFocus();
    QTest::keyClick(move, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(window->findChild<QWidget*>("ucFTab_3")->isVisible());
    auto* mirror = window->findChild<QWidget*>("lblTrackTools_5");
    mirror->setFocus();
    QTest::keyClick(mirror, Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_TRUE(window->findChild<QWidget*>("ucFTab_6")->isVisible());
    EXPECT_FALSE(window->findChild<QWidget*>("ucFTab_3")->isVisible());
}

TEST_F(ExtrasTest, RecentFilesShowInTheFileMenu) {
    Start();
    EXPECT_FALSE(Action("mnuRecent_0")->isVisible());
    const QString track = SampleTrack("Loop.nltrack");
    ASSERT_TRUE(window->Session().OpenDocument(track.toStdString()));
    QApplication::processEvents();
    EXPECT_TRUE(Action("mnuRecent_0")->isVisible());
    EXPECT_EQ(Action("mnuRecent_0")->text(), "&1 " + track);
    EXPECT_FALSE(Action("mnuRecent_1")->isVisible());
    // Separators stay separators.
    EXPECT_TRUE(Action("mnuF1")->isSeparator());
    EXPECT_TRUE(Action("mnuF1")->text().isEmpty());
    EXPECT_TRUE(Action("mnuF2")->isVisible());
}

TEST_F(ExtrasTest, DroppingATrackOpensIt) {
    Start();
    const QString track = SampleTrack("Dropped.nltrack");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(track)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
    EXPECT_EQ(window->windowTitle(), "NoLimits Rail-Kit: Dropped.nltrack");

    // Anything else is not taken.
    QMimeData text;
    text.setUrls({QUrl::fromLocalFile(QString::fromStdString(Path("notes.txt")))});
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    refused.setAccepted(false);
    QApplication::sendEvent(window.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

// The number of pixels of the track's normal colour in a picture.
int TrackPixels(const QImage& picture) {
    const preview::Rgb c = preview::kTrackPalette[0];
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            count += qRed(p) == c.R && qGreen(p) == c.G && qBlue(p) == c.B;
        }
    }
    return count;
}

TEST_F(ExtrasTest, TheLargeViewDrawsZoomsFollowsAndExports) {
    Start({SampleTrack()});
    EXPECT_EQ(window->LargeView(), nullptr);
    Action("mnuViewLarge")->trigger();
    QApplication::processEvents();
    LargeViewWindow* large = window->LargeView();
    ASSERT_NE(large, nullptr);
    EXPECT_TRUE(large->isVisible());
    large->resize(1000, 600);
    QApplication::processEvents();
    ViewPane* plan = large->Plan();
    EXPECT_EQ(plan->Picture().width(), plan->width());
    EXPECT_GT(plan->width(), 220);
    const int drawn = TrackPixels(plan->Picture());
    EXPECT_GT(drawn, 50);
    // Until the user zooms or pans, every size of the window frames the whole track.
    EXPECT_EQ(plan->Viewport(),
              app::FitLargeView(window->Session().Doc(), plan->width(), plan->height()).Plan);

    // The wheel zooms about the cursor.
    const preview::Viewport before = plan->Viewport();
    const QPointF at(plan->width() / 3.0, plan->height() / 2.0);
    QWheelEvent wheel(at, plan->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(plan, &wheel);
    const preview::Viewport zoomed = plan->Viewport();
    EXPECT_NEAR(zoomed.Scale, before.Scale * 1.25, 1e-9);
    EXPECT_NEAR((at.x() - zoomed.CentreX) / zoomed.Scale, (at.x() - before.CentreX) / before.Scale,
                1e-9);
    // Dragging pans.
    QTest::mousePress(plan, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseMove(plan, QPoint(130, 90));
    QTest::mouseRelease(plan, Qt::LeftButton, Qt::NoModifier, QPoint(130, 90));
    EXPECT_NEAR(plan->Viewport().CentreX, zoomed.CentreX + 30, 1e-9);
    // Fit frames the whole track again.
    large->Fit();
    EXPECT_EQ(plan->Viewport(),
              app::FitLargeView(window->Session().Doc(), plan->width(), plan->height()).Plan);

    // It follows a change of the document.
    const QImage shown = plan->Picture();
    Press("lblTrackTools_2");
    Press("btnTMove_2");
    EXPECT_NE(plan->Picture(), shown);

    const QString svg = QString::fromStdString(Path("view.svg"));
    EXPECT_TRUE(large->ExportTo(svg, true));
    EXPECT_GT(QFileInfo(svg).size(), 1000);
    EXPECT_FALSE(large->ExportTo(QString::fromStdString(Path("view.gif")), true));
}

// Opens the large view of the started window at 1000 x 600 and makes it the active window.
LargeViewWindow* OpenLarge(MainWindow& window) {
    window.findChild<QAction*>("mnuViewLarge")->trigger();
    QApplication::processEvents();
    LargeViewWindow* large = window.LargeView();
    if (large == nullptr) return nullptr;
    large->resize(1000, 600);
    large->activateWindow();
    QApplication::setActiveWindow(large);
    QApplication::processEvents();
    return large;
}

TEST_F(ExtrasTest, TheLargeViewFramesTheTrackAnewAfterAToolWhileItFollowsTheFit) {
    Start({SampleTrack()});
    LargeViewWindow* large = OpenLarge(*window);
    ASSERT_NE(large, nullptr);
    const preview::Viewport before = large->Plan()->Viewport();
    Press("lblTrackTools_3");
    window->Session().Change(app::FindControl("hsTScale"), 20000);  // 200 %
    Press("btnTScale");
    const app::Document& doc = window->Session().Doc();
    const ViewPane* plan = large->Plan();
    const ViewPane* side = large->Side();
    EXPECT_NE(plan->Viewport(), before);
    EXPECT_EQ(plan->Viewport(), app::FitLargeView(doc, plan->width(), plan->height()).Plan);
    EXPECT_EQ(side->Viewport(), app::FitLargeView(doc, side->width(), side->height()).Side);
    EXPECT_EQ(plan->Picture().width(), plan->width());
}

TEST_F(ExtrasTest, TheLargeViewTakesTheKeyboard) {
    Start({SampleTrack()});
    LargeViewWindow* large = OpenLarge(*window);
    ASSERT_NE(large, nullptr);
    auto* fit = large->findChild<QPushButton*>("btnLargeFit");
    auto* exportButton = large->findChild<QPushButton*>("btnLargeExport");
    ASSERT_TRUE(fit != nullptr && exportButton != nullptr);
    const ViewPane* plan = large->Plan();
    const app::Document& doc = window->Session().Doc();
    auto fitted = [&] { return app::FitLargeView(doc, plan->width(), plan->height()).Plan; };
    ASSERT_EQ(plan->Viewport(), fitted());
    fit->setFocus();
    QApplication::processEvents();

    // Zoom and pan keys, sent to the focused button, act on the views.
    struct KeyCase {
        const char* Name;
        Qt::Key Key;
        double Zoom;  // the scale over the fitted one afterwards
        double Dx;    // the centre's move from the fitted one afterwards
        double Dy;
    };
    const KeyCase keys[] = {
        {"plus", Qt::Key_Plus, 1.25, 0, 0},
        {"minus", Qt::Key_Minus, 1, 0, 0},
        {"right", Qt::Key_Right, 1, -app::kLargeViewKeyPan, 0},
        {"down", Qt::Key_Down, 1, -app::kLargeViewKeyPan, -app::kLargeViewKeyPan},
        {"left", Qt::Key_Left, 1, 0, -app::kLargeViewKeyPan},
        {"up", Qt::Key_Up, 1, 0, 0},
        {"zero", Qt::Key_0, 1, 0, 0}};
    const preview::Viewport start = fitted();
    for (const KeyCase& k : keys) {
        QTest::keyClick(QApplication::focusWidget(), k.Key);
        const preview::Viewport now = plan->Viewport();
        EXPECT_NEAR(now.Scale, start.Scale * k.Zoom, 1e-9) << k.Name;
        if (k.Zoom == 1.0) {
            EXPECT_NEAR(now.CentreX, start.CentreX + k.Dx, 1e-9) << k.Name;
            EXPECT_NEAR(now.CentreY, start.CentreY + k.Dy, 1e-9) << k.Name;
        }
        EXPECT_EQ(QApplication::focusWidget(), fit) << k.Name;  // the arrows move no focus
    }
    EXPECT_EQ(plan->Viewport(), fitted());  // "0" fits

    // Space and Enter press the focused button; Alt+F presses Fit from anywhere.
    QTest::keyClick(fit, Qt::Key_Plus);
    QTest::keyClick(fit, Qt::Key_Space);
    EXPECT_EQ(plan->Viewport(), fitted());
    QTest::keyClick(fit, Qt::Key_Plus);
    QTest::keyClick(fit, Qt::Key_Return);
    EXPECT_EQ(plan->Viewport(), fitted());
    QTest::keyClick(fit, Qt::Key_Plus);
    QTest::keyClick(large, Qt::Key_F, Qt::AltModifier);
    QTest::qWait(300);  // a button's access key presses it after a short flash
    EXPECT_EQ(plan->Viewport(), fitted());

    // Tab goes to Export...; Enter there asks for a name and writes the views.
    QTest::keyClick(fit, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), exportButton);
    const std::string svg = Path("keys.svg");
    services.QueueFile(svg);
    QTest::keyClick(exportButton, Qt::Key_Enter);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(svg)));
    // Alt+E asks too.
    const std::string second = Path("alt.svg");
    services.QueueFile(second);
    QTest::keyClick(large, Qt::Key_E, Qt::AltModifier);
    QTest::qWait(300);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(second)));
    EXPECT_TRUE(services.Drained());

    // Escape closes it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(large->isVisible());
}

TEST_F(ExtrasTest, TheLargeViewShowsTheProgramIconAndNamesTheFile) {
    Start({SampleTrack("My Coaster.nltrack")});
    LargeViewWindow* large = OpenLarge(*window);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->windowTitle(), "Large View - My Coaster.nltrack");
    EXPECT_FALSE(large->windowIcon().isNull());
    EXPECT_EQ(large->windowIcon().cacheKey(), window->windowIcon().cacheKey());
    ASSERT_TRUE(window->Session().OpenDocument(SampleTrack("Other.nltrack").toStdString()));
    QApplication::processEvents();
    EXPECT_EQ(large->windowTitle(), "Large View - Other.nltrack");
}

TEST_F(ExtrasTest, TheLargeViewOpensInsideTheWorkArea) {
    Start({SampleTrack()});
    const QRect work = window->screen()->availableGeometry();
    // The main window near the screen's right end: centred over it, the view would spill.
    window->move(work.right() - window->width(), work.top());
    Action("mnuViewLarge")->trigger();
    QApplication::processEvents();
    ASSERT_NE(window->LargeView(), nullptr);
    const QRect frame = window->LargeView()->frameGeometry();
    EXPECT_TRUE(work.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height() << " in "
        << work.width() << "x" << work.height();
}

// Each secondary window opens inside the work area with the main window in a corner of it, as
// near to centred over the main window as the work area lets it: on each axis either centred, or
// pressed against the edge of that corner. From the top left corner, centring alone put the Ride
// Analysis window partly above and left of the screen.
TEST_F(ExtrasTest, TheSecondaryWindowsOpenOverTheMainWindowInsideTheWorkArea) {
    const struct {
        const char* Name;
        bool Right, Bottom;  // the corner's sides
    } corners[] = {{"top left", false, false}, {"bottom right", true, true}};
    const struct {
        const char* Action;
        QWidget* (*Opened)(const MainWindow&);
    } windows[] = {
        {"mnuViewRide", [](const MainWindow& w) -> QWidget* { return w.RideAnalysis(); }},
        {"mnuViewCheck", [](const MainWindow& w) -> QWidget* { return w.Check(); }},
        {"mnuViewLarge", [](const MainWindow& w) -> QWidget* { return w.LargeView(); }},
    };
    for (const auto& corner : corners) {
        Start({SampleTrack()});
        const QRect work = window->screen()->availableGeometry();
        QRect main = window->frameGeometry();
        main.moveTopLeft(QPoint(corner.Right ? work.right() - main.width() + 1 : work.left(),
                                corner.Bottom ? work.bottom() - main.height() + 1 : work.top()));
        window->move(main.topLeft());
        QApplication::processEvents();
        ASSERT_EQ(window->frameGeometry(), main);
        for (const auto& w : windows) {
            SCOPED_TRACE(std::string(w.Action) + ", main window at the " + corner.Name);
            Action(w.Action)->trigger();
            QApplication::processEvents();
            QWidget* opened = w.Opened(*window);
            ASSERT_NE(opened, nullptr);
            EXPECT_TRUE(opened->isVisible());
            const QRect frame = opened->frameGeometry();
            EXPECT_TRUE(work.contains(frame))
                << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
                << " in " << work.x() << "," << work.y() << " " << work.width() << "x"
                << work.height();
            const QPoint off = frame.center() - main.center();
            EXPECT_TRUE(std::abs(off.x()) <= 1 || (corner.Right ? frame.right() == work.right()
                                                                : frame.left() == work.left()))
                << frame.left() << "-" << frame.right() << " over " << main.left() << "-"
                << main.right();
            EXPECT_TRUE(std::abs(off.y()) <= 1 || (corner.Bottom ? frame.bottom() == work.bottom()
                                                                 : frame.top() == work.top()))
                << frame.top() << "-" << frame.bottom() << " over " << main.top() << "-"
                << main.bottom();
        }
    }
}

TEST_F(ExtrasTest, DoubleClickingAPreviewOpensTheLargeView) {
    Start({SampleTrack()});
    Press("lblTrackTools_2");  // a page with the previews
    QWidget* preview = window->findChild<QWidget*>("pbView_0");
    ASSERT_NE(preview, nullptr);
    QTest::mouseDClick(preview, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(window->LargeView(), nullptr);
    EXPECT_TRUE(window->LargeView()->isVisible());
}

TEST(QtSettingsStoreTest, KeepsValuesInItsFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath("railkit.ini");
    {
        QtSettingsStore store(file);
        store.Write("RecentFile1", "/t/Caf\xC3\xA9.nltrack");
        store.Write("LastFolder", "/t/");
        store.Remove("LastFolder");
    }
    const QtSettingsStore again(file);
    EXPECT_EQ(again.Read("RecentFile1"), "/t/Caf\xC3\xA9.nltrack");
    EXPECT_FALSE(again.Read("LastFolder").has_value());
}

}  // namespace
}  // namespace railkit::qt

namespace railkit::qt {
namespace {

// A closed Ride Analysis window costs a tool nothing: no analysis starts and no view is drawn
// until it is shown again, and then it shows the document as it is.
TEST_F(ExtrasTest, AClosedRideAnalysisWindowCatchesUpWhenShownAgain) {
    Start({SampleTrack()});
    Action("mnuViewRide")->trigger();
    RideAnalysisWindow* ride = window->RideAnalysis();
    ASSERT_NE(ride, nullptr);
    ride->FinishAnalysis();
    const double before = ride->Model().Analysis().Summary.Length;
    ride->close();
    QApplication::processEvents();
    ASSERT_FALSE(ride->isVisible());
    app::Session& session = window->Session();
    session.Press(app::FindControl("lblTrackTools_3"));
    session.Change(app::FindControl("hsTScale"), 20000);
    session.Press(app::FindControl("btnTScale"));
    QApplication::processEvents();
    EXPECT_FALSE(ride->Model().Pending());
    EXPECT_EQ(ride->Model().Analysis().Summary.Length, before);
    Action("mnuViewRide")->trigger();
    EXPECT_TRUE(ride->isVisible());
    ride->FinishAnalysis();
    // Twice the size: twice the length.
    EXPECT_NEAR(ride->Model().Analysis().Summary.Length, 2 * before, 0.01 * before);
    EXPECT_EQ(ride->Plan()->Viewport(),
              app::FitLargeView(session.Doc(), preview::ViewSide::Plan, ride->Plan()->width(),
                                ride->Plan()->height()));
}

// The Ride Analysis window: opened from the View menu, the mouse moves the cursor over the graph
// and marks its point on the views, a hot spot's row shows the spot, every change of the document
// (undo too) is followed, and it exports.
TEST_F(ExtrasTest, TheRideAnalysisWindowFollowsTheMouseTheDocumentAndExports) {
    Start({SampleTrack()});
    EXPECT_EQ(window->RideAnalysis(), nullptr);
    Action("mnuViewRide")->trigger();
    QApplication::processEvents();
    RideAnalysisWindow* ride = window->RideAnalysis();
    ASSERT_NE(ride, nullptr);
    EXPECT_TRUE(ride->isVisible());
    // The analysis comes from the model's thread, posted to the window's event loop.
    while (!ride->Model().HasAnalysis() || ride->Model().Pending()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    EXPECT_EQ(ride->windowTitle(), "Ride Analysis - Sample.nltrack");
    ride->resize(1200, 800);
    QApplication::processEvents();
    RideGraphPane* graph = ride->Graph();
    EXPECT_EQ(graph->Picture().size(), graph->size());
    EXPECT_TRUE(ride->Summary()->text().startsWith("speed estimate (point mass; mu 0.03"))
        << ride->Summary()->text().toStdString();

    // The mouse over the vertical g panel: the cursor, its figures and its marks.
    const analysis::GraphRect& panel = ride->Model().Layout().Panels[analysis::kVerticalPanel];
    const QPoint at(panel.Left + panel.Width / 2, panel.Top + panel.Height / 2);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), graph->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(graph, &move);
    QApplication::processEvents();
    ASSERT_TRUE(ride->Model().Cursor().has_value());
    EXPECT_NEAR(*ride->Model().Cursor(), analysis::GraphDistance(ride->Model().Layout(), at.x()),
                1e-9);
    EXPECT_EQ(ride->Figures()->text().toStdString(), ride->Model().CursorText());
    EXPECT_FALSE(ride->Figures()->text().isEmpty());
    EXPECT_EQ(graph->Picture().pixelColor(at.x(), panel.Top + 3), QColor(255, 255, 255));
    auto marked = [](const QImage& picture) {
        const QColor mark(app::kRideMarkColour.R, app::kRideMarkColour.G, app::kRideMarkColour.B);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.pixelColor(x, y) == mark) return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(marked(ride->Plan()->Picture()));
    EXPECT_TRUE(marked(ride->Side()->Picture()));

    // A click on a hot spot's row puts the cursor on the spot.
    analysis::RideSettings low;
    low.MaxVertical = 1.2;
    window->Session().SetAnalysisSettings(low);
    ride->FinishAnalysis();
    ASSERT_GT(ride->HotSpots()->count(), 0);
    const analysis::HotSpot spot = ride->Model().Analysis().Summary.HotSpots.at(0);
    QListWidget* list = ride->HotSpots();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(0)).center());
    QApplication::processEvents();
    EXPECT_GE(*ride->Model().Cursor(), spot.From - 0.1);
    EXPECT_LE(*ride->Model().Cursor(), spot.To + 0.1);

    // Scale 200 %, then undo: the summary follows both ways.
    const QString before = ride->Summary()->text();
    Press("lblTrackTools_3");
    window->Session().Change(app::FindControl("hsTScale"), 20000);
    // The session's own press, with no events processed before the check: at once the window
    // says it is analysing and keeps the last figures; then it shows the new. The result is
    // posted to this thread, so even when the analysis thread is done first (waited for here, as
    // on a busy machine) the window shows it only at the next round of events.
    window->Session().Press(app::FindControl("btnTScale"));
    ride->Model().WaitForAnalysis();
    EXPECT_TRUE(ride->windowTitle().endsWith(app::kRideAnalysing));
    EXPECT_EQ(ride->Summary()->text(), before);
    ride->FinishAnalysis();
    EXPECT_NE(ride->Summary()->text(), before);
    EXPECT_EQ(ride->windowTitle(), "Ride Analysis - Sample.nltrack");
    Action("mnuEditUndo")->trigger();
    QApplication::processEvents();
    ride->FinishAnalysis();
    EXPECT_EQ(ride->Summary()->text(), before);

    const QString csv = QString::fromStdString(Path("ride.csv"));
    EXPECT_TRUE(ride->ExportTo(csv));
    EXPECT_GT(QFileInfo(csv).size(), 1000);
    EXPECT_FALSE(ride->ExportTo(QString::fromStdString(Path("ride.gif"))));
}

// The window's Settings... asks for the settings through the services; the figures follow, and
// the summary names the new settings.
TEST_F(ExtrasTest, TheRideAnalysisSettingsButtonChangesTheEstimate) {
    Start({SampleTrack()});
    Action("mnuViewRide")->trigger();
    RideAnalysisWindow* ride = window->RideAnalysis();
    ASSERT_NE(ride, nullptr);
    ride->FinishAnalysis();
    ASSERT_NE(ride->SettingsButton(), nullptr);
    EXPECT_EQ(ride->SettingsButton()->text(), app::kRideSettingsCaption);
    services.QueueForm([](app::FormRequest& form) {
        form.Fields.at(app::kRideConstantSpeed).Checked = true;
        form.Fields.at(app::kRideConstantSpeed).Text = "15";
        return true;
    });
    ride->SettingsButton()->click();
    ASSERT_EQ(services.formRequests.size(), 1u);
    EXPECT_EQ(services.formRequests[0].Title, app::kRideSettingsTitle);
    ride->FinishAnalysis();
    EXPECT_TRUE(ride->Summary()->text().startsWith("constant speed 15 m/s"))
        << ride->Summary()->text().toStdString();
    EXPECT_EQ(ride->Model().Analysis().Summary.MaxSpeed, 15.0);
}

// The Overview page's "Ride Analysis..." button opens the window.
TEST_F(ExtrasTest, TheOverviewPageButtonOpensTheRideAnalysis) {
    Start({SampleTrack()});
    Press("lblTrackTools_0");
    auto* button = window->findChild<QPushButton*>("btnOverviewRide");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "&Ride Analysis...");
    button->click();
    QApplication::processEvents();
    ASSERT_NE(window->RideAnalysis(), nullptr);
    EXPECT_TRUE(window->RideAnalysis()->isVisible());
}

// View > Colour Track by Speed opens the large view with the track in the ramp's colours and a
// legend; Plain Track Colours takes them away again.
TEST_F(ExtrasTest, TheLargeViewColoursTheTrackBySpeedOrVerticalG) {
    Start({SampleTrack()});
    Action("mnuViewLarge")->trigger();
    QApplication::processEvents();
    LargeViewWindow* large = window->LargeView();
    ASSERT_NE(large, nullptr);
    large->resize(1000, 600);
    QApplication::processEvents();
    const QImage plain = large->Plan()->Picture();
    Action("mnuViewColour_1")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(large->Colours().Colouring(), analysis::RideColouring::Speed);
    large->FinishColours();
    const QImage coloured = large->Plan()->Picture();
    EXPECT_NE(coloured, plain);
    const int legendY = coloured.height() - 40 + 15;
    const preview::Rgb blue = analysis::RampColour(0), red = analysis::RampColour(1);
    EXPECT_EQ(coloured.pixelColor(10, legendY), QColor(blue.R, blue.G, blue.B));
    EXPECT_EQ(coloured.pixelColor(169, legendY), QColor(red.R, red.G, red.B));
    Action("mnuViewColour_2")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(large->Colours().Colouring(), analysis::RideColouring::Vertical);
    Action("mnuViewColour_0")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(large->Plan()->Picture(), plain);
}

// File > Export... asks for the name through the services and writes the export; the feedback
// line names the file.
TEST_F(ExtrasTest, FileExportWritesTheChosenFormat) {
    Start({SampleTrack()});
    const std::string target = Path("ride.nl2elem");
    services.QueueFile(target);
    Action("mnuExport")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(services.fileRequests.size(), 1u);
    EXPECT_EQ(services.fileRequests[0].Filters.size(), 3u);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(target)));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(Path("ride.sections.txt"))));
    EXPECT_EQ(Feedback(), "Exported ride.nl2elem.");
}

// View > Check Track... lists the session's findings; clicking one opens the large view with
// the finding's place in the middle of the plan.
TEST_F(ExtrasTest, CheckWindowListsFindingsAndShowsTheirPlace) {
    track::TrackRecord track = railkit::testing::MakeSampleTrack();
    track.Nodes[3].CtrlOut = track.Nodes[3].Pos;
    const std::string path = Path("Broken.nltrack");
    ASSERT_TRUE(track::WriteTrackFile(path, track));
    Start({QString::fromStdString(path)});
    EXPECT_EQ(window->Check(), nullptr);
    Action("mnuViewCheck")->trigger();
    QApplication::processEvents();
    CheckWindow* check = window->Check();
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->isVisible());
    const app::CheckList& list = window->Session().Check();
    ASSERT_EQ(check->Lines()->count(), static_cast<int>(list.Lines.size()));
    EXPECT_EQ(check->Summary()->text().toStdString(), list.Summary);
    int row = -1;
    for (int i = 0; i < check->Lines()->count(); ++i) {
        EXPECT_EQ(check->Lines()->item(i)->text().toStdString(),
                  list.Lines[static_cast<std::size_t>(i)].Text);
        if (check->Lines()->item(i)->text().contains("Node 3: the outgoing")) row = i;
    }
    ASSERT_GE(row, 0);
    EXPECT_EQ(window->LargeView(), nullptr);
    const QRect item = check->Lines()->visualItemRect(check->Lines()->item(row));
    QTest::mouseClick(check->Lines()->viewport(), Qt::LeftButton, {}, item.center());
    QApplication::processEvents();
    LargeViewWindow* large = window->LargeView();
    ASSERT_NE(large, nullptr);
    const preview::Viewport& plan = large->Model().View(app::LargeViewModel::kPlanPane);
    const Vector3 p = track.Nodes[3].Pos;
    EXPECT_NEAR(plan.Scale * p.X + plan.CentreX, plan.Width / 2.0, 1e-6);
    EXPECT_NEAR(plan.Scale * p.Z + plan.CentreY, plan.Height / 2.0, 1e-6);
    // The pane shows the mark of the place.
    const QImage picture = large->Plan()->Picture();
    EXPECT_EQ(picture.pixelColor(plan.Width / 2 + 4, plan.Height / 2 + 4), QColor(255, 0, 255));
}

}  // namespace
}  // namespace railkit::qt
