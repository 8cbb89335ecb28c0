// Services that answer the window's dialogs and message boxes from a script, for the tests and
// the screenshot program. Every request is recorded; one that the script did not expect is
// answered No / Cancel and noted.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/services.h"

namespace railkit::win32::testing {

class ScriptedServices : public app::Services {
  public:
    // What was asked, in order: "message: TITLE: TEXT", "open: TITLE", "save: TITLE", "url: U".
    std::vector<std::string> Log;
    // The requests the script had no answer for.
    std::vector<std::string> Unexpected;
    // The last file dialog request, as the session made it.
    app::FileDialogRequest LastFileRequest;
    // How pending events are processed (the application's dispatch); none when empty.
    std::function<void()> Pump;
    // When set, message boxes and file dialogs are these real ones, for a user to answer (they
    // are logged all the same).
    app::Services* Real = nullptr;

    // The next message box gets answer.
    void AnswerMessage(app::MessageAnswer answer) { script_.push_back({false, answer, {}, true}); }
    // The next file dialog confirms fileName (native, UTF-8), or is cancelled when confirm is
    // false.
    void AnswerFile(std::string fileName, bool confirm = true) {
        script_.push_back({true, app::MessageAnswer::Cancel, std::move(fileName), confirm});
    }
    bool ScriptDone() const { return script_.empty(); }

    bool RunFileDialog(app::FileDialogRequest& request) override;
    app::MessageAnswer ShowMessage(const app::MessageRequest& request) override;
    void OpenUrl(const std::string& url) override { Log.push_back("url: " + url); }
    // Answers a list (the installations found) through Choose; without it the list is
    // unexpected and cancelled.
    std::function<int(const app::ChoiceRequest&)> Choose;
    int ChooseFromList(const app::ChoiceRequest& request) override {
        Log.push_back("list: " + request.Title);
        if (!Choose) {
            Unexpected.push_back(Log.back());
            return -1;
        }
        return Choose(request);
    }
    // Answers a form through Form (false: cancelled); without it the form is taken as shown.
    std::function<bool(app::FormRequest&)> Form;
    bool AskForm(app::FormRequest& request) override {
        Log.push_back("form: " + request.Title);
        return Form ? Form(request) : true;
    }
    void ProcessPendingEvents() override {
        ++PendingEventCalls;
        if (Pump) Pump();
    }
    int PendingEventCalls = 0;

  private:
    struct Step {
        bool File;
        app::MessageAnswer Answer;
        std::string FileName;
        bool Confirm;
    };
    std::deque<Step> script_;
};

}  // namespace railkit::win32::testing
