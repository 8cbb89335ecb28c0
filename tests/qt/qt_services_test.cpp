// The Qt services: what the real message box and file dialog show, answered by a timer
// that acts on the modal dialog once it is open.
#include "qt/qt_services.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "app/installation_choice.h"
#include "app/services.h"
#include "install/registry/memory_registry.h"
#include "qt/main_window.h"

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

// The list of installations: its headings and rows as drawn, the row preselected, the row the
// user picks (a double-click chooses), and Cancel.
TEST(QtDialogServiceTest, AListShowsItsRowsAndReturnsTheOnePicked) {
    QtServices service;
    app::ChoiceRequest request;
    request.Title = "NoLimits Installations";
    request.Text = "Which one?";
    request.Columns = {"Folder", "Wine prefix"};
    request.Rows = {{"C:\\A\\", "/home/u/.wine/ (Wine)"}, {"C:\\B\\", "/home/u/b/ (Bottles)"}};
    for (const bool cancel : {false, true}) {
        bool checked = false;
        WhenOpen<QDialog>([&](QDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "NoLimits Installations");
            auto* list = dialog->findChild<QTreeWidget*>("lstChoice");
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->headerItem()->text(1), "Wine prefix");
            ASSERT_EQ(list->topLevelItemCount(), 2);
            EXPECT_EQ(list->topLevelItem(1)->text(0), "C:\\B\\");
            EXPECT_EQ(list->topLevelItem(1)->text(1), "/home/u/b/ (Bottles)");
            EXPECT_EQ(list->indexOfTopLevelItem(list->currentItem()), 0);
            checked = true;
            if (cancel) {
                dialog->reject();
            } else {
                list->setCurrentItem(list->topLevelItem(1));
                emit list->itemActivated(list->topLevelItem(1), 0);
            }
        });
        EXPECT_EQ(service.ChooseFromList(request), cancel ? -1 : 1);
        EXPECT_TRUE(checked);
    }
}

// The window is shown before the start-up asks which installation to use; the list opens over
// it, and the installation chosen is the one the pages name.
TEST(QtDialogServiceTest, TheInstallationListComesOverTheShownWindow) {
    QTemporaryDir folder;
    std::vector<install::Installation> found;
    for (const char* name : {"First", "Second"}) {
        const QString path = QDir(folder.path()).filePath(name);
        QDir().mkpath(path);
        QFile simulator(QDir(path).filePath("NoLimitsSimulator.exe"));
        ASSERT_TRUE(simulator.open(QIODevice::WriteOnly));
        install::Installation one;
        one.Prefix = folder.path().toStdString() + "/";
        one.Launcher = "Wine";
        one.Folder = {std::string("C:\\") + name + "\\", path.toStdString() + "/",
                      install::InstallSource::SimulatorFile};
        found.push_back(one);
    }
    QtServices services;
    install::MemoryRegistry registry;
    install::IdentityPathMapper paths;
    app::MemorySettingsStore settings;
    app::Environment environment;
    environment.Registry = &registry;
    environment.Paths = &paths;
    environment.OwnFolder = QDir(folder.path()).filePath("Elsewhere").toStdString() + "/";
    environment.Settings = &settings;
    environment.SearchInstallations = [found] { return found; };
    MainWindow window(services, environment);
    bool visible = false;
    QWidget* owner = nullptr;
    WhenOpen<QDialog>([&](QDialog* dialog) {
        visible = window.isVisible();
        owner = dialog->parentWidget();
        auto* list = dialog->findChild<QTreeWidget*>("lstChoice");
        ASSERT_NE(list, nullptr);
        list->setCurrentItem(list->topLevelItem(1));
        dialog->accept();
    });
    window.StartUp({});
    EXPECT_TRUE(visible);
    EXPECT_EQ(owner, &window);
    EXPECT_EQ(window.Session().NoLimitsNativePath(), found[1].Folder.NativePath);
    window.Session().Press(app::FindControl("lblNolimitsTools_1"));
    EXPECT_EQ(window.Session().State(app::FindControl("lblNLAssocInstall")).Text,
              "Installation: C:\\Second\\ (Wine prefix " + found[1].Prefix + ")");
    EXPECT_EQ(settings.Read(app::kInstallFolderKey), found[1].Folder.NativePath);
}

}  // namespace
}  // namespace railkit::qt

namespace railkit::qt {
namespace {

// The form dialog: one row per field, a check box that turns its text box on and off, and the
// texts and boxes read back as the user left them.
TEST(QtFormDialogTest, ShowsTheFieldsAndReadsThemBack) {
    app::FormRequest request;
    request.Title = "Options";
    request.Fields = {{"&Constant speed (m/s):", "20", true, false}, {"&Step (m):", "0.1"}};
    QDialog dialog;
    BuildFormDialog(dialog, request);
    EXPECT_EQ(dialog.windowTitle(), "Options");
    auto* check = dialog.findChild<QCheckBox*>("chkForm_0");
    auto* speed = dialog.findChild<QLineEdit*>("txtForm_0");
    auto* step = dialog.findChild<QLineEdit*>("txtForm_1");
    ASSERT_TRUE(check && speed && step);
    EXPECT_EQ(dialog.findChild<QCheckBox*>("chkForm_1"), nullptr);
    EXPECT_EQ(check->text(), "&Constant speed (m/s):");
    EXPECT_FALSE(check->isChecked());
    EXPECT_FALSE(speed->isEnabled());
    EXPECT_EQ(step->text(), "0.1");
    check->setChecked(true);
    EXPECT_TRUE(speed->isEnabled());
    speed->setText("12.5");
    step->setText("0.5");
    ReadFormDialog(dialog, request);
    EXPECT_TRUE(request.Fields[0].Checked);
    EXPECT_EQ(request.Fields[0].Text, "12.5");
    EXPECT_EQ(request.Fields[1].Text, "0.5");
}

}  // namespace
}  // namespace railkit::qt
