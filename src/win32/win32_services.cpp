#include "win32/win32_services.h"

#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <vector>

#include "win32/text_dialog.h"
#include "win32/wide_text.h"

namespace railkit::win32 {

namespace {

// Room for long paths (the manifest declares the program long-path aware).
constexpr DWORD kNameBuffer = 32768;

}  // namespace

std::wstring FilterText(const std::vector<app::FilterEntry>& filters) {
    std::wstring text;
    for (const app::FilterEntry& entry : filters) {
        text += Widen(entry.Description);
        text.push_back(L'\0');
        text += Widen(entry.Pattern);
        text.push_back(L'\0');
    }
    text.push_back(L'\0');  // the list ends in an empty entry
    return text;
}

UINT MessageBoxStyle(const app::MessageRequest& request) {
    UINT style = 0;
    switch (request.Icon) {
        case app::MessageIcon::Information:
            style |= MB_ICONINFORMATION;
            break;
        case app::MessageIcon::Question:
            style |= MB_ICONQUESTION;
            break;
        case app::MessageIcon::Exclamation:
            style |= MB_ICONEXCLAMATION;
            break;
    }
    switch (request.Buttons) {
        case app::MessageButtons::Ok:
            style |= MB_OK;
            break;
        case app::MessageButtons::YesNo:
            style |= MB_YESNO;
            break;
        case app::MessageButtons::YesNoCancel:
            style |= MB_YESNOCANCEL;
            break;
    }
    if (OwnerWindow(request.Owner) == nullptr) {
        style |= MB_TASKMODAL;
    }
    return style;
}

std::wstring WrapLongLines(std::wstring_view text, std::size_t width) {
    width = std::max<std::size_t>(width, 2);
    std::wstring wrapped;
    wrapped.reserve(text.size() + text.size() / width * 2);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring_view::npos) end = text.size();
        std::wstring_view line = text.substr(start, end - start);
        while (line.size() > width) {
            std::size_t cut = width;
            for (std::size_t i = width; i-- > width / 2;) {
                if (line[i] == L'\\' || line[i] == L'/' || line[i] == L' ') {
                    cut = i + 1;
                    break;
                }
            }
            wrapped.append(line.substr(0, cut));
            wrapped.append(L"\r\n");
            line.remove_prefix(cut);
        }
        wrapped.append(line);
        if (end == text.size()) break;
        wrapped.push_back(L'\n');
        start = end + 1;
    }
    return wrapped;
}

std::wstring MessageBoxText(const app::MessageRequest& request) {
    std::wstring text = Widen(request.Text);
    if (!request.Detail.empty()) {
        text += L"\r\n\r\n";
        text += WrapLongLines(Widen(request.Detail));
    }
    return text;
}

app::MessageAnswer AnswerOf(int result, app::MessageButtons buttons) {
    switch (result) {
        case IDOK:
            return app::MessageAnswer::Ok;
        case IDYES:
            return app::MessageAnswer::Yes;
        case IDNO:
            return app::MessageAnswer::No;
        case IDCANCEL:
            return app::MessageAnswer::Cancel;
        default:
            break;
    }
    // Closed in some other way (or the box could not be shown).
    if (buttons == app::MessageButtons::YesNo) {
        return app::MessageAnswer::No;
    }
    return buttons == app::MessageButtons::Ok ? app::MessageAnswer::Ok : app::MessageAnswer::Cancel;
}

bool PumpPendingMessages(const MessageDispatch& dispatch) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        dispatch(message);
    }
    return true;
}

bool Win32Services::RunFileDialog(app::FileDialogRequest& request) {
    std::vector<wchar_t> name(kNameBuffer, L'\0');
    std::vector<wchar_t> title(kNameBuffer, L'\0');
    const std::wstring initialName = Widen(request.FileName);
    if (initialName.size() < name.size()) {
        std::copy(initialName.begin(), initialName.end(), name.begin());
    }
    const std::wstring initialTitle = Widen(request.FileTitle);
    if (initialTitle.size() < title.size()) {
        std::copy(initialTitle.begin(), initialTitle.end(), title.begin());
    }
    const std::wstring filter = FilterText(request.Filters);
    const std::wstring folder = Widen(request.InitialFolder);
    const std::wstring caption = Widen(request.Title);
    const std::wstring extension = Widen(request.DefaultExt);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = OwnerWindow(request.Owner);
    dialog.lpstrFilter = request.Filters.empty() ? nullptr : filter.c_str();
    dialog.nFilterIndex = request.FilterIndex > 0 ? static_cast<DWORD>(request.FilterIndex) : 0;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = kNameBuffer;
    dialog.lpstrFileTitle = title.data();
    dialog.nMaxFileTitle = kNameBuffer;
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = caption.c_str();
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    // No hooks and no templates: the explorer-style dialog, and the working folder left alone.
    dialog.Flags = (request.Flags & ~static_cast<DWORD>(OFN_ENABLEHOOK | OFN_ENABLETEMPLATE)) |
                   OFN_EXPLORER | OFN_NOCHANGEDIR;

    const BOOL confirmed = request.Save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    if (!confirmed) {
        return false;
    }
    request.FileName = Narrow(name.data());
    request.FileTitle = Narrow(title.data());
    request.FilterIndex = static_cast<std::int32_t>(dialog.nFilterIndex);
    request.Flags = dialog.Flags;
    return true;
}

app::MessageAnswer Win32Services::ShowMessage(const app::MessageRequest& request) {
    const std::wstring text = MessageBoxText(request);
    const std::wstring title = Widen(request.Title);
    const int result = MessageBoxW(OwnerWindow(request.Owner), text.c_str(), title.c_str(),
                                   MessageBoxStyle(request));
    return AnswerOf(result, request.Buttons);
}

void Win32Services::OpenUrl(const std::string& url) {
    const std::wstring address = Widen(url);
    // The result is not examined: a failing link shows nothing.
    ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void Win32Services::ProcessPendingEvents() { PumpPendingMessages(dispatch_); }

int Win32Services::ChooseFromList(const app::ChoiceRequest& request) {
    const std::optional<int> row = ChooseRow(OwnerWindow(request.Owner), request);
    return row ? *row : -1;
}

bool Win32Services::AskForm(app::FormRequest& request) {
    return win32::AskForm(OwnerWindow(request.Owner), request);
}

}  // namespace railkit::win32
