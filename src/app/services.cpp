#include "app/services.h"

namespace railkit::app {

namespace {

constexpr std::uint32_t kNeverPassed = kOfnEnableHook | kOfnEnableTemplate;

FileDialogRequest MakeRequest(bool save, const std::string& fileName, const std::string& fileTitle,
                              const FileDialogSettings& settings, std::int32_t filterIndex,
                              std::uint32_t flags) {
    FileDialogRequest request;
    request.Save = save;
    request.FileName = fileName;
    request.FileTitle = fileTitle;
    request.Filters = ConvertFilter(settings.Filter);
    request.FilterIndex = filterIndex;
    request.InitialFolder = std::string(settings.InitialFolder);
    request.Title = std::string(settings.Title);
    request.DefaultExt = std::string(settings.DefaultExt);
    request.Owner = settings.Owner;
    request.Flags = flags;
    return request;
}

}  // namespace

std::vector<FilterEntry> ConvertFilter(std::string_view filter) {
    std::vector<std::string> items;
    std::string current;
    for (char c : filter) {
        if (c == '|' || c == ':') {
            items.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    items.push_back(current);

    std::vector<FilterEntry> entries;
    for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
        if (items[i].empty() || items[i + 1].empty()) break;
        entries.push_back({items[i], items[i + 1]});
    }
    return entries;
}

std::uint32_t OpenDialogFlags(bool fileMustExist, bool readOnly, bool hideReadOnly,
                              std::uint32_t extra) {
    std::uint32_t flags = extra & ~kNeverPassed;
    if (fileMustExist) flags |= kOfnFileMustExist;
    if (readOnly) flags |= kOfnReadOnly;
    if (hideReadOnly) flags |= kOfnHideReadOnly;
    return flags;
}

std::uint32_t SaveDialogFlags(bool overwritePrompt, std::uint32_t extra) {
    std::uint32_t flags = (extra & ~kNeverPassed) | kOfnHideReadOnly;
    if (overwritePrompt) flags |= kOfnOverwritePrompt;
    return flags;
}

std::optional<FileDialogRequest> AskExportName(Services& ask, OwnerHandle owner,
                                               std::string_view title, std::string_view filter,
                                               std::string_view defaultExt) {
    FileDialogRequest request;
    request.Save = true;
    request.Filters = ConvertFilter(filter);
    request.Title = title;
    request.DefaultExt = defaultExt;
    request.Owner = owner;
    request.Flags = SaveDialogFlags(true, kOfnPathMustExist);
    if (!ask.RunFileDialog(request)) return std::nullopt;
    return request;
}

void TellExportFailure(Services& ask, OwnerHandle owner, std::string_view title,
                       const std::string& text) {
    MessageRequest message;
    message.Title = title;
    message.Text = text;
    message.Icon = MessageIcon::Exclamation;
    message.Owner = owner;
    ask.ShowMessage(message);
}

bool ShowOpenDialog(Services& services, std::string& fileName, std::string& fileTitle,
                    bool fileMustExist, bool& readOnly, bool hideReadOnly,
                    const FileDialogSettings& settings, std::int32_t& filterIndex,
                    std::uint32_t& flags, bool locate) {
    FileDialogRequest request =
        MakeRequest(false, fileName, fileTitle, settings, filterIndex,
                    OpenDialogFlags(fileMustExist, readOnly, hideReadOnly, flags));
    const bool confirmed =
        locate ? services.LocateInstallation(request) : services.RunFileDialog(request);
    if (confirmed) {
        fileName = request.FileName;
        fileTitle = request.FileTitle;
        flags = request.Flags;
        filterIndex = request.FilterIndex;
        if (flags & kOfnReadOnly) readOnly = true;
        return true;
    }
    fileName.clear();
    fileTitle.clear();
    flags = 0;
    filterIndex = -1;
    return false;
}

bool ShowSaveDialog(Services& services, std::string& fileName, std::string& fileTitle,
                    bool overwritePrompt, const FileDialogSettings& settings,
                    std::int32_t& filterIndex, std::uint32_t& flags) {
    FileDialogRequest request = MakeRequest(true, fileName, fileTitle, settings, filterIndex,
                                            SaveDialogFlags(overwritePrompt, flags));
    if (services.RunFileDialog(request)) {
        fileName = request.FileName;
        fileTitle = request.FileTitle;
        flags = request.Flags;
        filterIndex = request.FilterIndex;
        return true;
    }
    fileName.clear();
    fileTitle.clear();
    flags = 0;
    filterIndex = 0;
    return false;
}

}  // namespace railkit::app
