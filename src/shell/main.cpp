// railkit: the window of NoLimits Rail-Kit.
#include <QApplication>

#include "install/install_path.h"
#include "install/system_registry.h"
#include "shell/main_window.h"
#include "shell/qt_dialogs.h"
#include "shell/ui_fonts.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    railkit::shell::InstallFontSubstitutes();
    QApplication::setFont(railkit::shell::UiFont());  // message boxes and dialogs too
    QApplication::setApplicationName("NoLimits Rail-Kit");

    railkit::shell::QtDialogService dialogs;
    const auto registry = railkit::install::CreateSystemRegistry();
    const auto paths = railkit::install::CreateSystemPathMapper();
    railkit::shell::ShellServices services;
    services.Dialogs = &dialogs;
    services.Registry = registry.get();
    services.Paths = paths.get();
    services.OwnFolder = railkit::install::OwnExecutableFolder();

    railkit::shell::MainWindow window(services);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    // Messages and dialogs of the start-up come before the window is shown.
    window.StartUp(arguments);
    window.show();
    window.CentreOnScreen();
    return app.exec();
}
