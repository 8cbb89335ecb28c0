// frmMain: the program's one window with the tool column, the title bar, the sixteen pages, the
// two previews and the menus. It owns the document and drives the core tools.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <array>
#include <string>

#include "install/install_path.h"
#include "shell/shell_context.h"

class QAction;
class QLabel;
class QMenu;

namespace railkit::shell {

class ClickLabel;
class FramePanel;
class PreviewBox;
class ToolPage;

// Number of pages of the page area.
inline constexpr int kPageCount = 16;

// The title lblTitle shows for page 0 .. 15.
const char* PageTitle(int page);

// True for the pages that show the two previews (3, 4, 5, 6, 10, 11).
bool PageShowsPreviews(int page);

// The services the window uses from outside: the dialogs, the registry, the path translation
// and the folder of the program's own executable (native, trailing separator).
struct ShellServices {
    DialogService* Dialogs = nullptr;
    install::Registry* Registry = nullptr;
    const install::PathMapper* Paths = nullptr;
    std::string OwnFolder;
};

// How a Save As ended.
enum class SaveOutcome { Saved, Cancelled, Failed, NoDocument };

class MainWindow : public QMainWindow, public ShellContext {
  public:
    explicit MainWindow(const ShellServices& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up of the window: start page, menus, the installation folder (asking the user
    // when needed; the installation tools are disabled when none is found), then opens the
    // command line (all arguments as one path, double quotes removed) when it is not empty.
    void StartUp(const QStringList& arguments);

    // Opens path (empty: asks with the Open dialog). Asks first when the current document has
    // unsaved changes. True when a document was loaded; a failure shows its message.
    bool OpenDocument(const std::string& path);
    // Asks for a name and writes the current document; a failure shows its reason and leaves
    // the document marked as changed. Does nothing without a document.
    SaveOutcome SaveDocumentAs();
    // Enables the menus and tool labels of the document's kind.
    void UpdateMenus();
    // The page shown, 0 .. 15.
    int CurrentPage() const { return currentPage_; }
    // Moves the window to the centre of its screen.
    void CentreOnScreen();

    // ShellContext
    Document& Doc() override { return doc_; }
    const std::string& NoLimitsNativePath() const override { return noLimitsNative_; }
    void RefreshTrackPages() override;
    void RefreshElementPages() override;
    void HasChanged() override;
    void ShowTab(int page) override;
    DialogService& Dialogs() override { return *services_.Dialogs; }
    install::Registry& Registry() override { return *services_.Registry; }
    const install::PathMapper& Paths() override { return *services_.Paths; }
    QWidget* Owner() override { return this; }
    common::NumberSeparators Separators() const override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildToolColumn(QWidget* client);
    void BuildTitleBar(QWidget* client);
    void BuildPages(QWidget* client);
    void BuildMenus();
    void FindInstallation();
    // Asks "Save changes?" when the document has unsaved changes. True when the caller may go on
    // (saved, or the user chose No); false when the user cancelled or the save did not succeed.
    bool ConfirmUnsavedChanges();
    void ShowMessage(const char* title, const std::string& text, MessageIcon icon,
                     const std::string& detail = {});
    void SetTitle(const std::string& title);

    ShellServices services_;
    Document doc_;
    std::string noLimitsNative_;
    int currentPage_ = 0;

    std::array<ToolPage*, kPageCount> pages_{};
    std::array<PreviewBox*, 2> previews_{};
    std::array<ClickLabel*, 11> trackLabels_{};
    std::array<ClickLabel*, 2> elementLabels_{};
    std::array<ClickLabel*, 2> noLimitsLabels_{};
    QLabel* indicator_ = nullptr;
    QLabel* title_ = nullptr;
    QMenu* trackMenu_ = nullptr;
    QMenu* elementMenu_ = nullptr;
    QAction* saveAs_ = nullptr;
    QAction* envOrganizer_ = nullptr;
    QAction* fileAssoc_ = nullptr;
};

}  // namespace railkit::shell
