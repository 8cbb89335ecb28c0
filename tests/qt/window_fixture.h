// The fixture the Qt window tests share: a simulator installation in a temporary folder (its
// folder and an empty program file, so that the window finds it without asking), the in-memory
// registry and settings the window is given, and the window itself. Each test suite keeps its
// own services (scripted or real dialogs) and says how the window is shown.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "app/recent_files.h"
#include "app/services.h"
#include "app/session.h"
#include "install/path_mapper.h"
#include "install/registry/memory_registry.h"
#include "qt/main_window.h"
#include "tests/support/track_builder.h"
#include "track/track_io.h"

namespace railkit::qt {

class WindowFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        install = Path("NoLimits") + "/";
        QDir().mkpath(QString::fromStdString(install));
        QFile exe(QString::fromStdString(install + "NoLimitsSimulator.exe"));
        ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    }

    // Makes the window with these services over the installation and starts it with the
    // arguments of its command line. It is not shown yet.
    void Build(app::Services& services, const QStringList& arguments) {
        app::Environment environment;
        environment.Registry = &registry;
        environment.Paths = &paths;
        environment.OwnFolder = install;
        environment.Settings = &settings;
        window = std::make_unique<MainWindow>(services, environment);
        window->StartUp(arguments);
    }

    // The path of a file of this name in the temporary folder.
    std::string Path(const std::string& name) const {
        return QDir(folder.path()).filePath(QString::fromStdString(name)).toStdString();
    }

    // Writes the track into the temporary folder under this name and returns its path.
    QString SampleTrack(const std::string& name = "Sample.nltrack",
                        track::TrackRecord track = railkit::testing::MakeSampleTrack()) {
        const std::string path = Path(name);
        EXPECT_TRUE(track::WriteTrackFile(path, track));
        return QString::fromStdString(path);
    }

    QTemporaryDir folder;
    std::string install;
    install::MemoryRegistry registry;
    install::IdentityPathMapper paths;
    app::MemorySettingsStore settings;
    std::unique_ptr<MainWindow> window;
};

}  // namespace railkit::qt
