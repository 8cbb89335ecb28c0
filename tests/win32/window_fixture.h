// The real Win32 window, started in-process with scripted dialogs, driven by the messages a user's
// clicks send.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/recent_files.h"
#include "install/registry/memory_registry.h"
#include "tests/win32/scripted_services.h"
#include "tests/win32/test_paths.h"
#include "win32/application.h"

namespace railkit::win32::testing {

// A folder of its own below the temporary folder, removed at the end.
class TempFolder {
  public:
    explicit TempFolder(const std::wstring& name);
    ~TempFolder();
    const std::filesystem::path& Path() const { return path_; }
    // The folder in UTF-8 with a trailing "\".
    std::string Utf8() const;
    // A file of the folder in UTF-8.
    std::string File(const std::wstring& name) const;

  private:
    std::filesystem::path path_;
};

// The bytes of a file (empty when it cannot be read).
std::vector<std::uint8_t> ReadBytes(const std::string& utf8Path);

// Runs a program with a command line and waits; its exit code, and what it wrote to standard
// output in out. -1 when it could not be started.
int RunProgram(const std::wstring& commandLine, std::string* out = nullptr);

// The Windows form of the railkit-cli of this build.
std::wstring CliPath();

class WindowTest : public ::testing::Test {
  public:
    WindowTest();
    ~WindowTest() override;

    // Starts the window with arguments (already split), at dpi, with ownFolder as the program's
    // folder (default: an installation folder that holds the simulator, so nothing is asked).
    void Start(const std::vector<std::string>& arguments = {}, int dpi = 96,
               const std::string& ownFolder = "");
    // Start with the system's own registry (Wine's, in the tests) in place of the memory one.
    void UseSystemRegistry() { systemRegistry_ = true; }
    // Lets the window handle what waits.
    void Settle(int milliseconds = 30);

    HWND Find(const std::string& name) const;
    HWND Main() const { return application_->Window().Handle(); }
    app::Session& Session() { return application_->Session(); }
    MainWindow& Window() { return application_->Window(); }

    // A button, check box or option clicked (BM_CLICK), a clickable label or picture clicked
    // (mouse down and up on it).
    void Click(const std::string& name);
    // A menu entry chosen (WM_COMMAND as the menu sends it).
    void Choose(const std::string& menuName);
    // A scroll bar's thumb dropped at value (WM_HSCROLL to its parent).
    void Scroll(const std::string& name, int value);
    // Text typed into a text box (WM_SETTEXT, which reports EN_CHANGE).
    void Type(const std::string& name, const std::string& text);
    // Enter pressed in the focused text box, as the dialog navigation reports it.
    void PressEnterIn(const std::string& name);

    std::string Text(const std::string& name) const;
    std::string Title() const;
    bool Enabled(const std::string& name) const;
    // The control's own visible flag (its pages may be hidden).
    bool Shown(const std::string& name) const;
    // Menu entry or menu enabled (not grey).
    bool MenuEnabled(const std::string& menuName) const;
    // The rectangle of a control in its parent's client coordinates.
    RECT PlaceInParent(HWND control) const;

    ScriptedServices services_;
    install::MemoryRegistry registry_;
    // The settings of the runs of a test (recent files, the window's place, Fit Previews).
    app::MemorySettingsStore settings_;
    TempFolder folder_;
    std::unique_ptr<Application> application_;
    bool systemRegistry_ = false;
    // The installations the start-up finds besides the own folder (null: the registry's).
    std::function<std::vector<install::Installation>()> search_;
};

}  // namespace railkit::win32::testing
