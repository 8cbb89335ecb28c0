// The program around the window: the system's registry and paths, the services, the session
// and the one message loop. main.cpp runs it; the tests run it in-process with their own
// services.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/services.h"
#include "app/session.h"
#include "win32/main_window.h"
#include "win32/win32_services.h"

namespace railkit::install {
class PathMapper;
class Registry;
}  // namespace railkit::install

namespace railkit::win32 {

// The command line after the program's name as the one document path it names: surrounding
// blanks removed (the double quotes are the session's to remove). Empty when none.
std::vector<std::string> CommandLineArguments(const wchar_t* commandLine);

// The process's command line without the program's own name (which may be quoted).
std::wstring ArgumentsOfCommandLine(const wchar_t* fullCommandLine);

// What a test or tool may put in place of the system's parts.
struct ApplicationOptions {
    app::Services* Services = nullptr;      // null: the Win32 dialogs and message boxes
    int Dpi = 0;                            // 0: the monitor's density
    install::Registry* Registry = nullptr;  // null: the system's registry
    std::string OwnFolder;                  // empty: the folder of the running program
    // Where the recent files are kept (the program passes the registry's store); null: for this
    // run only.
    app::SettingsStore* Settings = nullptr;
    // The installations found besides the own folder (tests); null: the registry's value.
    std::function<std::vector<install::Installation>()> SearchInstallations;
};

class Application {
  public:
    explicit Application(const ApplicationOptions& options = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Makes the window and runs the start-up (messages and dialogs before the window shows),
    // then shows it. False when the window could not be made.
    bool Start(const std::vector<std::string>& arguments, int showCommand);
    // Runs the message loop until the window is closed; returns the exit code.
    int Run();
    // Handles one message as the loop does.
    void Dispatch(MSG& message);

    app::Session& Session() { return *session_; }
    MainWindow& Window() { return *window_; }
    Win32Services& SystemServices() { return *system_; }

  private:
    std::unique_ptr<install::Registry> registry_;
    std::unique_ptr<install::PathMapper> paths_;
    std::unique_ptr<Win32Services> system_;
    std::unique_ptr<app::Session> session_;
    std::unique_ptr<MainWindow> window_;
};

}  // namespace railkit::win32
