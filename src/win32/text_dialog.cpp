#include "win32/text_dialog.h"

#include <vector>

#include "win32/control_kinds.h"
#include "win32/wide_text.h"

namespace railkit::win32 {
namespace {

constexpr WORD kEditId = 100;
constexpr WORD kPromptId = 101;

struct DialogData {
    std::wstring Prompt;
    std::wstring Text;
};

// An in-memory dialog template, built word by word (dialog units; the font is the shell's).
class Template {
  public:
    // The dialog itself: a modal frame with caption, centred, in the shell's 8-point font, of
    // width x height, holding items controls.
    void Header(const std::wstring& caption, int items, short width, short height) {
        Dword(DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU);
        Dword(0);
        Word(static_cast<WORD>(items));
        for (short v : {short{0}, short{0}, width, height}) Word(static_cast<WORD>(v));
        Word(0);  // no menu
        Word(0);  // the dialog class
        Text(caption.c_str());
        Word(8);
        Text(L"MS Shell Dlg");
    }
    // The OK and Cancel buttons at the right of a dialog width wide, at height y.
    void OkCancel(short width, short y) {
        Item(BS_DEFPUSHBUTTON | WS_TABSTOP, static_cast<short>(width - 111), y, 50, 14, IDOK,
             0x0080, L"OK");
        Item(BS_PUSHBUTTON | WS_TABSTOP, static_cast<short>(width - 57), y, 50, 14, IDCANCEL,
             0x0080, L"Cancel");
    }
    // Runs the dialog, modal to owner, with proc; data reaches WM_INITDIALOG. The button that
    // ended it.
    INT_PTR Run(HWND owner, DLGPROC proc, void* data) const {
        return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), Get(), owner, proc,
                                       reinterpret_cast<LPARAM>(data));
    }
    void Word(WORD w) { words_.push_back(w); }
    void Dword(DWORD d) {
        Word(LOWORD(d));
        Word(HIWORD(d));
    }
    void Text(const wchar_t* text) {
        for (; *text != L'\0'; ++text) Word(static_cast<WORD>(*text));
        Word(0);
    }
    void Align() {
        if (words_.size() % 2 != 0) Word(0);
    }
    void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD windowClass,
              const wchar_t* text) {
        Align();
        Dword(style | WS_CHILD | WS_VISIBLE);
        Dword(0);
        for (short v : {x, y, cx, cy}) Word(static_cast<WORD>(v));
        Word(id);
        Word(0xFFFF);
        Word(windowClass);
        Text(text);
        Word(0);  // no creation data
    }
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

  private:
    std::vector<WORD> words_;
};

// Ends the dialog with button (IDOK, IDCANCEL) as its result; what a dialog procedure returns
// then.
INT_PTR End(HWND dialog, int button) {
    EndDialog(dialog, button);
    return TRUE;
}

INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_INITDIALOG: {
            auto* data = reinterpret_cast<DialogData*>(l);
            SetWindowLongPtrW(dialog, DWLP_USER, static_cast<LONG_PTR>(l));
            SetDlgItemTextW(dialog, kPromptId, data->Prompt.c_str());
            SetDlgItemTextW(dialog, kEditId, data->Text.c_str());
            SendDlgItemMessageW(dialog, kEditId, EM_SETSEL, 0, -1);
            SetFocus(GetDlgItem(dialog, kEditId));
            return FALSE;  // the focus was set here
        }
        case WM_COMMAND:
            if (LOWORD(w) == IDOK) {
                auto* data = reinterpret_cast<DialogData*>(GetWindowLongPtrW(dialog, DWLP_USER));
                data->Text = WindowText(GetDlgItem(dialog, kEditId));
                return End(dialog, IDOK);
            }
            if (LOWORD(w) == IDCANCEL) return End(dialog, IDCANCEL);
            break;
        default:
            break;
    }
    return FALSE;
}

}  // namespace

std::optional<std::string> AskText(HWND owner, const std::string& title, const std::string& prompt,
                                   const std::string& initial) {
    Template t;
    t.Header(Widen(title), 4, 200, 62);
    t.Item(SS_LEFT, 7, 7, 186, 10, kPromptId, 0x0082, L"");
    t.Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 19, 186, 13, kEditId, 0x0081, L"");
    t.OkCancel(200, 40);
    DialogData data{Widen(prompt), Widen(initial)};
    if (t.Run(owner, Proc, &data) != IDOK) return std::nullopt;
    return Narrow(data.Text);
}

namespace {

constexpr WORD kDialogListId = 102;
constexpr WORD kHeadingId = 103;

struct ListData {
    std::wstring Prompt;
    std::wstring Heading;
    std::vector<std::wstring> Rows;
    int Selected = 0;
};

INT_PTR CALLBACK ListProc(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_INITDIALOG: {
            auto* data = reinterpret_cast<ListData*>(l);
            SetWindowLongPtrW(dialog, DWLP_USER, static_cast<LONG_PTR>(l));
            SetDlgItemTextW(dialog, kPromptId, data->Prompt.c_str());
            SetDlgItemTextW(dialog, kHeadingId, data->Heading.c_str());
            HWND list = GetDlgItem(dialog, kDialogListId);
            for (const std::wstring& row : data->Rows)
                SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
            SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(data->Selected), 0);
            SetFocus(list);
            return FALSE;  // the focus was set here
        }
        case WM_COMMAND: {
            const WORD id = LOWORD(w);
            const bool chosen = id == IDOK || (id == kDialogListId && HIWORD(w) == LBN_DBLCLK);
            if (chosen) {
                auto* data = reinterpret_cast<ListData*>(GetWindowLongPtrW(dialog, DWLP_USER));
                const LRESULT row = SendDlgItemMessageW(dialog, kDialogListId, LB_GETCURSEL, 0, 0);
                if (row == LB_ERR) return TRUE;  // nothing selected: the dialog stays
                data->Selected = static_cast<int>(row);
                return End(dialog, IDOK);
            }
            if (id == IDCANCEL) return End(dialog, IDCANCEL);
            break;
        }
        default:
            break;
    }
    return FALSE;
}

// The columns of one row, one after the other.
std::wstring Columns(const std::vector<std::string>& cells) {
    std::wstring text;
    for (const std::string& cell : cells) {
        if (cell.empty()) continue;
        if (!text.empty()) text += L"    ";
        text += Widen(cell);
    }
    return text;
}

}  // namespace

std::optional<int> ChooseRow(HWND owner, const app::ChoiceRequest& request) {
    if (request.Rows.empty()) return std::nullopt;
    Template t;
    t.Header(Widen(request.Title), 5, 320, 150);
    t.Item(SS_LEFT, 7, 7, 306, 18, kPromptId, 0x0082, L"");
    t.Item(SS_LEFT, 7, 27, 306, 9, kHeadingId, 0x0082, L"");
    t.Item(LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_TABSTOP, 7,
           37, 306, 86, kDialogListId, 0x0083, L"");
    t.OkCancel(320, 129);
    ListData data;
    data.Prompt = Widen(request.Text);
    data.Heading = Columns(request.Columns);
    for (const std::vector<std::string>& row : request.Rows) data.Rows.push_back(Columns(row));
    data.Selected =
        request.Selected >= 0 && static_cast<std::size_t>(request.Selected) < request.Rows.size()
            ? request.Selected
            : 0;
    if (t.Run(owner, ListProc, &data) != IDOK) return std::nullopt;
    return data.Selected;
}

namespace {

INT_PTR CALLBACK FormProc(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_INITDIALOG: {
            auto* form = reinterpret_cast<app::FormRequest*>(l);
            SetWindowLongPtrW(dialog, DWLP_USER, static_cast<LONG_PTR>(l));
            SetDlgItemTextW(dialog, kFormTextId, Widen(form->Text).c_str());
            for (std::size_t i = 0; i < form->Fields.size(); ++i) {
                const app::FormField& field = form->Fields[i];
                const int edit = kFormEditId + static_cast<int>(i);
                const int check = kFormCheckId + static_cast<int>(i);
                SetDlgItemTextW(dialog, edit, Widen(field.Text).c_str());
                SetDlgItemTextW(dialog, check, Widen(field.Caption).c_str());
                if (field.HasCheck) {
                    CheckDlgButton(dialog, check, field.Checked ? BST_CHECKED : BST_UNCHECKED);
                    EnableWindow(GetDlgItem(dialog, edit), field.Checked);
                }
            }
            return TRUE;  // the first text box or box gets the focus
        }
        case WM_COMMAND: {
            auto* form = reinterpret_cast<app::FormRequest*>(GetWindowLongPtrW(dialog, DWLP_USER));
            const WORD id = LOWORD(w);
            if (form != nullptr && id >= kFormCheckId && id < kFormCheckId + form->Fields.size()) {
                // A check box turns its text box on and off.
                EnableWindow(GetDlgItem(dialog, id - kFormCheckId + kFormEditId),
                             IsDlgButtonChecked(dialog, id) == BST_CHECKED);
                return TRUE;
            }
            if (id == IDOK && form != nullptr) {
                for (std::size_t i = 0; i < form->Fields.size(); ++i) {
                    app::FormField& field = form->Fields[i];
                    field.Text =
                        Narrow(WindowText(GetDlgItem(dialog, kFormEditId + static_cast<int>(i))));
                    if (field.HasCheck) {
                        field.Checked =
                            IsDlgButtonChecked(dialog, kFormCheckId + static_cast<int>(i)) ==
                            BST_CHECKED;
                    }
                }
                return End(dialog, IDOK);
            }
            if (id == IDCANCEL) return End(dialog, IDCANCEL);
            break;
        }
        default:
            break;
    }
    return FALSE;
}

}  // namespace

bool AskForm(HWND owner, app::FormRequest& request) {
    constexpr short kWidth = 300, kRow = 18, kLabel = 190;
    const short textHeight = request.Text.empty() ? 0 : 28;
    const short rows = static_cast<short>(request.Fields.size());
    const short buttons = static_cast<short>(7 + textHeight + rows * kRow + 4);
    Template t;
    t.Header(Widen(request.Title), 3 + 2 * rows, kWidth, static_cast<short>(buttons + 21));
    t.Item(SS_LEFT, 7, 7, kWidth - 14, textHeight, kFormTextId, 0x0082, L"");
    for (short i = 0; i < rows; ++i) {
        const short y = static_cast<short>(7 + textHeight + i * kRow);
        const WORD edit = static_cast<WORD>(kFormEditId + i);
        const WORD check = static_cast<WORD>(kFormCheckId + i);
        if (request.Fields[static_cast<std::size_t>(i)].HasCheck) {
            t.Item(BS_AUTOCHECKBOX | WS_TABSTOP, 7, y + 2, kLabel, 10, check, 0x0080, L"");
        } else {
            t.Item(SS_LEFT, 7, y + 2, kLabel, 10, check, 0x0082, L"");
        }
        t.Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7 + kLabel + 4, y, kWidth - 14 - kLabel - 4,
               13, edit, 0x0081, L"");
    }
    t.OkCancel(kWidth, buttons);
    return t.Run(owner, FormProc, &request) == IDOK;
}

}  // namespace railkit::win32
