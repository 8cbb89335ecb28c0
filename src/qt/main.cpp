// railkit: the window of NoLimits Rail-Kit.
#include <QApplication>
#include <QIcon>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "install/install_path.h"
#include "install/path_mapper.h"
#include "install/prefix_search.h"
#include "install/registry/system_registry.h"
#include "install/registry/wine_registry.h"
#include "qt/desktop_launch.h"
#include "qt/main_window.h"
#include "qt/program_options.h"
#include "qt/qt_services.h"
#include "qt/qt_settings.h"
#include "qt/ui_fonts.h"

namespace {

QtMessageHandler qtMessages = nullptr;

// Qt's messages while it opens its display: a fatal one there means that the display named
// cannot be opened. The program says so and exits with 1 instead of Qt's abort.
void WhileOpeningTheDisplay(QtMsgType type, const QMessageLogContext& context,
                            const QString& text) {
    if (type == QtFatalMsg) {
        railkit::qt::DescribeUnopenedDisplay(std::cerr);
        std::cerr.flush();
        std::_Exit(1);
    }
    if (qtMessages != nullptr) qtMessages(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
    // --help, --version and a missing display are answered before Qt is started: without a
    // display Qt would end the program with an abort.
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (const auto code = railkit::qt::AnswerWithoutWindow(words, railkit::qt::HasDisplay(words),
                                                           std::cout, std::cerr))
        return *code;
    qtMessages = qInstallMessageHandler(WhileOpeningTheDisplay);
    QApplication app(argc, argv);
    qInstallMessageHandler(qtMessages);
    railkit::qt::InstallFontSubstitutes();
    QApplication::setFont(railkit::qt::UiFont());  // message boxes and dialogs too
    QApplication::setApplicationName("NoLimits Rail-Kit");
    // The desktop entry's name: Wayland compositors find the task bar's icon through it.
    QGuiApplication::setDesktopFileName("railkit");
    QApplication::setWindowIcon(railkit::qt::ProgramIcon());

    railkit::qt::QtServices services;
    const auto registry = railkit::install::CreateSystemRegistry();
    const auto paths = railkit::install::CreateSystemPathMapper();
    railkit::app::Environment environment;
    environment.Registry = registry.get();
    environment.Paths = paths.get();
    environment.OwnFolder = railkit::install::OwnExecutableFolder();
    railkit::qt::QtSettingsStore settings;  // recent files, the last folder, the installation
    environment.Settings = &settings;
    // Every Wine prefix is searched; the one chosen gives the registry and drive links.
    environment.SearchInstallations = [] {
        return railkit::install::SearchWinePrefixes(railkit::install::SearchPlacesOfEnvironment());
    };
    environment.OpenPrefix = [](const std::string& prefix) {
        railkit::app::PrefixAccess access;
        access.Registry = std::make_unique<railkit::install::WineRegistry>(prefix);
        access.Paths = std::make_unique<railkit::install::WinePathMapper>(prefix);
        return access;
    };

    railkit::qt::MainWindow window(services, environment);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    if (!arguments.isEmpty() && arguments.first() == "--") arguments.removeFirst();
    const railkit::qt::LaunchFiles launch = railkit::qt::ChooseLaunchFiles(arguments);
    // The window comes first; the start-up's messages and dialogs come over it.
    window.StartUp(launch.Arguments);
    if (!launch.Note.isEmpty()) {
        services.ShowMessage({"NoLimits Rail-Kit", launch.Note.toStdString(), "",
                              railkit::app::MessageIcon::Information,
                              railkit::app::MessageButtons::Ok, railkit::qt::OwnerOf(&window)});
    }
    return app.exec();
}
