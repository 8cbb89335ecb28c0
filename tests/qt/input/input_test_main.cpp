// The test program of the window under real input: one QApplication on the X11 display that
// DISPLAY names (an Xvfb display of its own), through Qt's xcb platform, as the desktop runs it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

#include "qt/ui_fonts.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    railkit::qt::InstallFontSubstitutes();
    QApplication::setFont(railkit::qt::UiFont());
    QLocale::setDefault(QLocale::c());
    return RUN_ALL_TESTS();
}
