// The keyboard's focus in the real window under real input (X events sent by xdotool) with the
// program's real dialogs: it comes back to the control that had it after every dialog, and a
// page picked from the tool column or a menu puts it on the page's first control.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "app/layout.h"
#include "install/path_mapper.h"
#include "install/registry/memory_registry.h"
#include "qt/main_window.h"
#include "qt/qt_services.h"
#include "tests/qt/window_fixture.h"
#include "tests/support/track_builder.h"
#include "track/track_io.h"

namespace railkit::qt {
namespace {

// Runs xdotool with arguments and waits for it; false when it could not run or failed.
bool Xdo(const QStringList& arguments) {
    QProcess xdotool;
    xdotool.setStandardOutputFile(QProcess::nullDevice());
    xdotool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    xdotool.start("xdotool", arguments);
    return xdotool.waitForFinished(10000) && xdotool.exitStatus() == QProcess::NormalExit &&
           xdotool.exitCode() == 0;
}

// Lets the window handle the events the X server sends it.
void Settle(int milliseconds = 150) { QTest::qWait(milliseconds); }

// Does what once a modal dialog is shown and has the keyboard, as a user who reads it first.
void WhenADialogShows(std::function<void()> what) {
    auto* timer = new QTimer;
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, [timer, what] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr || !dialog->isVisible() || QApplication::activeWindow() != dialog ||
            QApplication::focusWidget() == nullptr) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        QTest::qWait(150);
        what();
    });
    timer->start();
}

class FocusTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ASSERT_TRUE(Xdo({"version"})) << "xdotool is missing (scripts/install-deps installs it)";
    }
    void TearDown() override {
        window.reset();
        Settle(50);
    }
    void Start(const QStringList& arguments) {
        Build(services, arguments);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        Settle();
    }
    QWidget* Find(const char* name) const { return window->findChild<QWidget*>(name); }
    // The object name of the widget with the keyboard's focus ("" for none).
    static std::string Focused() {
        QWidget* focus = QApplication::focusWidget();
        return focus == nullptr ? std::string() : focus->objectName().toStdString();
    }
    // Waits until the named control has the focus; the name of the one that has it then.
    static std::string FocusGoesTo(const std::string& name) {
        static_cast<void>(QTest::qWaitFor([&] { return Focused() == name; }, 3000));
        return Focused();
    }
    // A left click of the real mouse at the middle of the named control.
    void ClickOn(const char* name) {
        QWidget* widget = Find(name);
        ASSERT_NE(widget, nullptr) << name;
        const QPoint middle = widget->mapToGlobal(widget->rect().center());
        ASSERT_TRUE(Xdo({"mousemove", QString::number(middle.x()), QString::number(middle.y())}));
        ASSERT_TRUE(Xdo({"click", "1"}));
        Settle();
    }

    QtServices services;
};

TEST_F(FocusTest, FocusComesBackToItsControlAfterEveryDialog) {
    Start({SampleTrack("a.nltrack")});
    ClickOn("lblTrackTools_2");  // Move
    const std::string saved = Path("saved.nltrack");
    struct Case {
        const char* Control;    // the control with the focus when the dialog opens
        const char* Keys;       // the keys that open the dialog
        const char* Typed;      // what the user types in the dialog ("" for nothing)
        const char* Answer;     // the key that closes it
        const char* TabGoesTo;  // the control that Tab reaches afterwards
    };
    const Case cases[] = {
        // The exact-amount box, by Enter on the bar.
        {"hsTMove", "Return", "2.5", "Return", "chkTMove"},
        // The Open dialog, cancelled.
        {"btnTMove_0", "ctrl+o", "", "Escape", "btnTMove_1"},
        // Save As, to a new file.
        {"chkTMove", "ctrl+shift+s", saved.c_str(), "Return", "btnTMove_0"},
        // The question about unsaved changes (after a move), cancelled.
        {"btnTMove_2", "space ctrl+q", "", "Escape", "btnTMove_3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Control);
        QWidget* control = Find(c.Control);
        ASSERT_NE(control, nullptr);
        control->setFocus(Qt::TabFocusReason);
        Settle(50);
        ASSERT_EQ(Focused(), c.Control);
        bool answered = false;
        WhenADialogShows([&] {
            if (*c.Typed != '\0') Xdo({"type", "--delay", "20", c.Typed});
            Xdo({"key", c.Answer});
            answered = true;
        });
        QStringList keys{"key", "--delay", "80"};
        keys += QString(c.Keys).split(' ');
        ASSERT_TRUE(Xdo(keys));
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 5000)) << "no dialog came";
        EXPECT_EQ(FocusGoesTo(c.Control), c.Control);
        EXPECT_TRUE(window->isActiveWindow());
        ASSERT_TRUE(Xdo({"key", "Tab"}));
        EXPECT_EQ(FocusGoesTo(c.TabGoesTo), c.TabGoesTo);
    }
    // The dialogs did what was typed in them.
    EXPECT_EQ(window->Session().State(app::FindControl("hsTMove")).Value, 250);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(saved)));
}

TEST_F(FocusTest, APagePickedPutsTheFocusOnItsFirstControl) {
    Start({SampleTrack("a.nltrack")});
    // From the tool column, with the mouse.
    ClickOn("lblTrackTools_4");  // Rotate
    EXPECT_EQ(FocusGoesTo("hsTRotate"), "hsTRotate");
    ClickOn("lblTrackTools_5");  // Mirror
    EXPECT_EQ(FocusGoesTo("btnTMirror_0"), "btnTMirror_0");
    // From the Track menu, with its access keys.
    ASSERT_TRUE(Xdo({"key", "--delay", "150", "alt+t", "m"}));
    EXPECT_EQ(FocusGoesTo("hsTMove"), "hsTMove");
    // Tab goes on from there through the page.
    ASSERT_TRUE(Xdo({"key", "Tab"}));
    EXPECT_EQ(FocusGoesTo("chkTMove"), "chkTMove");
}

}  // namespace
}  // namespace railkit::qt
