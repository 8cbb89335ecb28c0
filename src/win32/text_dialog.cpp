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

}  // namespace railkit::win32
