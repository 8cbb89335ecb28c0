/*
 * Writes sample files into the test's temporary folder and drives the window's controls through
 * simulated input. The file helpers return full paths for use as start arguments or dialog
 * answers. Click and Choose find a control by its object name, so the window must have been
 * started first. Both process pending events before they return, so a test can check the result on
 * its next line.
 */
#include "tests/shell/scripted_dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QRadioButton>
#include <QWidget>

#include "element/element_io.h"
#include "tests/support/track_builder.h"
#include "track/track_io.h"

namespace railkit::shell::testing {

// Creates the file or empties an existing one; the folder must already be there.
void WindowTest::Touch(const std::string& path, const std::string& content) {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content.data(), static_cast<qint64>(content.size()));
}

std::string WindowTest::SampleTrack(const std::string& name) {
    const std::string path = Path(name);
    track::TrackRecord sample = railkit::testing::MakeSampleTrack();
    // A non-fatal check is used because a fatal one needs a function returning void, and this one
    // returns the path.
    EXPECT_TRUE(track::WriteTrackFile(path, sample));
    return path;
}

std::string WindowTest::WriteTrack(const std::string& name, track::TrackRecord track) {
    const std::string path = Path(name);
    EXPECT_TRUE(track::WriteTrackFile(path, track));
    return path;
}

std::string WindowTest::SampleElement(const std::string& name) {
    const std::string path = Path(name);
    EXPECT_TRUE(element::WriteElementFile(path, railkit::testing::MakeSampleElement()));
    return path;
}

void WindowTest::Click(const char* name) {
    QWidget* widget = Find<QWidget>(name);
    // Find has already reported the missing control; returning only avoids using the null pointer.
    if (widget == nullptr) return;
    // Check boxes and option buttons take clicks on their box and caption, so aim at the box.
    const bool box = qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget);
    // For a check box 17 pixels high the click lands at (6, 8). Other widgets are hit in their
    // centre.
    const QPoint at = box ? QPoint(6, widget->height() / 2) : widget->rect().center();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
}

void WindowTest::Choose(const char* name) {
    QAction* action = Find<QAction>(name);
    if (action == nullptr) return;
    // An entry of a disabled menu cannot be reached.
    for (QObject* p = action->parent(); p != nullptr; p = p->parent()) {
        // The parents are walked upwards, so a disabled outer menu also blocks an entry of a
        // submenu.
        if (auto* menu = qobject_cast<QMenu*>(p); menu && !menu->menuAction()->isEnabled()) return;
    }
    // Qt ignores a trigger on a disabled action, so no separate check of the entry is needed.
    action->trigger();
    QApplication::processEvents();
}

}  // namespace railkit::shell::testing
