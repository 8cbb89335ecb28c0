#include "tests/win32/scripted_services.h"

namespace railkit::win32::testing {

bool ScriptedServices::RunFileDialog(app::FileDialogRequest& request) {
    Log.push_back(std::string(request.Save ? "save: " : "open: ") + request.Title);
    LastFileRequest = request;
    if (Real != nullptr) return Real->RunFileDialog(request);
    if (script_.empty() || !script_.front().File) {
        Unexpected.push_back(Log.back());
        return false;
    }
    Step step = script_.front();
    script_.pop_front();
    if (!step.Confirm) {
        return false;
    }
    request.FileName = step.FileName;
    const auto slash = step.FileName.find_last_of("\\/");
    request.FileTitle =
        slash == std::string::npos ? step.FileName : step.FileName.substr(slash + 1);
    return true;
}

app::MessageAnswer ScriptedServices::ShowMessage(const app::MessageRequest& request) {
    Log.push_back("message: " + request.Title + ": " + request.Text);
    if (Real != nullptr) return Real->ShowMessage(request);
    if (script_.empty() || script_.front().File) {
        Unexpected.push_back(Log.back());
        return request.Buttons == app::MessageButtons::Ok      ? app::MessageAnswer::Ok
               : request.Buttons == app::MessageButtons::YesNo ? app::MessageAnswer::No
                                                               : app::MessageAnswer::Cancel;
    }
    const app::MessageAnswer answer = script_.front().Answer;
    script_.pop_front();
    return answer;
}

}  // namespace railkit::win32::testing
