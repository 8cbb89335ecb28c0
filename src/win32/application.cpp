#include "win32/application.h"

#include "install/install_path.h"
#include "install/path_mapper.h"
#include "install/registry/registry.h"
#include "install/registry/system_registry.h"
#include "win32/dpi.h"
#include "win32/locale_separators.h"
#include "win32/wide_text.h"

namespace railkit::win32 {

std::wstring ArgumentsOfCommandLine(const wchar_t* fullCommandLine) {
    if (fullCommandLine == nullptr) {
        return {};
    }
    const wchar_t* p = fullCommandLine;
    // The program's name: quoted, or up to the first blank.
    if (*p == L'"') {
        ++p;
        while (*p != L'\0' && *p != L'"') {
            ++p;
        }
        if (*p == L'"') {
            ++p;
        }
    } else {
        while (*p != L'\0' && *p != L' ' && *p != L'\t') {
            ++p;
        }
    }
    return p;
}

std::vector<std::string> CommandLineArguments(const wchar_t* commandLine) {
    std::wstring text = commandLine == nullptr ? std::wstring{} : std::wstring{commandLine};
    const auto first = text.find_first_not_of(L" \t\r\n");
    if (first == std::wstring::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(L" \t\r\n");
    return {Narrow(std::wstring_view(text).substr(first, last - first + 1))};
}

Application::Application(const ApplicationOptions& options)
    : paths_(install::CreateSystemPathMapper()) {
    if (options.Registry == nullptr) {
        registry_ = install::CreateSystemRegistry();
    }
    system_ = std::make_unique<Win32Services>([this](MSG& message) { Dispatch(message); });
    app::Environment environment;
    environment.Registry = options.Registry != nullptr ? options.Registry : registry_.get();
    environment.Paths = paths_.get();
    environment.OwnFolder =
        options.OwnFolder.empty() ? install::OwnExecutableFolder() : options.OwnFolder;
    environment.Separators = UserNumberSeparators();
    environment.Settings = options.Settings;
    environment.SearchInstallations = options.SearchInstallations;
    // The association's "Railkit" verb starts this very program, wherever it was unpacked.
    environment.RailkitProgram = install::OwnExecutablePath();
    app::Services& services = options.Services != nullptr ? *options.Services : *system_;
    session_ = std::make_unique<app::Session>(services, environment);
    window_ = std::make_unique<MainWindow>(*session_, services, options.Dpi);
}

Application::~Application() {
    window_.reset();
    session_.reset();
}

bool Application::Start(const std::vector<std::string>& arguments, int showCommand) {
    if (!window_->Create()) {
        return false;
    }
    // The window comes first; the start-up's questions (the installation, a file that will not
    // open) come over it.
    window_->Show(showCommand);
    UpdateWindow(window_->Handle());
    session_->StartUp(arguments);
    return window_->Handle() != nullptr;
}

void Application::Dispatch(MSG& message) { window_->Dispatch(message); }

int Application::Run() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        Dispatch(message);
    }
    return message.message == WM_QUIT ? static_cast<int>(message.wParam) : 0;
}

}  // namespace railkit::win32
