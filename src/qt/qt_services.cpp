#include "qt/qt_services.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "qt/dialog_focus.h"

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
    const DialogFocus focus(static_cast<QWidget*>(request.Owner.Native));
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
    const DialogFocus focus(static_cast<QWidget*>(request.Owner.Native));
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

int QtServices::ChooseFromList(const app::ChoiceRequest& request) {
    if (request.Rows.empty()) return -1;
    const DialogFocus focus(static_cast<QWidget*>(request.Owner.Native));
    QDialog dialog(static_cast<QWidget*>(request.Owner.Native));
    dialog.setObjectName("dlgChoice");
    dialog.setWindowTitle(QString::fromStdString(request.Title));
    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new QLabel(QString::fromStdString(request.Text).replace("\r\n", "\n"), &dialog);
    text->setTextFormat(Qt::PlainText);
    layout->addWidget(text);
    auto* list = new QTreeWidget(&dialog);
    list->setObjectName("lstChoice");
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    QStringList headings;
    for (const std::string& column : request.Columns) headings << QString::fromStdString(column);
    list->setColumnCount(static_cast<int>(std::max<std::size_t>(1, request.Columns.size())));
    list->setHeaderLabels(headings);
    for (const std::vector<std::string>& row : request.Rows) {
        QStringList cells;
        for (const std::string& cell : row) cells << QString::fromStdString(cell);
        new QTreeWidgetItem(list, cells);
    }
    const int selected = request.Selected >= 0 && request.Selected < list->topLevelItemCount()
                             ? request.Selected
                             : 0;
    list->setCurrentItem(list->topLevelItem(selected));
    for (int column = 0; column < list->columnCount(); ++column)
        list->resizeColumnToContents(column);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QTreeWidget::itemActivated, &dialog, &QDialog::accept);
    int width = 60;
    for (int column = 0; column < list->columnCount(); ++column) width += list->columnWidth(column);
    dialog.resize(std::clamp(width, 480, 960), dialog.sizeHint().height());
    list->setFocus();
    if (dialog.exec() != QDialog::Accepted || list->currentItem() == nullptr) return -1;
    return list->indexOfTopLevelItem(list->currentItem());
}

}  // namespace railkit::qt

namespace railkit::qt {

void BuildFormDialog(QDialog& dialog, const app::FormRequest& request) {
    dialog.setObjectName("dlgForm");
    dialog.setWindowTitle(QString::fromStdString(request.Title));
    auto* layout = new QVBoxLayout(&dialog);
    if (!request.Text.empty()) {
        auto* text = new QLabel(QString::fromStdString(request.Text), &dialog);
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        layout->addWidget(text);
    }
    auto* rows = new QFormLayout;
    for (std::size_t i = 0; i < request.Fields.size(); ++i) {
        const app::FormField& field = request.Fields[i];
        const QString index = QString::number(i);
        auto* edit = new QLineEdit(QString::fromStdString(field.Text), &dialog);
        edit->setObjectName("txtForm_" + index);
        const QString caption = QString::fromStdString(field.Caption);
        if (field.HasCheck) {
            auto* check = new QCheckBox(caption, &dialog);
            check->setObjectName("chkForm_" + index);
            check->setChecked(field.Checked);
            edit->setEnabled(field.Checked);
            QObject::connect(check, &QCheckBox::toggled, edit, &QLineEdit::setEnabled);
            rows->addRow(check, edit);
        } else {
            auto* label = new QLabel(caption, &dialog);
            label->setBuddy(edit);
            rows->addRow(label, edit);
        }
    }
    layout->addLayout(rows);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
}

void ReadFormDialog(const QDialog& dialog, app::FormRequest& request) {
    for (std::size_t i = 0; i < request.Fields.size(); ++i) {
        app::FormField& field = request.Fields[i];
        const QString index = QString::number(i);
        if (const auto* edit = dialog.findChild<QLineEdit*>("txtForm_" + index)) {
            field.Text = edit->text().toStdString();
        }
        if (const auto* check = dialog.findChild<QCheckBox*>("chkForm_" + index)) {
            field.Checked = check->isChecked();
        }
    }
}

bool QtServices::AskForm(app::FormRequest& request) {
    QDialog dialog(static_cast<QWidget*>(request.Owner.Native));
    BuildFormDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted) return false;
    ReadFormDialog(dialog, request);
    return true;
}

}  // namespace railkit::qt
