// Test doubles of the application layer: services answered from a script, a view that records
// what it was told, and a fixture with the real session on a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/session.h"
#include "element/element_io.h"
#include "install/path_mapper.h"
#include "install/registry/memory_registry.h"
#include "tests/support/own_folder.h"
#include "tests/support/track_builder.h"
#include "track/track_io.h"

namespace railkit::app::testing {

// A path as UTF-8 text.
inline std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// A path from UTF-8 text.
inline std::filesystem::path PathOf(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// Answers file dialogs and message boxes in the order queued and records every request. A
// request with no answer queued fails the test and is cancelled.
class ScriptedServices : public Services {
  public:
    // The next file dialog confirms path (nullopt: cancels it).
    void QueueFile(std::optional<std::string> path) { files_.push_back(std::move(path)); }
    // The next message box returns answer.
    void QueueAnswer(MessageAnswer answer) { answers_.push_back(answer); }
    // The next list returns row (-1: cancelled).
    void QueueChoice(int row) { choices_.push_back(row); }
    int ChooseFromList(const ChoiceRequest& request) override {
        choiceRequests.push_back(request);
        if (choices_.empty()) {
            ADD_FAILURE() << "unexpected list \"" << request.Title << "\"";
            return -1;
        }
        const int row = choices_.front();
        choices_.pop_front();
        return row;
    }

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
        request.FileTitle = Utf8(PathOf(*answer).filename());
        if (onFileDialog) onFileDialog(request);
        return true;
    }

    bool LocateInstallation(FileDialogRequest& request) override {
        ++locates;
        return RunFileDialog(request);
    }

    MessageAnswer ShowMessage(const MessageRequest& request) override {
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

    // The next form is answered by answer, which may change its fields and returns true for OK,
    // false for Cancel. A form with no answer queued is confirmed as shown.
    void QueueForm(std::function<bool(FormRequest&)> answer) {
        forms_.push_back(std::move(answer));
    }
    bool AskForm(FormRequest& request) override {
        formRequests.push_back(request);
        if (forms_.empty()) return true;
        auto answer = std::move(forms_.front());
        forms_.pop_front();
        return answer(request);
    }

    void OpenUrl(const std::string& url) override { urls.push_back(url); }

    void ProcessPendingEvents() override {
        ++pendingEvents;
        if (onPendingEvents) {
            // Runs once, as a user's click during the run would.
            auto act = std::move(onPendingEvents);
            onPendingEvents = nullptr;
            act();
        }
    }

    // True when every queued answer was used.
    bool Drained() const {
        return files_.empty() && answers_.empty() && choices_.empty() && forms_.empty();
    }

    std::vector<FileDialogRequest> fileRequests;
    std::vector<MessageRequest> messages;
    std::vector<ChoiceRequest> choiceRequests;
    std::vector<FormRequest> formRequests;
    std::vector<std::string> urls;
    int pendingEvents = 0;
    int locates = 0;
    std::function<void()> onPendingEvents;
    // Called on each confirmed file dialog, to answer more of it (the type chosen).
    std::function<void(FileDialogRequest&)> onFileDialog;

  private:
    std::deque<std::optional<std::string>> files_;
    std::deque<MessageAnswer> answers_;
    std::deque<int> choices_;
    std::deque<std::function<bool(FormRequest&)>> forms_;
};

// Records every change the session reports.
class RecordingView : public View {
  public:
    void Changed(const Changes& changes) override { seen.push_back(changes); }
    // The union of every change seen since the last call.
    Changes Take() {
        Changes all;
        for (const Changes& c : seen) {
            all.Title |= c.Title;
            all.Frame |= c.Frame;
            all.Menus |= c.Menus;
            all.Previews |= c.Previews;
            all.Pages |= c.Pages;
            all.CloseWindow |= c.CloseWindow;
            all.AnalysisSettings |= c.AnalysisSettings;
            all.FocusPage |= c.FocusPage;
        }
        seen.clear();
        return all;
    }
    std::vector<Changes> seen;
};

// The real session with scripted services, a memory registry and an own folder that holds
// NoLimitsSimulator.exe, so that start-up finds the installation without a question.
class SessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder is new and this run's alone: other runs of the same test (another build's,
        // another checkout's) may be under way at the same time.
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string name =
            std::string("railkit-app-") + info->test_suite_name() + "-" + info->name();
        std::string safe;
        for (char c : name)
            safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '-') ? c : '_';
        folder_ = railkit::testing::MakeOwnFolder(safe);
        std::filesystem::create_directories(folder_ / "NoLimits");
        install = Folder("NoLimits");
        Touch(install + "NoLimitsSimulator.exe");
    }
    void TearDown() override {
        session.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // Builds the session with own folder ownFolder (default: the installation) and runs its
    // start-up with arguments.
    void Start(const std::vector<std::string>& arguments = {}, std::string ownFolder = {}) {
        Environment environment;
        environment.Registry = &registry;
        environment.Paths = &paths;
        environment.OwnFolder = ownFolder.empty() ? install : ownFolder;
        environment.Settings = store;
        session = std::make_unique<Session>(services, environment);
        session->AttachView(&view, OwnerHandle{&view});
        session->StartUp(arguments);
    }

    // A path below the test's temporary folder (UTF-8, native separators).
    std::string Path(const std::string& name) const {
        return Utf8((folder_ / PathOf(name)).make_preferred());
    }
    // A folder below the temporary folder, created, with its trailing separator.
    std::string Folder(const std::string& name) const {
        std::filesystem::create_directories(folder_ / PathOf(name));
        return Path(name) + static_cast<char>(std::filesystem::path::preferred_separator);
    }
    static void Touch(const std::string& path, const std::string& content = "x") {
        std::ofstream file(PathOf(path), std::ios::binary);
        file << content;
        ASSERT_TRUE(file.good()) << path;
    }
    static bool Exists(const std::string& path) { return std::filesystem::exists(PathOf(path)); }

    // Writes the sample track (or element) into the temporary folder and returns its path.
    std::string SampleTrack(const std::string& name = "Sample.nltrack") {
        return WriteTrack(name, railkit::testing::MakeSampleTrack());
    }
    std::string SampleElement(const std::string& name = "Sample.nlelem") {
        const std::string path = Path(name);
        EXPECT_TRUE(element::WriteElementFile(path, railkit::testing::MakeSampleElement()));
        return path;
    }
    std::string WriteTrack(const std::string& name, track::TrackRecord track) {
        const std::string path = Path(name);
        EXPECT_TRUE(track::WriteTrackFile(path, track));
        return path;
    }

    // The control with object name name; fails the test when there is none.
    static ControlRef Control(const std::string& name) {
        const ControlRef control = FindControl(name);
        EXPECT_TRUE(control.Valid()) << "no control " << name;
        return control;
    }
    const ControlState& State(const std::string& name) const {
        return session->State(Control(name));
    }
    bool Enabled(const std::string& name) const { return State(name).Enabled; }
    bool Visible(const std::string& name) const { return State(name).Visible; }
    const std::string& Text(const std::string& name) const { return State(name).Text; }
    int Value(const std::string& name) const { return State(name).Value; }

    void Press(const std::string& name) { session->Press(Control(name)); }
    void Change(const std::string& name, int value) { session->Change(Control(name), value); }
    // Clicks a check box: ticks a clear one, clears a ticked one.
    void Toggle(const std::string& name) { Change(name, Value(name) == 0 ? 1 : 0); }
    void Type(const std::string& name, const std::string& text) {
        session->Edit(Control(name), text);
    }
    void Enter(const std::string& name) { session->Enter(Control(name)); }
    // Chooses the named menu entry; a disabled entry (or one in a disabled menu) does nothing.
    void Choose(const std::string& name) {
        const int row = FindMenuRow(name);
        ASSERT_GE(row, 0) << "no menu entry " << name;
        session->Choose(row);
    }
    bool MenuReachable(const std::string& name) const {
        return session->MenuReachable(FindMenuRow(name));
    }
    const std::string& Title() const { return session->Title(); }
    const Document& Doc() const { return session->Doc(); }

    std::string install;
    ScriptedServices services;
    RecordingView view;
    install::MemoryRegistry registry;
    install::IdentityPathMapper paths;
    SettingsStore* store = nullptr;  // where the session keeps its settings (null: its own)
    std::unique_ptr<Session> session;

  private:
    std::filesystem::path folder_;
};

}  // namespace railkit::app::testing
