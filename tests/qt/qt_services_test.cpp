// The Qt services: what the real message box and file dialog show, answered by a timer
// that acts on the modal dialog once it is open.
#include "qt/qt_services.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "app/services.h"

namespace railkit::qt {
namespace {

using app::ConvertFilter;
using app::FileDialogRequest;
using app::MessageAnswer;
using app::MessageButtons;
using app::MessageIcon;
using app::OpenDialogFlags;
using app::SaveDialogFlags;

// Runs act on the modal dialog of type T as soon as one is open.
template <class T>
void WhenOpen(std::function<void(T*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start();
}

TEST(QtDialogServiceTest, MessageBoxShowsTitleLinesIconAndButtons) {
    QtServices service;
    bool checked = false;
    WhenOpen<QMessageBox>([&](QMessageBox* box) {
        EXPECT_EQ(box->windowTitle(), "Unsaved Changes");
        EXPECT_EQ(box->text(), "There are unsaved changes to the file.\nSave changes?");
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        checked = true;
        box->button(QMessageBox::No)->click();
    });
    const MessageAnswer answer = service.ShowMessage(
        {"Unsaved Changes", "There are unsaved changes to the file.\r\nSave changes?", "",
         MessageIcon::Question, MessageButtons::YesNoCancel});
    EXPECT_TRUE(checked);
    EXPECT_EQ(answer, MessageAnswer::No);
}

TEST(QtDialogServiceTest, ErrorBoxIsAWarningWithOneButtonAndTheDetail) {
    QtServices service;
    WhenOpen<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        EXPECT_EQ(box->informativeText(), "disk full");
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(service.ShowMessage({"Error", "Error Saving Track File!", "disk full",
                                   MessageIcon::Exclamation, MessageButtons::Ok}),
              MessageAnswer::Ok);
}

TEST(QtDialogServiceTest, ALongFileNameInTheDetailWrapsInsideTheBox) {
    QtServices service;
    std::string path = "/home/builder";
    for (int i = 0; i < 12; ++i) path += "/a_rather_long_folder_name_" + std::to_string(i);
    path += "/Loop.nltrack";
    bool checked = false;
    WhenOpen<QMessageBox>([&](QMessageBox* box) {
        // Every separator is followed by a break opportunity; the text is the path otherwise.
        QString shown = box->informativeText();
        EXPECT_EQ(shown.count(QChar(0x200B)), 15);
        EXPECT_EQ(shown.remove(QChar(0x200B)).toStdString(), path + "\nreading failed");
        checked = true;
        box->button(QMessageBox::Ok)->click();
    });
    service.ShowMessage({"Error", "Error Loading Track File!", path + "\nreading failed",
                         MessageIcon::Exclamation, MessageButtons::Ok});
    EXPECT_TRUE(checked);
}

TEST(QtDialogServiceTest, SaveDialogTakesTheRequestAndReturnsTheChosenFile) {
    QTemporaryDir folder;
    QtServices service;
    FileDialogRequest request;
    request.Save = true;
    request.FileName = QDir(folder.path()).filePath("a.nltrack").toStdString();
    request.Filters = ConvertFilter("NoLimits Tracks (*.nltrack)|*.nltrack");
    request.Title = "Save NoLimits Track File...";
    request.DefaultExt = "nltrack";
    request.Flags = SaveDialogFlags(true, 0);
    WhenOpen<QFileDialog>([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Save NoLimits Track File...");
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog->defaultSuffix(), "nltrack");
        EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(dialog->nameFilters().size(), 1);
        EXPECT_EQ(QDir(dialog->directory()).absolutePath(), QDir(folder.path()).absolutePath());
        dialog->selectFile(QDir(folder.path()).filePath("b.nltrack"));
        dialog->selectNameFilter(dialog->nameFilters().front());
        QMetaObject::invokeMethod(dialog, "accept");
    });
    ASSERT_TRUE(service.RunFileDialog(request));
    EXPECT_EQ(QDir::fromNativeSeparators(QString::fromStdString(request.FileName)),
              QDir(folder.path()).filePath("b.nltrack"));
    EXPECT_EQ(request.FileTitle, "b.nltrack");
    EXPECT_EQ(request.FilterIndex, 1);
}

TEST(QtDialogServiceTest, CancelledOpenDialogReturnsFalse) {
    QtServices service;
    FileDialogRequest request;
    request.Filters = ConvertFilter("A|*.a|B|*.b");
    request.FilterIndex = 2;
    request.Flags = OpenDialogFlags(true, false, true, 0);
    WhenOpen<QFileDialog>([](QFileDialog* dialog) {
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        // The second entry is shown first, by its description alone.
        EXPECT_TRUE(dialog->selectedNameFilter() == "B" ||
                    dialog->selectedNameFilter() == "B (*.b *.B)");
        dialog->reject();
    });
    EXPECT_FALSE(service.RunFileDialog(request));
}

TEST(QtDialogServiceTest, OpenDialogReportsTheFilterChosen) {
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("x.b");
    QFile(file).open(QIODevice::WriteOnly);
    QtServices service;
    FileDialogRequest request;
    request.Filters = ConvertFilter("A|*.a|B|*.b");
    request.InitialFolder = folder.path().toStdString();
    request.Flags = OpenDialogFlags(true, false, true, 0);
    WhenOpen<QFileDialog>([&](QFileDialog* dialog) {
        dialog->selectNameFilter(dialog->nameFilters()[1]);
        dialog->selectFile(file);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    ASSERT_TRUE(service.RunFileDialog(request));
    EXPECT_EQ(request.FilterIndex, 2);
    EXPECT_EQ(request.FileTitle, "x.b");
}

TEST(QtNameFiltersTest, KeepsDescriptionAndMatchesBothCases) {
    const QStringList filters =
        QtNameFilters(ConvertFilter("NoLimits Tracks (*.nltrack)|*.nltrack"));
    ASSERT_EQ(filters.size(), 1);
    EXPECT_EQ(filters[0], "NoLimits Tracks (*.nltrack) (*.nltrack *.NLTRACK)");
}

}  // namespace
}  // namespace railkit::qt
