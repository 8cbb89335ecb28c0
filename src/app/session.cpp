#include "app/session.h"

#include <algorithm>
#include <new>
#include <optional>

#include "app/feedback.h"
#include "app/installation_choice.h"
#include "app/page_registry.h"
#include "app/session_batch.h"
#include "geometry/element_curve.h"
#include "geometry/track_curve.h"
#include "install/install_path.h"
#include "install/native_path.h"

namespace railkit::app {

Session::Session(Services& services, const Environment& environment)
    : services_(services),
      environment_(environment),
      ownSettings_(environment.Settings != nullptr ? nullptr
                                                   : std::make_unique<MemorySettingsStore>()),
      recent_(environment.Settings != nullptr ? *environment.Settings : *ownSettings_),
      history_(environment.Undo) {
    registry_ = environment_.Registry;
    paths_ = environment_.Paths;
    const std::span<const ControlRow> frame = Layout(kFrameTable);
    frame_.reserve(frame.size());
    for (const ControlRow& row : frame) frame_.push_back(InitialState(row));
    menus_.assign(MenuLayout().size(), true);
    for (int i = 0; i < 2; ++i) previewBoxes_[i] = FindRow(frame, "pbView", i);
    for (int i = 0; i < kPageCount; ++i) {
        pageHosts_[i] = FindRow(frame, "ucFTab", i);
        const ToolLabel& tool = PageOf(i).Tool;
        toolLabels_[i] = tool.Column != nullptr ? FindRow(frame, tool.Column, tool.Index) : -1;
    }
    indicator_ = FindRow(frame, "lblIndicator");
    pageTitle_ = FindRow(frame, "lblTitle");
    for (int i = 0; i < kPageCount; ++i) pages_[i] = MakePageModel(*this, i);
    previewsFit_ = Store().Read(kPreviewsFitKey) == std::optional<std::string>("1");
    history_.Clear();
    analysisSettings_ = LoadRideSettings(Store());
    exportChoices_ = LoadExportChoices(Store());
    minRadius_ = LoadMinRadius(Store());
    UpdateEditMenus();
    pending_ = {};
}

Session::~Session() = default;

void Session::AttachView(View* view, OwnerHandle owner) {
    view_ = view;
    owner_ = owner;
}

void Session::Flush() {
    if (!pending_.Any()) return;
    const Changes changes = pending_;
    pending_ = {};
    if (view_ != nullptr) view_->Changed(changes);
}

Services& Session::Ask() {
    Flush();
    return services_;
}

void Session::PageChanged(int page) {
    if (page >= 0 && page < kPageCount) pending_.Pages |= 1u << page;
}

void Session::ShowMessage(const char* title, const std::string& text, MessageIcon icon,
                          const std::string& detail) {
    Ask().ShowMessage({title, text, detail, icon, MessageButtons::Ok, owner_});
}

void Session::SetTitle(std::string title) {
    if (title_ == title) return;
    title_ = std::move(title);
    pending_.Title = true;
}

void Session::SetFrameEnabled(int row, bool enabled) {
    ControlState& state = frame_.at(static_cast<std::size_t>(row));
    if (state.Enabled == enabled) return;
    state.Enabled = enabled;
    pending_.Frame = true;
}

void Session::SetMenuEnabled(int row, bool enabled) {
    if (row < 0 || menus_.at(static_cast<std::size_t>(row)) == enabled) return;
    menus_[static_cast<std::size_t>(row)] = enabled;
    pending_.Menus = true;
}

// ---- Start-up and the close request ----

void Session::StartUp(const std::vector<std::string>& arguments) {
    Batch batch(*this);
    ShowTab(PageId::Start);
    UpdateMenus();
    FindInstallation();

    std::string path;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) path += ' ';
        path += arguments[i];
    }
    std::erase(path, '"');
    if (!path.empty()) OpenDocument(path);
}

SettingsStore& Session::Store() {
    return environment_.Settings != nullptr ? *environment_.Settings : *ownSettings_;
}

std::optional<install::Installation> Session::LocateInstallation(bool question) {
    const install::AskForSimulator ask = [this, question]() -> std::optional<std::string> {
        if (question) {
            const MessageAnswer answer =
                Ask().ShowMessage({install::kUnknownPathTitle, install::kUnknownPathText, "",
                                   MessageIcon::Question, MessageButtons::YesNo, owner_});
            if (answer != MessageAnswer::Yes) return std::nullopt;
        }
        std::string fileName, fileTitle;
        bool readOnly = false;
        std::int32_t filterIndex = 1;
        std::uint32_t flags = 0;
        const FileDialogSettings settings{install::kLocateDialogFilter, "",
                                          install::kLocateDialogTitle,
                                          install::kLocateDialogDefaultExt, owner_};
        if (!ShowOpenDialog(Ask(), fileName, fileTitle, true, readOnly, true, settings, filterIndex,
                            flags, true)) {
            return std::nullopt;
        }
        if (question)
            ShowMessage(install::kNoteTitle, install::kNoteText, MessageIcon::Information);
        return fileName;
    };
    std::optional<std::string> file = ask();
    if (!file) return std::nullopt;
    // The folder of the file chosen; a view on Windows may give "/" too.
    if (install::kNativeSeparator == '\\') std::replace(file->begin(), file->end(), '/', '\\');
    const std::size_t cut = file->find_last_of(install::kNativeSeparator);
    const std::string parent = cut == std::string::npos ? std::string() : file->substr(0, cut + 1);
    install::InstallFolder folder = install::InstallFolderFromText(
        parent.empty() ? std::string(1, install::kNativeSeparator) : parent, *environment_.Paths);
    install::Installation located;
    located.Folder = folder;
    located.Prefix = install::PrefixOfFolder(folder.NativePath);
    return located;
}

std::vector<install::Installation> Session::SearchInstallations() {
    if (environment_.SearchInstallations) return environment_.SearchInstallations();
    std::vector<install::Installation> found;
    install::InstallFolder folder;
    if (install::FindNoLimitsPath("", *environment_.Registry, *environment_.Paths, nullptr,
                                  folder)) {
        found.push_back({{}, {}, folder});
    }
    return found;
}

void Session::FindInstallation() {
    std::optional<install::Installation> chosen;
    install::InstallFolder own;
    // The program's own folder needs no question: a registry value is not read for it.
    if (install::FolderHoldsSimulator(environment_.OwnFolder) &&
        install::FindNoLimitsPath(environment_.OwnFolder, *environment_.Registry,
                                  *environment_.Paths, nullptr, own)) {
        chosen = install::Installation{{}, {}, own};
    }
    SettingsStore& store = Store();
    const RememberedInstall remembered = ReadRemembered(store);
    if (!chosen && !remembered.Folder.empty()) {
        if (install::FolderHoldsSimulator(remembered.Folder)) {
            install::Installation last;
            last.Prefix = remembered.Prefix;
            last.Folder.NativePath = remembered.Folder;
            last.Folder.Source = install::InstallSource::Remembered;
            chosen = last;
        } else {
            Forget(store);
            ShowMessage(kInstallGoneTitle, InstallGoneText(remembered.Folder),
                        MessageIcon::Exclamation);
        }
    }
    if (!chosen) {
        std::vector<install::Installation> found = SearchInstallations();
        PutLastUsedFirst(found, remembered.Folder);
        if (found.size() == 1) {
            chosen = found.front();
        } else if (found.size() > 1) {
            const int row =
                Ask().ChooseFromList(InstallationChoice(found, kChooseInstallText, false, owner_));
            if (row >= 0 && static_cast<std::size_t>(row) < found.size()) {
                chosen = found[static_cast<std::size_t>(row)];
                Remember(store, *chosen);
            }
        } else {
            chosen = LocateInstallation(true);
            if (chosen) Remember(store, *chosen);
        }
    }
    UseInstallation(std::move(chosen));
}

void Session::UseInstallation(std::optional<install::Installation> installation) {
    installation_ = installation.value_or(install::Installation{});
    // The prefix's own registry and drive links, when it is not the one of the environment.
    prefixAccess_ = {};
    registry_ = environment_.Registry;
    paths_ = environment_.Paths;
    if (!installation_.Prefix.empty() && environment_.OpenPrefix) {
        prefixAccess_ = environment_.OpenPrefix(installation_.Prefix);
        if (prefixAccess_.Registry && prefixAccess_.Paths) {
            registry_ = prefixAccess_.Registry.get();
            paths_ = prefixAccess_.Paths.get();
            // Folders named outside the prefix's drives get their Windows form from its links.
            if (installation_.Folder.Source == install::InstallSource::User ||
                installation_.Folder.Source == install::InstallSource::Remembered) {
                installation_.Folder.WindowsPath.clear();
            }
        }
    }
    install::InstallFolder& folder = installation_.Folder;
    if (folder.WindowsPath.empty() && !folder.NativePath.empty()) {
        const std::string windows = paths_->NativeToWindows(folder.NativePath);
        if (!windows.empty()) folder.WindowsPath = install::WithBackslash(windows);
    }
    const bool found = installation.has_value();
    doc_.NoLimitsPath = found ? folder.WindowsPath : std::string();
    noLimitsNative_ = found ? folder.NativePath : std::string();
    // A page that changes the folder's files also needs a folder on this system.
    const bool files = found && !noLimitsNative_.empty();
    const std::span<const MenuRow> menus = MenuLayout();
    for (int page = 0; page < kPageCount; ++page) {
        const PageNeeds needs = PageOf(page).Needs;
        if (needs == PageNeeds::Nothing) continue;
        const bool enabled = needs == PageNeeds::InstallationFiles ? files : found;
        if (toolLabels_[page] >= 0) SetFrameEnabled(toolLabels_[page], enabled);
        for (std::size_t row = 0; row < menus.size(); ++row) {
            if (menus[row].Action == Command::ShowPage && menus[row].Argument == page) {
                SetMenuEnabled(static_cast<int>(row), enabled);
            }
        }
    }
}

std::string Session::InstallationLine() const { return app::InstallationLine(installation_); }

void Session::ChangeInstallation() {
    Batch batch(*this);
    if (Busy()) return;
    std::vector<install::Installation> found = SearchInstallations();
    const bool listed = std::any_of(found.begin(), found.end(), [this](const auto& one) {
        return one.Folder.NativePath == installation_.Folder.NativePath;
    });
    if (!listed && !installation_.Folder.NativePath.empty())
        found.insert(found.begin(), installation_);
    PutLastUsedFirst(found, installation_.Folder.NativePath);
    const int row =
        Ask().ChooseFromList(InstallationChoice(found, kChangeInstallText, true, owner_));
    if (row < 0) return;
    std::optional<install::Installation> chosen;
    if (static_cast<std::size_t>(row) < found.size()) {
        chosen = found[static_cast<std::size_t>(row)];
    } else {
        chosen = LocateInstallation(false);
        if (!chosen) return;
    }
    Remember(Store(), *chosen);
    UseInstallation(std::move(chosen));
    ShowTab(currentPage_);  // the page shown scans or prepares again for the new folder
}

bool Session::ConfirmUnsavedChanges() {
    if (!doc_.DocumentChanged) return true;
    const MessageAnswer answer =
        Ask().ShowMessage({kUnsavedTitle, kUnsavedText, "", MessageIcon::Question,
                           MessageButtons::YesNoCancel, owner_});
    if (answer == MessageAnswer::No) return true;
    if (answer == MessageAnswer::Yes) return SaveDocumentAs() == SaveOutcome::Saved;
    return false;
}

bool Session::RequestClose() {
    Batch batch(*this);
    // The organizer's run is inside a handler of this window; it ends first.
    if (Busy()) return false;
    return ConfirmUnsavedChanges();
}

// ---- Open and Save As ----

bool Session::OpenDocument(const std::string& requested) {
    Batch batch(*this);
    std::string path = requested;
    if (path.empty()) {
        std::string fileTitle;
        bool readOnly = false;
        std::int32_t filterIndex = 1;
        std::uint32_t flags = 0;
        // The folder used last, or the installation's before any file was opened or saved.
        const std::string& folder =
            recent_.LastFolder().empty() ? noLimitsNative_ : recent_.LastFolder();
        const FileDialogSettings settings{kOpenFilter, folder, kOpenTitle, kOpenDefaultExt, owner_};
        if (!ShowOpenDialog(Ask(), path, fileTitle, true, readOnly, true, settings, filterIndex,
                            flags)) {
            return false;
        }
    }
    if (!ConfirmUnsavedChanges()) return false;

    FileOutcome outcome;
    try {
        outcome = ReadDocument(path, doc_);
    } catch (const std::bad_alloc&) {
        // Read, but too large to take in: no document, and the window says why.
        outcome.Message = kNotEnoughMemoryToOpen;
        outcome.Detail = {};
        history_.Clear();
        DropDocument();
        ShowMessage(kErrorTitle, outcome.Message, MessageIcon::Exclamation,
                    FileDetail(path, outcome.Detail));
        return false;
    }
    history_.Clear();
    SetFeedback({});
    if (!outcome) {
        DropDocument();
        ShowMessage(kErrorTitle, outcome.Message, MessageIcon::Exclamation,
                    FileDetail(path, outcome.Detail));
        return false;
    }
    recent_.Add(doc_.DocumentPath);
    if (doc_.DocumentKind == kTrackDocument) {
        RefreshTrackPages();
    } else {
        RefreshElementPages();
    }
    ShowTab(PageId::Start);
    UpdateMenus();
    SetTitle(DocumentTitle(doc_.DocumentPath, false));
    return true;
}

SaveOutcome Session::SaveDocumentAs() {
    Batch batch(*this);
    // Without a loaded document (none opened, or the last open failed) there is nothing to save.
    if (doc_.DocumentKind == kNoDocument) return SaveOutcome::NoDocument;
    // By what was read: a file named without its extension was read by its tag.
    const bool isTrack = doc_.DocumentKind == kTrackDocument;
    std::string fileName = doc_.DocumentPath;
    std::string fileTitle;
    std::int32_t filterIndex = 1;
    std::uint32_t flags = 0;
    const FileDialogSettings settings{
        isTrack ? kTrackSaveFilter : kElementSaveFilter, noLimitsNative_,
        isTrack ? kTrackSaveTitle : kElementSaveTitle, isTrack ? kTrackExt : kElementExt, owner_};
    if (!ShowSaveDialog(Ask(), fileName, fileTitle, true, settings, filterIndex, flags)) {
        return SaveOutcome::Cancelled;
    }
    const FileOutcome outcome = WriteDocument(doc_, fileName);
    if (!outcome) {
        ShowMessage(kErrorTitle, outcome.Message, MessageIcon::Exclamation,
                    FileDetail(outcome.Path.empty() ? fileName : outcome.Path, outcome.Detail));
        return SaveOutcome::Failed;
    }
    SetTitle(DocumentTitle(doc_.DocumentPath, false));
    history_.MarkSaved();
    recent_.Add(doc_.DocumentPath);
    UpdateEditMenus();
    SetFeedback("Saved " + DocumentFileName(doc_.DocumentPath) + ".");
    return SaveOutcome::Saved;
}

// ---- Pages, menus, marks ----

void Session::ShowTab(int page) {
    if (page < 0 || page >= kPageCount) return;
    Batch batch(*this);
    const std::vector<ControlState> before = frame_;
    for (int i = 0; i < kPageCount; ++i) frame_[pageHosts_[i]].Visible = i == page;
    currentPage_ = page;
    frame_[pageTitle_].Text = PageTitle(page);
    pages_[page]->Prepare();
    const bool previews = PageShowsPreviews(page);
    for (int box : previewBoxes_) frame_[box].Visible = previews;

    // The marker stands beside the page's label in the tool column.
    const int marked = toolLabels_[page];
    ControlState& indicator = frame_[indicator_];
    if (marked >= 0) indicator.Place.Top = frame_[marked].Place.Top;
    indicator.Visible = marked >= 0;
    if (frame_ != before) pending_.Frame = true;
}

void Session::UpdateMenus() {
    const std::int16_t kind = doc_.DocumentKind;
    if (kind != kNoDocument && kind != kTrackDocument && kind != kElementDocument) return;
    Batch batch(*this);
    const bool track = kind == kTrackDocument;
    const bool element = kind == kElementDocument;
    SetMenuEnabled(FindMenuRow("mnuT"), track);
    SetMenuEnabled(FindMenuRow("mnuE"), element);
    SetMenuEnabled(FindMenuRow("mnuSaveAs"), track || element);
    SetMenuEnabled(FindMenuRow("mnuExport"), track || element);
    SetMenuEnabled(FindMenuRow("mnuViewCheck"), track || element);
    // The labels of the tool pages are enabled while a document of their kind is loaded.
    for (int page = 0; page < kPageCount; ++page) {
        const std::int16_t pageKind = PageOf(page).DocumentKind;
        if (pageKind == kNoDocument || toolLabels_[page] < 0) continue;
        SetFrameEnabled(toolLabels_[page], pageKind == kind);
    }
    UpdateEditMenus();
}

void Session::HasChanged() {
    ++changeCount_;
    doc_.DocumentChanged = true;
    SetTitle(DocumentTitle(doc_.DocumentPath, true));
}

void Session::RefreshTrackPages() {
    Batch batch(*this);
    doc_.TrackCurve = geometry::SampleTrackCurve(doc_.Track);
    DrawPreviews();
    for (int page = 0; page < kPageCount; ++page) {
        if (PageOf(page).DocumentKind == kTrackDocument) pages_[page]->Refresh();
    }
}

void Session::RefreshElementPages() {
    Batch batch(*this);
    doc_.ElementCurve = geometry::SampleElementCurve(doc_.Element);
    DrawPreviews();
    for (int page = 0; page < kPageCount; ++page) {
        if (PageOf(page).DocumentKind == kElementDocument) pages_[page]->Refresh();
    }
}

// ---- Events ----

void Session::Run(Command command, int argument) {
    switch (command) {
        case Command::Open:
            OpenDocument("");
            break;
        case Command::SaveAs:
            SaveDocumentAs();
            break;
        case Command::Exit:
            // Exit closes the window through its close request, so unsaved changes are asked
            // about.
            pending_.CloseWindow = true;
            break;
        case Command::ShowPage:
            if (argument != currentPage_) {
                ShowTab(argument);
                // Picked by the user: the keyboard goes on in the page.
                pending_.FocusPage = currentPage_ == argument;
            }
            break;
        case Command::Save:
            SaveDocument();
            break;
        case Command::Undo:
            Undo();
            break;
        case Command::Redo:
            Redo();
            break;
        case Command::OpenRecent:
            OpenRecent(argument);
            break;
        case Command::LargeView:
            RequestLargeView();
            break;
        case Command::RideAnalysis:
            RequestRideAnalysis();
            break;
        case Command::TrackColours:
            ChooseTrackColours(argument);
            break;
        case Command::Export:
            ExportDocument();
            break;
        case Command::CheckTrack:
            RequestCheck();
            break;
        case Command::PreviewsFit:
            SetPreviewsFit(!previewsFit_);
            break;
        case Command::OpenLink:
        case Command::None:
            break;
    }
}

void Session::Press(ControlRef control) {
    if (!control.Valid() || control.Table >= kTableCount) return;
    Batch batch(*this);
    // A disabled control does not react.
    if (!State(control).Enabled) return;
    if (control.Table == kFrameTable) {
        const ControlRow& row = Layout(kFrameTable)[static_cast<std::size_t>(control.Row)];
        Run(row.Action, row.Argument);
        return;
    }
    RunTool(control, false, [&] { pages_[control.Table]->Press(control.Row); });
}

void Session::Change(ControlRef control, int value) {
    if (!control.Valid() || control.Table >= kPageCount) return;
    Batch batch(*this);
    if (!State(control).Enabled) return;
    pages_[control.Table]->Change(control.Row, value);
}

void Session::Edit(ControlRef control, const std::string& text) {
    if (!control.Valid() || control.Table >= kPageCount) return;
    Batch batch(*this);
    if (!State(control).Enabled) return;
    pages_[control.Table]->Edit(control.Row, text);
}

void Session::Enter(ControlRef control) {
    if (!control.Valid() || control.Table >= kPageCount) return;
    Batch batch(*this);
    if (!State(control).Enabled) return;
    RunTool(control, true, [&] { pages_[control.Table]->Enter(control.Row); });
}

void Session::Choose(int menuRow) {
    const std::span<const MenuRow> menus = MenuLayout();
    if (menuRow < 0 || menuRow >= static_cast<int>(menus.size())) return;
    Batch batch(*this);
    if (!MenuReachable(menuRow)) return;
    const MenuRow& row = menus[static_cast<std::size_t>(menuRow)];
    if (row.Kind != MenuKind::Entry) return;
    if (row.Action == Command::OpenLink) {
        Ask().OpenUrl(row.Address);
        return;
    }
    Run(row.Action, row.Argument);
}

// ---- State ----

const ControlState& Session::State(ControlRef control) const {
    if (!control.Valid() || control.Table >= kTableCount ||
        control.Row >= static_cast<int>(Layout(control.Table).size())) {
        return none_;
    }
    if (control.Table == kFrameTable) return frame_[static_cast<std::size_t>(control.Row)];
    return pages_[static_cast<std::size_t>(control.Table)]->State(control.Row);
}

bool Session::MenuChecked(int menuRow) const {
    const std::span<const MenuRow> menus = MenuLayout();
    if (menuRow < 0 || menuRow >= static_cast<int>(menus.size())) return false;
    return menus[static_cast<std::size_t>(menuRow)].Action == Command::PreviewsFit && previewsFit_;
}

bool Session::MenuEnabled(int menuRow) const {
    return menuRow >= 0 && menuRow < static_cast<int>(menus_.size()) &&
           menus_[static_cast<std::size_t>(menuRow)];
}

bool Session::MenuReachable(int menuRow) const {
    const std::span<const MenuRow> menus = MenuLayout();
    for (int row = menuRow; row >= 0; row = menus[static_cast<std::size_t>(row)].Parent) {
        if (!MenuEnabled(row)) return false;
    }
    return menuRow >= 0;
}

// ---- The window's size ----

void Session::ResizeClient(ClientSize client) {
    Batch batch(*this);
    client_ = client;
    for (int table = 0; table < kTableCount; ++table) {
        const std::span<const ControlRow> rows = Layout(table);
        const std::vector<Rect> places = Arrange(table, client);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Fixed rows keep the place the procedures gave them (the marker moves).
            if (rows[i].Anchoring == Anchor::Fixed) continue;
            if (table == kFrameTable) {
                if (frame_[i].Place == places[i]) continue;
                frame_[i].Place = places[i];
                pending_.Frame = true;
            } else {
                pages_[static_cast<std::size_t>(table)]->SetPlace(static_cast<int>(i), places[i]);
            }
        }
    }
}

void Session::SetPreviewPixels(const PreviewPair& pixels) {
    if (pixels == previewPixels_) return;
    Batch batch(*this);
    previewPixels_ = pixels;
    DrawPreviews();
}

void Session::SetPreviewsFit(bool fit) {
    Batch batch(*this);
    if (fit != previewsFit_) {
        previewsFit_ = fit;
        DrawPreviews();
    }
    if (fit) {
        Store().Write(kPreviewsFitKey, "1");
    } else {
        Store().Remove(kPreviewsFitKey);
    }
    pending_.Menus = true;
}

std::optional<WindowPlacement> Session::SavedPlacement() const {
    const SettingsStore& store =
        environment_.Settings != nullptr ? *environment_.Settings : *ownSettings_;
    const std::optional<std::string> text = store.Read(kWindowPlacementKey);
    return text ? ParsePlacement(*text) : std::nullopt;
}

void Session::RememberPlacement(const WindowPlacement& placement) {
    if (placement.Normal.Width <= 0 || placement.Normal.Height <= 0) return;
    Store().Write(kWindowPlacementKey, PlacementText(placement));
}

void Session::DrawPreviews() {
    DrawSmallPreviews(doc_, previewPixels_, previewsFit_, previews_);
    pending_.Previews = true;
}

const preview::RasterSurface& Session::Preview(int index) const {
    return previews_.at(static_cast<std::size_t>(index));
}

PageModel& Session::Page(int page) { return *pages_.at(static_cast<std::size_t>(page)); }

const PageModel& Session::Page(int page) const {
    return *pages_.at(static_cast<std::size_t>(page));
}

bool Session::Busy() const {
    for (const auto& page : pages_) {
        if (page->Busy()) return true;
    }
    return false;
}

}  // namespace railkit::app
