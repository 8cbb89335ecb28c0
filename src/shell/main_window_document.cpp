// Start-up, opening and saving the document, and the close request of the main window.
#include <QCloseEvent>
#include <QMenu>

#include "element/element_io.h"
#include "shell/click_label.h"
#include "shell/main_window.h"
#include "track/track_io.h"

namespace railkit::shell {

namespace {

constexpr const char* kOpenTitle = "Open NoLimits File...";
constexpr const char* kOpenFilter =
    "NoLimits Files (*.nltrack;*.nlelem)|*.nltrack;*.nlelem|NoLimits Tracks (*.nltrack)|*.nltrack|"
    "NoLimits Elements (*.nlelem)|*.nlelem";

constexpr const char* kUnsavedTitle = "Unsaved Changes";
constexpr const char* kUnsavedText = "There are unsaved changes to the file.\r\nSave changes?";

}  // namespace

void MainWindow::ShowMessage(const char* title, const std::string& text, MessageIcon icon,
                             const std::string& detail) {
    services_.Dialogs->ShowMessage(this, {title, text, detail, icon, MessageButtons::Ok});
}

void MainWindow::StartUp(const QStringList& arguments) {
    ShowTab(0);
    UpdateMenus();
    FindInstallation();

    QString path = arguments.join(' ');
    path.remove('"');
    if (!path.isEmpty()) OpenDocument(path.toStdString());
}

void MainWindow::FindInstallation() {
    DialogService& dialogs = *services_.Dialogs;
    const install::AskForSimulator ask = [this, &dialogs]() -> std::optional<std::string> {
        const MessageAnswer answer =
            dialogs.ShowMessage(this, {install::kUnknownPathTitle, install::kUnknownPathText, "",
                                       MessageIcon::Question, MessageButtons::YesNo});
        if (answer != MessageAnswer::Yes) return std::nullopt;
        std::string fileName, fileTitle;
        bool readOnly = false;
        std::int32_t filterIndex = 1;
        std::uint32_t flags = 0;
        if (!ShowOpenDialog(dialogs, fileName, fileTitle, true, readOnly, true,
                            install::kLocateDialogFilter, filterIndex, "",
                            install::kLocateDialogTitle, install::kLocateDialogDefaultExt, this,
                            flags)) {
            return std::nullopt;
        }
        ShowMessage(install::kNoteTitle, install::kNoteText, MessageIcon::Information);
        return fileName;
    };

    install::InstallFolder folder;
    const bool found = install::FindNoLimitsPath(services_.OwnFolder, *services_.Registry,
                                                 *services_.Paths, ask, folder);
    if (found) {
        doc_.NoLimitsPath = folder.WindowsPath;
        noLimitsNative_ = folder.NativePath;
    }
    // The organizer works on the folder's files, so it also needs a folder on this system.
    const bool organizer = found && !noLimitsNative_.empty();
    noLimitsLabels_[0]->setEnabled(organizer);
    envOrganizer_->setEnabled(organizer);
    noLimitsLabels_[1]->setEnabled(found);
    fileAssoc_->setEnabled(found);
}

bool MainWindow::ConfirmUnsavedChanges() {
    if (!doc_.DocumentChanged) return true;
    const MessageAnswer answer = services_.Dialogs->ShowMessage(
        this,
        {kUnsavedTitle, kUnsavedText, "", MessageIcon::Question, MessageButtons::YesNoCancel});
    if (answer == MessageAnswer::No) return true;
    if (answer == MessageAnswer::Yes) return SaveDocumentAs() == SaveOutcome::Saved;
    return false;
}

bool MainWindow::OpenDocument(const std::string& requested) {
    std::string path = requested;
    if (path.empty()) {
        std::string fileTitle;
        bool readOnly = false;
        std::int32_t filterIndex = 1;
        std::uint32_t flags = 0;
        if (!ShowOpenDialog(*services_.Dialogs, path, fileTitle, true, readOnly, true, kOpenFilter,
                            filterIndex, noLimitsNative_, kOpenTitle, "nltrack", this, flags)) {
            return false;
        }
    }
    if (!ConfirmUnsavedChanges()) return false;

    doc_.DocumentChanged = false;
    common::Status error;
    switch (FileTypeOf(path)) {
        case FileType::Track:
            if (!track::ReadTrackFile(path, doc_.Track, &error)) {
                doc_.DocumentKind = kNoDocument;
                UpdateMenus();
                ShowMessage("Error", "Error Loading Track File!", MessageIcon::Exclamation,
                            error.Describe());
                return false;
            }
            doc_.DocumentPath = path;
            doc_.DocumentKind = kTrackDocument;
            RefreshTrackPages();
            break;
        case FileType::Element:
            if (!element::ReadElementFile(path, doc_.Element, &error)) {
                doc_.DocumentKind = kNoDocument;
                UpdateMenus();
                ShowMessage("Error", "Error Loading Element File!", MessageIcon::Exclamation,
                            error.Describe());
                return false;
            }
            doc_.DocumentPath = path;
            doc_.DocumentKind = kElementDocument;
            RefreshElementPages();
            break;
        case FileType::Unknown:
            doc_.DocumentPath.clear();
            doc_.DocumentKind = kNoDocument;
            UpdateMenus();
            ShowMessage("Error", "Unknown File Type!", MessageIcon::Exclamation);
            return false;
    }
    ShowTab(0);
    UpdateMenus();
    SetTitle(DocumentTitle(doc_.DocumentPath, false));
    return true;
}

SaveOutcome MainWindow::SaveDocumentAs() {
    // Without a loaded document (none opened, or the last open failed) there is nothing to save.
    if (doc_.DocumentKind == kNoDocument) return SaveOutcome::NoDocument;
    const FileType type = FileTypeOf(doc_.DocumentPath);
    if (type == FileType::Unknown) return SaveOutcome::NoDocument;

    const bool isTrack = type == FileType::Track;
    std::string fileName = doc_.DocumentPath;
    std::string fileTitle;
    std::int32_t filterIndex = 1;
    std::uint32_t flags = 0;
    if (!ShowSaveDialog(*services_.Dialogs, fileName, fileTitle, true,
                        isTrack ? "NoLimits Tracks (*.nltrack)|*.nltrack"
                                : "NoLimits Elements (*.nlelem)|*.nlelem",
                        filterIndex, noLimitsNative_,
                        isTrack ? "Save NoLimits Track File..." : "Save NoLimits Element File...",
                        isTrack ? "nltrack" : "nlelem", this, flags)) {
        return SaveOutcome::Cancelled;
    }

    const common::Status result = isTrack ? track::WriteTrackFile(fileName, doc_.Track)
                                          : element::WriteElementFile(fileName, doc_.Element);
    if (!result) {
        ShowMessage("Error", isTrack ? "Error Saving Track File!" : "Error Saving Element File!",
                    MessageIcon::Exclamation, result.Message);
        return SaveOutcome::Failed;
    }
    doc_.DocumentPath =
        isTrack ? track::TrackSavePath(fileName) : element::ElementSavePath(fileName);
    doc_.DocumentChanged = false;
    SetTitle(DocumentTitle(doc_.DocumentPath, false));
    return SaveOutcome::Saved;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (ConfirmUnsavedChanges()) {
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace railkit::shell
