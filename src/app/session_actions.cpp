// The session's procedures beyond opening and saving as: Save, Undo and Redo of the tool
// actions with their feedback line, recent files, dropped files, typed amounts and the large
// view.
#include <algorithm>

#include "app/amounts.h"
#include "app/feedback.h"
#include "app/session.h"
#include "app/session_batch.h"
#include "common/ansi_text.h"
#include "tools/page_rules.h"

namespace railkit::app {
namespace {

static_assert(kRecentMenuCount == static_cast<int>(kRecentFileCount));

// The kind of document a tool page works on; 0 for the start, organizer and association pages.
std::int16_t PageKind(int page) {
    if ((page >= 1 && page <= 9) || page == 14 || page == 15) return kTrackDocument;
    if (page == 10 || page == 11) return kElementDocument;
    return kNoDocument;
}

std::string ActionName(int page, const ControlRow& row) {
    switch (page) {
        case 2:
            return kActionRemoveData;
        case 3:
            return kActionMove;
        case 4:
            return kActionScale;
        case 5:
            return kActionRotate;
        case 6:
            return kActionMirror;
        case 7:
            return TunnelActionName(row.Index);
        case 8:
            return kActionShuttle;
        case 9:
            return kActionBackwards;
        case 10:
            return kActionReverse;
        case 11:
            return kActionElementRotate;
        case 14:
            return kActionSmooth;
        case 15:
            return kActionRename;
        default:
            return PageTitle(page);
    }
}

std::int64_t Used(std::int32_t count, std::size_t size) {
    return std::clamp<std::int64_t>(count, 0, static_cast<std::int64_t>(size));
}

// A caption in mnemonic markup showing text as it is ("&" doubled).
std::string Literal(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '&') out += '&';
    }
    return out;
}

// The name as typed, without its mnemonic markup.
std::string Caption(const ControlRow& row) { return DisplayText(row.Caption); }

}  // namespace

// ---- Tool actions, Undo and Redo ----

RecordSnapshot Session::CurrentRecord() const {
    if (doc_.DocumentKind == kElementDocument) return RecordSnapshot{doc_.Element};
    return RecordSnapshot{doc_.Track};
}

void Session::RunTool(ControlRef control, bool enter, const std::function<void()>& act) {
    const int page = control.Table;
    const std::int16_t kind = PageKind(page);
    if (kind == kNoDocument) {
        act();
        return;
    }
    // A tool acts only on a loaded record of its kind: after a failed open there is none, and
    // the half-read record must never be changed or saved.
    if (doc_.DocumentKind != kind) return;
    const PageModel& model = *pages_[static_cast<std::size_t>(page)];
    const ControlRow& row = model.Rows()[static_cast<std::size_t>(control.Row)];
    RecordSnapshot before = CurrentRecord();
    const std::uint64_t changes = changeCount_;
    act();
    if (changeCount_ != changes) {
        SetFeedback(ToolFeedback(page, row, before));
        history_.Record(ActionName(page, row), std::move(before));
        UpdateEditMenus();
        return;
    }
    // The renamer refused the name: say why.
    const bool rename = page == 15 && ((!enter && std::string_view(row.Name) == "btnTDSRenamer") ||
                                       (enter && std::string_view(row.Name) == "txtTDSRenamer"));
    if (rename) SetFeedback(RenameRefusedText());
}

std::string Session::ToolFeedback(int page, const ControlRow& row,
                                  const RecordSnapshot& before) const {
    const PageModel& model = *pages_[static_cast<std::size_t>(page)];
    const common::NumberSeparators& separators = environment_.Separators;
    const auto bar = [&](const char* name) { return model.State(model.Row(name)).Value; };
    const track::TrackRecord& track = doc_.Track;
    switch (page) {
        case 2: {
            std::vector<std::string> removed;
            for (std::size_t i = 0; i < model.Rows().size(); ++i) {
                const ControlRow& box = model.Rows()[i];
                if (std::string_view(box.Name) != "chkRemove") continue;
                if (model.State(static_cast<int>(i)).Value != 0) removed.push_back(Caption(box));
            }
            return RemoveFeedback(removed);
        }
        case 3:
            return MoveFeedback(row.Index, tools::MoveDistance(bar("hsTMove")), separators);
        case 4:
            return ScaleFeedback(tools::ScaleFactor(bar("hsTScale")), separators);
        case 5:
            return RotateFeedback(tools::RotateAngle(bar("hsTRotate")), separators);
        case 6:
            return MirrorFeedback(row.Index);
        case 7:
            return TunnelFeedback(row.Index, Used(track.SegmentCount, track.Segments.size()));
        case 8:
            return ShuttleFeedback(Used(track.NodeCount, track.Nodes.size()),
                                   Used(track.SegmentCount, track.Segments.size()));
        case 9:
            return BackwardsFeedback(Used(track.NodeCount, track.Nodes.size()));
        case 14:
            return SmoothFeedback(Used(track.NodeCount, track.Nodes.size()));
        case 15: {
            const track::TrackRecord& old = std::get<track::TrackRecord>(before);
            const std::int64_t count = std::min(Used(old.ObjectCount, old.Objects.size()),
                                                Used(track.ObjectCount, track.Objects.size()));
            std::int64_t renamed = 0;
            for (std::int64_t i = 0; i < count; ++i) {
                const auto k = static_cast<std::size_t>(i);
                if (old.Objects[k].FileName != track.Objects[k].FileName) ++renamed;
            }
            const std::string& typed = model.State(model.Row("txtTDSRenamer")).Text;
            return RenameFeedback(renamed, typed);
        }
        case 10:
            return ReverseFeedback(Used(doc_.Element.ElemNodeCount, doc_.Element.ElemNodes.size()) +
                                   (doc_.Element.ElemNodeCount >= 0 ? 1 : 0));
        case 11:
            return ElementRotateFeedback(row.Index, tools::RotateAngle(bar("hsERotate")),
                                         separators);
        default:
            return {};
    }
}

std::string Session::RenameRefusedText() const {
    const PageModel& model = *pages_[15];
    const std::string& typed = model.State(model.Row("txtTDSRenamer")).Text;
    if (model.State(model.Row("cmbTDSRenamer")).Value < 0) {
        return RenameRefusedFeedback(RenameRefusal::NoObject, typed);
    }
    // The first character without a Windows-1252 code.
    for (std::size_t i = 0; i < typed.size();) {
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(typed[i]);
        if (lead >= 0xF0) {
            length = 4;
        } else if (lead >= 0xE0) {
            length = 3;
        } else if (lead >= 0xC0) {
            length = 2;
        }
        const std::string character = typed.substr(i, length);
        if (common::AnsiToUtf8(common::Utf8ToAnsi(character)) != character) {
            return RenameRefusedFeedback(RenameRefusal::NotStored, typed, character);
        }
        i += length;
    }
    if (!tools::RenameNameAccepted(common::Utf8ToAnsi(typed))) {
        return RenameRefusedFeedback(RenameRefusal::TooShort, typed);
    }
    return {};
}

void Session::RestoreRecord(RecordSnapshot record) {
    if (std::holds_alternative<track::TrackRecord>(record)) {
        doc_.Track = std::move(std::get<track::TrackRecord>(record));
        RefreshTrackPages();
    } else {
        doc_.Element = std::move(std::get<element::ElementRecord>(record));
        RefreshElementPages();
    }
    doc_.DocumentChanged = !history_.AtSavedState();
    SetTitle(DocumentTitle(doc_.DocumentPath, doc_.DocumentChanged));
    UpdateEditMenus();
}

bool Session::Undo() {
    Batch batch(*this);
    if (doc_.DocumentKind == kNoDocument || Busy() || !history_.CanUndo()) return false;
    const std::string action = history_.UndoLabel().substr(std::string(kUndoCaption).size() + 1);
    std::optional<RecordSnapshot> record = history_.Undo(CurrentRecord());
    if (!record) return false;
    RestoreRecord(std::move(*record));
    SetFeedback("Undone: " + action + ".");
    return true;
}

bool Session::Redo() {
    Batch batch(*this);
    if (doc_.DocumentKind == kNoDocument || Busy() || !history_.CanRedo()) return false;
    const std::string action = history_.RedoLabel().substr(std::string(kRedoCaption).size() + 1);
    std::optional<RecordSnapshot> record = history_.Redo(CurrentRecord());
    if (!record) return false;
    RestoreRecord(std::move(*record));
    SetFeedback("Redone: " + action + ".");
    return true;
}

void Session::SetFeedback(std::string text) {
    if (feedback_ == text) return;
    feedback_ = text;
    pending_.Feedback = true;
    // Both views show it in the frame's lblFeedback.
    const int row = FindRow(Layout(kFrameTable), "lblFeedback");
    if (row >= 0) {
        frame_[static_cast<std::size_t>(row)].Text = std::move(text);
        pending_.Frame = true;
    }
}

// ---- Save, failed opens, recent and dropped files ----

SaveOutcome Session::SaveDocument() {
    Batch batch(*this);
    if (doc_.DocumentKind == kNoDocument) return SaveOutcome::NoDocument;
    if (FileTypeOf(doc_.DocumentPath) == FileType::Unknown) return SaveDocumentAs();
    const FileOutcome outcome = WriteDocument(doc_, doc_.DocumentPath);
    if (!outcome) {
        ShowMessage(kErrorTitle, outcome.Message, MessageIcon::Exclamation,
                    FileDetail(doc_.DocumentPath, outcome.Detail));
        return SaveOutcome::Failed;
    }
    SetTitle(DocumentTitle(doc_.DocumentPath, false));
    history_.MarkSaved();
    recent_.Add(doc_.DocumentPath);
    UpdateEditMenus();
    SetFeedback("Saved " + DocumentFileName(doc_.DocumentPath) + ".");
    return SaveOutcome::Saved;
}

void Session::DropDocument() {
    doc_.DocumentKind = kNoDocument;
    doc_.DocumentChanged = false;
    ShowTab(0);
    UpdateMenus();
    std::string title = title_;
    if (!title.empty() && title.back() == '*') title.pop_back();
    SetTitle(std::move(title));
    previews_ = {preview::RasterSurface(), preview::RasterSurface()};
    pending_.Previews = true;
}

void Session::OpenRecent(int index) {
    Batch batch(*this);
    if (index < 0 || Busy()) return;
    const RecentFiles::Choice choice = recent_.Choose(static_cast<std::size_t>(index));
    if (!choice.Message.empty()) {
        UpdateEditMenus();
        ShowMessage(kRecentMissingTitle, choice.Message, MessageIcon::Exclamation);
        return;
    }
    if (!choice.Path.empty()) OpenDocument(choice.Path);
}

bool Session::OpenDropped(const std::vector<std::string>& paths) {
    Batch batch(*this);
    if (Busy()) return false;
    for (const std::string& path : paths) {
        if (FileTypeOf(path) != FileType::Unknown) return OpenDocument(path);
    }
    return false;
}

// ---- Typed amounts and the large view ----

bool Session::EnterAmount(int page, const std::string& text) {
    const char* bar = AmountBar(page);
    if (bar == nullptr) return false;
    Batch batch(*this);
    PageModel& model = *pages_[static_cast<std::size_t>(page)];
    const int row = model.Row(bar);
    if (row < 0 || !model.State(row).Enabled) return false;
    const AmountOutcome amount = ParseAmount(page, text, environment_.Separators);
    if (!amount.Value) {
        SetFeedback(amount.Message);
        return false;
    }
    model.Change(row, *amount.Value);
    SetFeedback({});
    return true;
}

void Session::RequestLargeView() {
    if (doc_.DocumentKind == kNoDocument) return;
    Batch batch(*this);
    pending_.LargeView = true;
}

void Session::ExportDocument() {
    if (doc_.DocumentKind == kNoDocument || Busy()) return;
    Batch batch(*this);
    const ExportOutcome outcome = AskAndExportDocument(Ask(), owner_, doc_);
    if (outcome.Written()) SetFeedback("Exported " + DocumentFileName(outcome.Path) + ".");
}

void Session::RequestCheck() {
    if (doc_.DocumentKind == kNoDocument) return;
    Batch batch(*this);
    check_ = BuildCheckList(doc_);
    pending_.CheckTrack = true;
}

// ---- Menus ----

std::string Session::MenuText(int menuRow) const {
    const std::span<const MenuRow> rows = MenuLayout();
    if (menuRow < 0 || menuRow >= static_cast<int>(rows.size())) return {};
    const MenuRow& row = rows[static_cast<std::size_t>(menuRow)];
    // Built by appending: GCC 12 misreads "&" + a temporary (-Wrestrict).
    std::string text = "&";
    if (row.Action == Command::Undo) return text.append(Literal(history_.UndoLabel()));
    if (row.Action == Command::Redo) return text.append(Literal(history_.RedoLabel()));
    if (row.Action == Command::OpenRecent) {
        const auto index = static_cast<std::size_t>(row.Argument);
        if (index >= recent_.Files().size()) return {};
        text.append(std::to_string(index + 1)).append(" ");
        return text.append(Literal(recent_.Files()[index]));
    }
    return row.Caption;
}

bool Session::MenuVisible(int menuRow) const {
    const std::span<const MenuRow> rows = MenuLayout();
    if (menuRow < 0 || menuRow >= static_cast<int>(rows.size())) return false;
    const MenuRow& row = rows[static_cast<std::size_t>(menuRow)];
    if (row.Action == Command::OpenRecent) {
        return static_cast<std::size_t>(row.Argument) < recent_.Files().size();
    }
    if (std::string_view(row.Name) == "mnuF2") return !recent_.Files().empty();
    return true;
}

void Session::UpdateEditMenus() {
    const bool loaded =
        doc_.DocumentKind == kTrackDocument || doc_.DocumentKind == kElementDocument;
    SetMenuEnabled(FindMenuRow("mnuSave"), loaded);
    SetMenuEnabled(FindMenuRow("mnuEditUndo"), loaded && history_.CanUndo());
    SetMenuEnabled(FindMenuRow("mnuEditRedo"), loaded && history_.CanRedo());
    SetMenuEnabled(FindMenuRow("mnuViewLarge"), loaded);
    const std::size_t count = MenuLayout().size();
    std::vector<std::string> texts(count);
    std::vector<bool> visible(count);
    for (std::size_t i = 0; i < count; ++i) {
        texts[i] = MenuText(static_cast<int>(i));
        visible[i] = MenuVisible(static_cast<int>(i));
    }
    if (texts != menuTexts_ || visible != menuVisible_) {
        menuTexts_ = std::move(texts);
        menuVisible_ = std::move(visible);
        pending_.Menus = true;
    }
}

}  // namespace railkit::app
