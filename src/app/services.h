// What only a view can do for the application: the modal file dialogs and message boxes, opening
// a web address, processing pending events during a long run, and locating the installation.
// Tests answer them from a script.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace railkit::app {

// The window that owns a dialog, as the view knows it (a QWidget*, an HWND); null = no owner.
struct OwnerHandle {
    void* Native = nullptr;
    friend bool operator==(const OwnerHandle&, const OwnerHandle&) = default;
};

enum class MessageIcon { Information, Question, Exclamation };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };

// One message box: the text's lines are joined by CR LF.
struct MessageRequest {
    std::string Title;
    std::string Text;
    std::string Detail;  // optional second part in smaller print, e.g. the reason of a failure
    MessageIcon Icon = MessageIcon::Information;
    MessageButtons Buttons = MessageButtons::Ok;
    OwnerHandle Owner{};
};

// One entry of a file dialog's type list: its description and its patterns ("*.a;*.b").
struct FilterEntry {
    std::string Description;
    std::string Pattern;
    friend bool operator==(const FilterEntry&, const FilterEntry&) = default;
};

// Dialog flag values, as the Windows common dialogs number them.
inline constexpr std::uint32_t kOfnReadOnly = 0x1;
inline constexpr std::uint32_t kOfnOverwritePrompt = 0x2;
inline constexpr std::uint32_t kOfnHideReadOnly = 0x4;
inline constexpr std::uint32_t kOfnEnableHook = 0x20;
inline constexpr std::uint32_t kOfnEnableTemplate = 0x40;
inline constexpr std::uint32_t kOfnPathMustExist = 0x800;
inline constexpr std::uint32_t kOfnFileMustExist = 0x1000;

// What a file dialog is asked to show, and on confirmation what it hands back.
struct FileDialogRequest {
    bool Save = false;
    std::string FileName;   // initial name (may be a full path); on return the full path chosen
    std::string FileTitle;  // on return the chosen file's name without folder
    std::vector<FilterEntry> Filters;
    std::int32_t FilterIndex = 1;  // 1 = first entry; on return the entry chosen
    std::string InitialFolder;     // empty = the system's choice
    std::string Title;
    std::string DefaultExt;  // without the dot
    OwnerHandle Owner{};
    std::uint32_t Flags = 0;  // on return the flags the dialog reported
};

// A list to choose one row from (several installations found): columns of text, one row
// selected at first.
struct ChoiceRequest {
    std::string Title;
    std::string Text;                            // above the list
    std::vector<std::string> Columns;            // the headings
    std::vector<std::vector<std::string>> Rows;  // one text per column
    int Selected = 0;                            // the row selected when the list opens
    OwnerHandle Owner{};
};

// One row of a form: a caption and a text box. With HasCheck the row starts with a check box
// (the caption is its label) that turns the text box on and off.
struct FormField {
    std::string Caption;  // in mnemonic markup ("&Friction (mu):")
    std::string Text;
    bool HasCheck = false;
    bool Checked = false;
    friend bool operator==(const FormField&, const FormField&) = default;
};

// A small dialog of fields with OK and Cancel.
struct FormRequest {
    std::string Title;
    std::string Text;  // above the fields; may be empty
    std::vector<FormField> Fields;
    OwnerHandle Owner{};
};

// The services a view gives the application. Every dialog is modal. Paths are native, UTF-8.
class Services {
  public:
    virtual ~Services() = default;
    // Shows the file dialog; true when a name was confirmed (FileName, FileTitle, FilterIndex
    // and Flags then hold the dialog's answer), false when cancelled or failed.
    virtual bool RunFileDialog(FileDialogRequest& request) = 0;
    // Shows the message box and returns the button pressed (Cancel, or No for Yes/No, when it
    // was closed otherwise).
    virtual MessageAnswer ShowMessage(const MessageRequest& request) = 0;
    // Asks the system to open url in the user's browser; failure is ignored.
    virtual void OpenUrl(const std::string& url) = 0;
    // Handles the events that wait (paints, clicks) and returns; called during the organizer's
    // run after each environment.
    virtual void ProcessPendingEvents() = 0;
    // Lets the user point at the simulator's installation: request is the Open dialog for
    // NoLimitsSimulator.exe. A view may show a folder dialog instead; it then hands back the
    // chosen folder followed by the separator and "NoLimitsSimulator.exe" in FileName.
    virtual bool LocateInstallation(FileDialogRequest& request) { return RunFileDialog(request); }
    // Shows the list with OK and Cancel; returns the row chosen (OK, Enter or a double-click), or
    // -1 when cancelled. A view without a list takes the row selected at first.
    virtual int ChooseFromList(const ChoiceRequest& request) {
        return request.Rows.empty() ? -1 : request.Selected;
    }
    // Shows the form; true on OK, with the fields' Text and Checked as the user left them; false
    // when cancelled. A view without forms takes the fields as they are shown.
    virtual bool AskForm(FormRequest& request) {
        static_cast<void>(request);
        return true;
    }
};

// Splits a filter text at every "|" and ":" into descriptions and patterns in turn. The list ends
// at the first empty item; a description without a pattern is dropped.
std::vector<FilterEntry> ConvertFilter(std::string_view filter);

// The flags of the Open dialog: must-exist, read-only and hide-read-only bits plus extra without
// the hook and template bits.
std::uint32_t OpenDialogFlags(bool fileMustExist, bool readOnly, bool hideReadOnly,
                              std::uint32_t extra);

// The flags of the Save dialog: the overwrite-prompt bit, always hide-read-only, plus extra
// without the hook and template bits.
std::uint32_t SaveDialogFlags(bool overwritePrompt, std::uint32_t extra);

// Asks where an export goes: the Save dialog with title, filter and default extension, in a
// folder that must exist, asking before it replaces a file. The answered request (FileName,
// FilterIndex), or nothing when cancelled.
std::optional<FileDialogRequest> AskExportName(Services& ask, OwnerHandle owner,
                                               std::string_view title, std::string_view filter,
                                               std::string_view defaultExt);

// Tells that an export failed: a message box titled title with text and an exclamation mark.
void TellExportFailure(Services& ask, OwnerHandle owner, std::string_view title,
                       const std::string& text);

// The settings of ShowOpenDialog and ShowSaveDialog besides the names they return.
struct FileDialogSettings {
    std::string_view Filter;
    std::string_view InitialFolder;
    std::string_view Title;
    std::string_view DefaultExt;
    OwnerHandle Owner{};
};

// Shows the Open dialog (through locate = true: Services::LocateInstallation). True when the
// user confirmed a file: fileName is the full path, fileTitle its name, filterIndex and flags as
// the dialog reported, readOnly set when ticked. False when cancelled or failed: fileName and
// fileTitle empty, filterIndex -1, flags 0, readOnly unchanged.
bool ShowOpenDialog(Services& services, std::string& fileName, std::string& fileTitle,
                    bool fileMustExist, bool& readOnly, bool hideReadOnly,
                    const FileDialogSettings& settings, std::int32_t& filterIndex,
                    std::uint32_t& flags, bool locate = false);

// Shows the Save dialog; as ShowOpenDialog, but filterIndex becomes 0 on cancel.
bool ShowSaveDialog(Services& services, std::string& fileName, std::string& fileTitle,
                    bool overwritePrompt, const FileDialogSettings& settings,
                    std::int32_t& filterIndex, std::uint32_t& flags);

}  // namespace railkit::app
