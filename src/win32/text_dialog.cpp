#include "win32/text_dialog.h"

#include <vector>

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
                const int length = GetWindowTextLengthW(GetDlgItem(dialog, kEditId));
                std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
                GetDlgItemTextW(dialog, kEditId, text.data(), length + 1);
                text.resize(static_cast<std::size_t>(length));
                data->Text = text;
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (LOWORD(w) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            break;
        default:
            break;
    }
    return FALSE;
}

}  // namespace

std::optional<std::string> AskText(HWND owner, const std::string& title, const std::string& prompt,
                                   const std::string& initial) {
    const std::wstring caption = Widen(title);
    Template t;
    t.Dword(DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    t.Dword(0);
    t.Word(4);  // items
    for (short v : {short{0}, short{0}, short{200}, short{62}}) t.Word(static_cast<WORD>(v));
    t.Word(0);  // no menu
    t.Word(0);  // the dialog class
    t.Text(caption.c_str());
    t.Word(8);
    t.Text(L"MS Shell Dlg");
    t.Item(SS_LEFT, 7, 7, 186, 10, kPromptId, 0x0082, L"");
    t.Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 19, 186, 13, kEditId, 0x0081, L"");
    t.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 89, 40, 50, 14, IDOK, 0x0080, L"OK");
    t.Item(BS_PUSHBUTTON | WS_TABSTOP, 143, 40, 50, 14, IDCANCEL, 0x0080, L"Cancel");
    DialogData data{Widen(prompt), Widen(initial)};
    const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), t.Get(), owner, Proc,
                                                   reinterpret_cast<LPARAM>(&data));
    if (result != IDOK) return std::nullopt;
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
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (id == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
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
    const std::wstring caption = Widen(request.Title);
    Template t;
    t.Dword(DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    t.Dword(0);
    t.Word(5);  // items
    for (short v : {short{0}, short{0}, short{320}, short{150}}) t.Word(static_cast<WORD>(v));
    t.Word(0);  // no menu
    t.Word(0);  // the dialog class
    t.Text(caption.c_str());
    t.Word(8);
    t.Text(L"MS Shell Dlg");
    t.Item(SS_LEFT, 7, 7, 306, 18, kPromptId, 0x0082, L"");
    t.Item(SS_LEFT, 7, 27, 306, 9, kHeadingId, 0x0082, L"");
    t.Item(LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_TABSTOP, 7,
           37, 306, 86, kDialogListId, 0x0083, L"");
    t.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 209, 129, 50, 14, IDOK, 0x0080, L"OK");
    t.Item(BS_PUSHBUTTON | WS_TABSTOP, 263, 129, 50, 14, IDCANCEL, 0x0080, L"Cancel");
    ListData data;
    data.Prompt = Widen(request.Text);
    data.Heading = Columns(request.Columns);
    for (const std::vector<std::string>& row : request.Rows) data.Rows.push_back(Columns(row));
    data.Selected =
        request.Selected >= 0 && static_cast<std::size_t>(request.Selected) < request.Rows.size()
            ? request.Selected
            : 0;
    const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), t.Get(), owner,
                                                   ListProc, reinterpret_cast<LPARAM>(&data));
    if (result != IDOK) return std::nullopt;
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
                    HWND edit = GetDlgItem(dialog, kFormEditId + static_cast<int>(i));
                    const int length = GetWindowTextLengthW(edit);
                    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
                    GetWindowTextW(edit, text.data(), length + 1);
                    text.resize(static_cast<std::size_t>(length));
                    field.Text = Narrow(text);
                    if (field.HasCheck) {
                        field.Checked =
                            IsDlgButtonChecked(dialog, kFormCheckId + static_cast<int>(i)) ==
                            BST_CHECKED;
                    }
                }
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (id == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            break;
        }
        default:
            break;
    }
    return FALSE;
}

}  // namespace

bool AskForm(HWND owner, app::FormRequest& request) {
    const std::wstring caption = Widen(request.Title);
    constexpr short kWidth = 300, kRow = 18, kLabel = 190;
    const short textHeight = request.Text.empty() ? 0 : 28;
    const short rows = static_cast<short>(request.Fields.size());
    const short buttons = static_cast<short>(7 + textHeight + rows * kRow + 4);
    Template t;
    t.Dword(DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    t.Dword(0);
    t.Word(static_cast<WORD>(3 + 2 * rows));  // items
    for (short v : {short{0}, short{0}, kWidth, static_cast<short>(buttons + 21)}) {
        t.Word(static_cast<WORD>(v));
    }
    t.Word(0);  // no menu
    t.Word(0);  // the dialog class
    t.Text(caption.c_str());
    t.Word(8);
    t.Text(L"MS Shell Dlg");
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
    t.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, kWidth - 111, buttons, 50, 14, IDOK, 0x0080, L"OK");
    t.Item(BS_PUSHBUTTON | WS_TABSTOP, kWidth - 57, buttons, 50, 14, IDCANCEL, 0x0080, L"Cancel");
    const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), t.Get(), owner,
                                                   FormProc, reinterpret_cast<LPARAM>(&request));
    return result == IDOK;
}

}  // namespace railkit::win32
