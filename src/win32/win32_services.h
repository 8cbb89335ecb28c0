// The application's services on Windows: the common file dialogs, message boxes, the shell's
// web links and the processing of pending messages.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "app/services.h"

namespace railkit::win32 {

// The window handle an owner handle carries (null: no owner).
inline HWND OwnerWindow(const app::OwnerHandle& owner) { return static_cast<HWND>(owner.Native); }
inline app::OwnerHandle OwnerOf(HWND window) { return app::OwnerHandle{window}; }

// The filter list as the common dialogs take it: description NUL pattern NUL ... NUL (and the
// string's own NUL).
std::wstring FilterText(const std::vector<app::FilterEntry>& filters);

// The MessageBoxW style of a request (icon and buttons).
UINT MessageBoxStyle(const app::MessageRequest& request);

// The text a message box shows: the text, and the detail after an empty line when there is one,
// its long lines (a long path) broken by WrapLongLines.
std::wstring MessageBoxText(const app::MessageRequest& request);

// Text with every line longer than width characters broken into lines of at most width, each
// break after the last path separator ('\\' or '/') or space of the line's second half where
// there is one. MessageBoxW breaks lines at spaces only, so a long path would widen the box to
// the screen's edge and then be cut.
std::wstring WrapLongLines(std::wstring_view text, std::size_t width = 64);

// The answer of a MessageBoxW result.
app::MessageAnswer AnswerOf(int result, app::MessageButtons buttons);

// Handles every message that waits, through the one dispatch of the program's loop. Returns
// false when a WM_QUIT was seen (it is posted again for the main loop).
using MessageDispatch = std::function<void(MSG&)>;
bool PumpPendingMessages(const MessageDispatch& dispatch);

class Win32Services : public app::Services {
  public:
    // dispatch: how one message is handled (the main loop's translate and dispatch).
    explicit Win32Services(MessageDispatch dispatch) : dispatch_(std::move(dispatch)) {}

    bool RunFileDialog(app::FileDialogRequest& request) override;
    app::MessageAnswer ShowMessage(const app::MessageRequest& request) override;
    void OpenUrl(const std::string& url) override;
    void ProcessPendingEvents() override;
    // The list dialog of ChooseRow.
    int ChooseFromList(const app::ChoiceRequest& request) override;
    // The form dialog of AskForm.
    bool AskForm(app::FormRequest& request) override;

  private:
    MessageDispatch dispatch_;
};

}  // namespace railkit::win32
