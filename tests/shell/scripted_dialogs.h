// Test doubles for the window: dialogs and message boxes answered from a script, and a window
// fixture that builds the real main window offscreen with them.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "install/memory_registry.h"
#include "install/path_mapper.h"
#include "shell/dialogs.h"
#include "shell/main_window.h"
#include "track/track_record.h"

namespace railkit::shell::testing {

// Answers file dialogs and message boxes in the order queued and records every request. A
// request with no answer queued fails the test and is cancelled.
class ScriptedDialogs : public DialogService {
  public:
    // The next file dialog confirms path (nullopt: cancels it).
    void QueueFile(std::optional<std::string> path) { files_.push_back(std::move(path)); }
    // The next message box returns answer.
    void QueueAnswer(MessageAnswer answer) { answers_.push_back(answer); }

    bool RunFileDialog(FileDialogRequest& request) override {
        fileRequests.push_back(request);
        if (files_.empty()) {
            ADD_FAILURE() << "unexpected file dialog \"" << request.Title << "\"";
            return false;
        }
        std::optional<std::string> answer = files_.front();
        files_.pop_front();
        if (!answer) return false;
        request.FileName = *answer;
        request.FileTitle = QDir(QString::fromStdString(*answer)).dirName().toStdString();
        return true;
    }

    MessageAnswer ShowMessage(QWidget*, const MessageRequest& request) override {
        messages.push_back(request);
        if (answers_.empty()) {
            // A plain OK box needs no script; a question does.
            if (request.Buttons == MessageButtons::Ok) return MessageAnswer::Ok;
            ADD_FAILURE() << "unexpected question \"" << request.Title << "\"";
            return MessageAnswer::Cancel;
        }
        MessageAnswer answer = answers_.front();
        answers_.pop_front();
        return answer;
    }

    void OpenUrl(const std::string& url) override { urls.push_back(url); }

    // True when every queued answer was used.
    bool Drained() const { return files_.empty() && answers_.empty(); }

    std::vector<FileDialogRequest> fileRequests;
    std::vector<MessageRequest> messages;
    std::vector<std::string> urls;

  private:
    std::deque<std::optional<std::string>> files_;
    std::deque<MessageAnswer> answers_;
};

// The real main window offscreen, with scripted dialogs, a memory registry and an own folder
// that holds NoLimitsSimulator.exe, so that start-up finds the installation without a question.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        install = Path("NoLimits") + "/";
        QDir().mkpath(QString::fromStdString(install));
        Touch(install + "NoLimitsSimulator.exe");
    }

    // Builds the window with own folder ownFolder and runs its start-up with arguments.
    void Start(const QStringList& arguments = {}, std::string ownFolder = {}) {
        services.Dialogs = &dialogs;
        services.Registry = &registry;
        services.Paths = &paths;
        services.OwnFolder = ownFolder.empty() ? install : ownFolder;
        window = std::make_unique<MainWindow>(services);
        window->StartUp(arguments);
        window->show();
        QApplication::processEvents();
    }

    // A path below the test's temporary folder.
    std::string Path(const std::string& name) const {
        return QDir(folder.path()).filePath(QString::fromStdString(name)).toStdString();
    }

    static void Touch(const std::string& path, const std::string& content = "x");

    // Writes the bundled sample track (or element) into the temporary folder and returns its path.
    std::string SampleTrack(const std::string& name = "Sample.nltrack");
    std::string SampleElement(const std::string& name = "Sample.nlelem");
    // Writes track into the temporary folder and returns its path.
    std::string WriteTrack(const std::string& name, track::TrackRecord track);

    template <class T>
    T* Find(const char* name) const {
        T* widget = window->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << "no control " << name;
        return widget;
    }

    // Clicks the named control with the left mouse button.
    void Click(const char* name);
    // Triggers the named menu entry as a click on it does; a disabled entry (or one in a
    // disabled menu) does nothing.
    void Choose(const char* name);

    QString Title() const { return window->windowTitle(); }

    QTemporaryDir folder;
    std::string install;
    ScriptedDialogs dialogs;
    install::MemoryRegistry registry;
    install::IdentityPathMapper paths;
    ShellServices services;
    std::unique_ptr<MainWindow> window;
};

}  // namespace railkit::shell::testing
