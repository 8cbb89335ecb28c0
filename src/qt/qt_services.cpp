#include "qt/qt_services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QUrl>

namespace railkit::qt {

using app::FileDialogRequest;
using app::FilterEntry;
using app::MessageAnswer;
using app::MessageButtons;
using app::MessageIcon;
using app::MessageRequest;

QStringList QtNameFilters(const std::vector<FilterEntry>& filters) {
    QStringList result;
    for (const FilterEntry& entry : filters) {
        QStringList patterns;
        for (const QString& p :
             QString::fromStdString(entry.Pattern).split(';', Qt::SkipEmptyParts)) {
            patterns << p.trimmed();
            if (p.trimmed().toUpper() != p.trimmed()) patterns << p.trimmed().toUpper();
        }
        result << QString::fromStdString(entry.Description) + " (" + patterns.join(' ') + ")";
    }
    return result;
}

bool QtServices::RunFileDialog(FileDialogRequest& request) {
    QFileDialog dialog(static_cast<QWidget*>(request.Owner.Native),
                       QString::fromStdString(request.Title));
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, false);
    if (request.Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite,
                         (request.Flags & app::kOfnOverwritePrompt) == 0);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode((request.Flags & app::kOfnFileMustExist) ? QFileDialog::ExistingFile
                                                                    : QFileDialog::AnyFile);
    }
    const QStringList filters = QtNameFilters(request.Filters);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int index = request.FilterIndex - 1;
        if (index >= 0 && index < filters.size()) dialog.selectNameFilter(filters[index]);
    }
    if (!request.DefaultExt.empty())
        dialog.setDefaultSuffix(QString::fromStdString(request.DefaultExt));
    const QString folder =
        QDir::fromNativeSeparators(QString::fromStdString(request.InitialFolder));
    const QString name = QDir::fromNativeSeparators(QString::fromStdString(request.FileName));
    if (!name.isEmpty() && QFileInfo(name).isAbsolute()) {
        dialog.setDirectory(QFileInfo(name).absolutePath());
        dialog.selectFile(QFileInfo(name).fileName());
    } else {
        if (!folder.isEmpty()) dialog.setDirectory(folder);
        if (!name.isEmpty()) dialog.selectFile(name);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;

    const QString chosen = dialog.selectedFiles().front();
    request.FileName = QDir::toNativeSeparators(chosen).toStdString();
    request.FileTitle = QFileInfo(chosen).fileName().toStdString();
    // With the details hidden the dialog may report the description alone.
    const QString selected = dialog.selectedNameFilter();
    int chosenFilter = filters.indexOf(selected);
    for (int i = 0; chosenFilter < 0 && i < static_cast<int>(request.Filters.size()); ++i) {
        if (QString::fromStdString(request.Filters[static_cast<std::size_t>(i)].Description) ==
            selected)
            chosenFilter = i;
    }
    request.FilterIndex = chosenFilter >= 0 ? chosenFilter + 1 : request.FilterIndex;
    return true;
}

MessageAnswer QtServices::ShowMessage(const MessageRequest& request) {
    QMessageBox box(static_cast<QWidget*>(request.Owner.Native));
    box.setWindowTitle(QString::fromStdString(request.Title));
    box.setText(QString::fromStdString(request.Text).replace("\r\n", "\n"));
    box.setTextFormat(Qt::PlainText);
    // The program's messages are broken into lines by their own text; keep those lines whole.
    if (auto* label = box.findChild<QLabel*>("qt_msgbox_label")) label->setWordWrap(false);
    if (!request.Detail.empty()) {
        // The detail names the user's file first: a long path may break after its separators
        // (zero-width spaces), so that it wraps inside the box instead of widening it.
        QString detail = QString::fromStdString(request.Detail);
        detail.replace('/', QStringLiteral("/\u200B")).replace('\\', QStringLiteral("\\\u200B"));
        box.setInformativeText(detail);
    }
    switch (request.Icon) {
        case MessageIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MessageIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MessageIcon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
    }
    switch (request.Buttons) {
        case MessageButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case MessageButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case MessageButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
    }
    switch (box.exec()) {
        case QMessageBox::Yes:
            return MessageAnswer::Yes;
        case QMessageBox::No:
            return MessageAnswer::No;
        case QMessageBox::Ok:
            return MessageAnswer::Ok;
        default:
            return request.Buttons == MessageButtons::YesNo ? MessageAnswer::No
                                                            : MessageAnswer::Cancel;
    }
}

void QtServices::OpenUrl(const std::string& url) {
    QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

void QtServices::ProcessPendingEvents() { QApplication::processEvents(); }

}  // namespace railkit::qt
