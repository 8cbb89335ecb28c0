// The test program of the window: one QApplication on the offscreen platform for every test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

#include "qt/ui_fonts.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    railkit::qt::InstallFontSubstitutes();
    // Number patterns in the tests use "," and ".".
    QLocale::setDefault(QLocale::c());
    return RUN_ALL_TESTS();
}
