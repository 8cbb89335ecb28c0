// The application's services on Qt: QFileDialog, QMessageBox, QDesktopServices and the event
// loop. The owner handle of a request is the QWidget* of its window.
#pragma once

#include <QStringList>

#include "app/services.h"

class QDialog;
class QWidget;

namespace railkit::qt {

// The owner handle of widget.
inline app::OwnerHandle OwnerOf(QWidget* widget) { return app::OwnerHandle{widget}; }

// The Qt name filters for a converted filter list: each description keeps its own text in the
// list (the pattern part is hidden) and matches its patterns in lower and upper case.
QStringList QtNameFilters(const std::vector<app::FilterEntry>& filters);

// Builds the form's rows into dialog (named "dlgForm"): a label or a check box "chkForm_I" and a
// text box "txtForm_I" for field I (a ticked-off box greys its text out), OK and Cancel.
void BuildFormDialog(QDialog& dialog, const app::FormRequest& request);
// Reads the texts and boxes of a dialog built by BuildFormDialog back into request's fields.
void ReadFormDialog(const QDialog& dialog, app::FormRequest& request);

// Shows the real dialogs to the user.
class QtServices : public app::Services {
  public:
    bool RunFileDialog(app::FileDialogRequest& request) override;
    app::MessageAnswer ShowMessage(const app::MessageRequest& request) override;
    void OpenUrl(const std::string& url) override;
    void ProcessPendingEvents() override;
    // A dialog "dlgChoice" with the text, a list "lstChoice" of the rows under the column
    // headings, OK and Cancel; a double-click or Enter on a row chooses it.
    int ChooseFromList(const app::ChoiceRequest& request) override;
    // The dialog of BuildFormDialog, modal.
    bool AskForm(app::FormRequest& request) override;
};

}  // namespace railkit::qt
