// The dialog services on Qt: QFileDialog, QMessageBox and QDesktopServices.
#pragma once

#include <QStringList>

#include "shell/dialogs.h"

namespace railkit::shell {

// The Qt name filters for a converted filter list: each description keeps its own text in the
// list (the pattern part is hidden) and matches its patterns in lower and upper case.
QStringList QtNameFilters(const std::vector<FilterEntry>& filters);

// Shows the real dialogs to the user.
class QtDialogService : public DialogService {
  public:
    bool RunFileDialog(FileDialogRequest& request) override;
    MessageAnswer ShowMessage(QWidget* owner, const MessageRequest& request) override;
    void OpenUrl(const std::string& url) override;
};

}  // namespace railkit::shell
