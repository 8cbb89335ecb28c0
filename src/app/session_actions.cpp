// The session's procedures beyond opening and saving as: Save, Undo and Redo of the tool
// actions with their feedback line, recent files, dropped files, typed amounts and the large
// view.
#include <algorithm>
#include <new>

#include "app/amounts.h"
#include "app/feedback.h"
#include "app/page_registry.h"
#include "app/session.h"
#include "app/session_batch.h"

namespace railkit::app {
namespace {

// A recent-file menu row finds its file by using its Argument as an index into the recent list, so
// the number of rows and the number of files kept have to agree.
static_assert(kRecentMenuCount == static_cast<int>(kRecentFileCount));

// A caption in mnemonic markup showing text as it is ("&" doubled).
std::string Literal(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '&') out += '&';
    }
    return out;
}

}  // namespace

// ---- Tool actions, Undo and Redo ----

RecordSnapshot Session::CurrentRecord() const {
    // Every kind other than an element falls through to the track, even no document at all, so
    // callers rule that case out first. The method is const and hands out a copy; the document
    // keeps its record.
    if (doc_.DocumentKind == kElementDocument) return RecordSnapshot{doc_.Element};
    return RecordSnapshot{doc_.Track};
}

// Whether act did anything is read from changeCount_, not by comparing records: an edit that never
// reaches HasChanged gets neither an undo step nor a feedback line. The record is copied on every
// call, even when the tool then refuses.
void Session::RunTool(ControlRef control, bool enter, const std::function<void()>& act) {
    const int page = control.Table;
    const std::int16_t kind = PageOf(page).DocumentKind;
    // Pages tied to no document kind have no record to protect, so their action runs without a
    // snapshot, an undo step or the handling of bad_alloc below.
    if (kind == kNoDocument) {
        act();
        return;
    }
    // A tool acts only on a loaded record of its kind: after a failed open there is none, and
    // the half-read record must never be changed or saved.
    if (doc_.DocumentKind != kind) return;
    const PageModel& model = *pages_[static_cast<std::size_t>(page)];
    const ControlRow& row = model.Rows()[static_cast<std::size_t>(control.Row)];
    // Taken outside the try block: if the copy itself runs out of memory, the exception leaves the
    // method while the record is still untouched.
    RecordSnapshot before = CurrentRecord();
    const std::uint64_t changes = changeCount_;
    try {
        act();
    } catch (const std::bad_alloc&) {
        // The memory the tool needed was not there: the record goes back to what it was, and
        // the window says so, as for any other failure.
        try {
            // The failed action was never recorded in history_, so RestoreRecord works out the
            // same changed mark the history gave before the press. Refreshing the pages can run
            // out of memory too; then the document is given up rather than left half restored.
            RestoreRecord(std::move(before));
        } catch (const std::bad_alloc&) {
            DropDocument();
        }
        ShowMessage(kErrorTitle, kNotEnoughMemoryForTool, MessageIcon::Exclamation, {});
        return;
    }
    // Only a difference counts, not its size: a tool that raises the count from 7 to 9 still makes
    // one undo step.
    if (changeCount_ != changes) {
        // Has to come before Record, which takes the snapshot by move; the page needs the old
        // record to describe what changed.
        SetFeedback(model.Feedback(row, before));
        std::string action = model.ActionName(row);
        // An action without a name of its own is listed under its page's title, so that the Undo
        // caption and the "Undone:" line still name something.
        if (action.empty()) action = PageTitle(page);
        history_.Record(action, std::move(before));
        UpdateEditMenus();
        return;
    }
    // The page may say why the action changed nothing.
    if (std::optional<std::string> refusal = model.Refusal(row, enter)) {
        SetFeedback(std::move(*refusal));
    }
}

// The snapshot's own type decides which record is replaced, so it must be of the loaded document's
// kind. Undo and Redo step history_ before calling this, because the changed mark and the menu
// captions are read from the history's new position.
void Session::RestoreRecord(RecordSnapshot record) {
    if (std::holds_alternative<track::TrackRecord>(record)) {
        doc_.Track = std::move(std::get<track::TrackRecord>(record));
        RefreshTrackPages();
    } else {
        doc_.Element = std::move(std::get<element::ElementRecord>(record));
        RefreshElementPages();
    }
    // Taken from the history instead of simply set to true: after a save and one move, a single
    // Undo gives false again, while a second one goes back past the save and gives true.
    doc_.DocumentChanged = !history_.AtSavedState();
    SetTitle(DocumentTitle(doc_.DocumentPath, doc_.DocumentChanged));
    UpdateEditMenus();
}

bool Session::Undo() {
    Batch batch(*this);
    if (doc_.DocumentKind == kNoDocument || Busy() || !history_.CanUndo()) return false;
    // Read before history_.Undo, which moves on to another action. The label is the caption, one
    // blank and the action, so with the caption "Undo" the label "Undo Mirror" is cut at 4 + 1 =
    // 5, leaving "Mirror". The CanUndo test must come first, as substr throws when the start lies
    // beyond the end of the label.
    const std::string action = history_.UndoLabel().substr(std::string(kUndoCaption).size() + 1);
    // The present record is handed over in exchange for the earlier one, so that Redo can bring it
    // back.
    std::optional<RecordSnapshot> record = history_.Undo(CurrentRecord());
    if (!record) return false;
    RestoreRecord(std::move(*record));
    SetFeedback("Undone: " + action + ".");
    return true;
}

// Mirrors Undo: the label is read before the step, and the present record goes to the history so
// that the action can be undone again.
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
    // Repeating the same line costs no redraw; the view is told only when the text differs.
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
    // Judged by the name alone. A document without a path, or one opened by its tag under some
    // other extension, therefore goes through Save As and gets a new name.
    if (FileTypeOf(doc_.DocumentPath) == FileType::Unknown) return SaveDocumentAs();
    const FileOutcome outcome = WriteDocument(doc_, doc_.DocumentPath);
    if (!outcome) {
        ShowMessage(kErrorTitle, outcome.Message, MessageIcon::Exclamation,
                    FileDetail(doc_.DocumentPath, outcome.Detail));
        return SaveOutcome::Failed;
    }
    SetTitle(DocumentTitle(doc_.DocumentPath, false));
    // Moves the point that AtSavedState compares with, so undoing past this save shows the "*"
    // again. A failed write has returned earlier and leaves the saved point, the title and the
    // recent list alone.
    history_.MarkSaved();
    recent_.Add(doc_.DocumentPath);
    UpdateEditMenus();
    SetFeedback("Saved " + DocumentFileName(doc_.DocumentPath) + ".");
    return SaveOutcome::Saved;
}

// The record and the history are not cleared here; setting the kind to kNoDocument is what puts
// them out of reach, since RunTool, Undo, Redo and SaveDocument all test it.
void Session::DropDocument() {
    doc_.DocumentKind = kNoDocument;
    doc_.DocumentChanged = false;
    ShowTab(PageId::Start);
    UpdateMenus();
    // No file is loaded, so the title names none.
    SetTitle(kDesignCaption);
    DrawPreviews();
}

void Session::OpenRecent(int index) {
    Batch batch(*this);
    // A negative index must stop here, because the cast to size_t would turn it into a huge one.
    if (index < 0 || Busy()) return;
    const RecentFiles::Choice choice = recent_.Choose(static_cast<std::size_t>(index));
    if (!choice.Message.empty()) {
        // Done before the message box, so that the menu already matches the recent list while the
        // message is showing.
        UpdateEditMenus();
        ShowMessage(kRecentMissingTitle, choice.Message, MessageIcon::Exclamation);
        return;
    }
    if (!choice.Path.empty()) OpenDocument(choice.Path);
}

bool Session::OpenDropped(const std::vector<std::string>& paths) {
    Batch batch(*this);
    if (Busy()) return false;
    // The first file named as a track or element, else the first whose tag names one (a file
    // without either extension goes to the reader its tag names, as on Open).
    for (const std::string& path : paths) {
        // The first match settles it: if that open fails or the user cancels, the remaining files
        // are not tried.
        if (FileTypeOf(path) != FileType::Unknown) return OpenDocument(path);
    }
    for (const std::string& path : paths) {
        if (FileTypeOfFile(path) != FileType::Unknown) return OpenDocument(path);
    }
    return false;
}

// ---- Typed amounts and the large view ----

bool Session::EnterAmount(int page, const std::string& text) {
    if (page < 0 || page >= kPageCount) return false;
    PageModel& model = *pages_[static_cast<std::size_t>(page)];
    const AmountRule* rule = model.Amount();
    if (rule == nullptr) return false;
    Batch batch(*this);
    const int row = model.AmountBar();
    if (row < 0 || !model.State(row).Enabled) return false;
    const AmountOutcome amount = ParseAmount(*rule, text, environment_.Separators);
    if (!amount.Value) {
        SetFeedback(amount.Message);
        return false;
    }
    // Goes straight to the page's model and not through RunTool, since setting the bar is not
    // itself a tool action and needs no snapshot.
    model.Change(row, *amount.Value);
    // Clears the complaint that an earlier rejected amount may have left on the line.
    SetFeedback({});
    return true;
}

void Session::RequestLargeView() {
    if (doc_.DocumentKind == kNoDocument) return;
    Batch batch(*this);
    pending_.LargeView = true;
}

void Session::ChooseTrackColours(int choice) {
    if (doc_.DocumentKind == kNoDocument || choice < 0 || choice > 2) return;
    Batch batch(*this);
    trackColouring_ = choice;
    pending_.TrackColours = true;
    // Every choice raises the large view, plain colouring (0) included.
    pending_.LargeView = true;
}

void Session::RequestRideAnalysis() {
    if (doc_.DocumentKind == kNoDocument) return;
    Batch batch(*this);
    pending_.RideAnalysis = true;
}

void Session::ExportDocument() {
    if (doc_.DocumentKind == kNoDocument || Busy()) return;
    Batch batch(*this);
    const ExportChoices before = exportChoices_;
    const ExportOutcome outcome = AskAndExportDocument(Ask(), owner_, doc_, exportChoices_);
    // Compared separately from the outcome, so options that were changed are kept even when no
    // file was written.
    if (exportChoices_ != before) SaveExportChoices(Store(), exportChoices_);
    if (outcome.Written()) SetFeedback("Exported " + DocumentFileName(outcome.Path) + ".");
}

void Session::RequestCheck() {
    if (doc_.DocumentKind == kNoDocument) return;
    Batch batch(*this);
    const std::optional<double> radius = AskCheckOptions(Ask(), owner_, minRadius_);
    // Cancelling returns before check_ is replaced, so the findings of the previous check stay
    // available.
    if (!radius) return;
    if (*radius != minRadius_) {
        minRadius_ = *radius;
        SaveMinRadius(Store(), minRadius_);
    }
    check_ = BuildCheckList(doc_, minRadius_);
    // Set only once check_ is filled, because this flag sends the view to read Check().
    pending_.CheckTrack = true;
}

void Session::SetAnalysisSettings(const analysis::RideSettings& settings) {
    Batch batch(*this);
    analysisSettings_ = settings;
    SaveRideSettings(Store(), analysisSettings_);
    pending_.AnalysisSettings = true;
}

void Session::EditAnalysisSettings(OwnerHandle owner) {
    Batch batch(*this);
    const std::optional<analysis::RideSettings> chosen =
        AskRideSettings(Ask(), owner, analysisSettings_);
    // The owner passed in is used for the form, not owner_, so that it belongs to the window that
    // asked. SetAnalysisSettings then does the storing and the telling.
    if (chosen) SetAnalysisSettings(*chosen);
}

// ---- Menus ----

std::string Session::MenuText(int menuRow) const {
    const std::span<const MenuRow> rows = MenuLayout();
    if (menuRow < 0 || menuRow >= static_cast<int>(rows.size())) return {};
    const MenuRow& row = rows[static_cast<std::size_t>(menuRow)];
    // Built by appending: GCC 12 misreads "&" + a temporary (-Wrestrict).
    std::string text = "&";
    // Only the leading "&" may act as a mnemonic, so Literal doubles those in the name: an action
    // "A & B" shows correctly as "A && B".
    if (row.Action == Command::Undo) return text.append(Literal(history_.UndoLabel()));
    if (row.Action == Command::Redo) return text.append(Literal(history_.RedoLabel()));
    if (row.Action == Command::OpenRecent) {
        const auto index = static_cast<std::size_t>(row.Argument);
        if (index >= recent_.Files().size()) return {};
        // Arguments count from 0 and captions from 1: the row with Argument 2 begins "&3 ", which
        // makes the digit its mnemonic key.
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

// Must run after any change to the document's kind, history_ or recent_, since the enabled states
// and captions are worked out from them here and do not follow on their own.
void Session::UpdateEditMenus() {
    const bool loaded =
        doc_.DocumentKind == kTrackDocument || doc_.DocumentKind == kElementDocument;
    SetMenuEnabled(FindMenuRow("mnuSave"), loaded);
    SetMenuEnabled(FindMenuRow("mnuEditUndo"), loaded && history_.CanUndo());
    SetMenuEnabled(FindMenuRow("mnuEditRedo"), loaded && history_.CanRedo());
    SetMenuEnabled(FindMenuRow("mnuViewLarge"), loaded);
    SetMenuEnabled(FindMenuRow("mnuViewRide"), loaded);
    for (const char* name : {"mnuViewColour_0", "mnuViewColour_1", "mnuViewColour_2"}) {
        SetMenuEnabled(FindMenuRow(name), loaded);
    }
    const std::size_t count = MenuLayout().size();
    std::vector<std::string> texts(count);
    std::vector<bool> visible(count);
    for (std::size_t i = 0; i < count; ++i) {
        texts[i] = MenuText(static_cast<int>(i));
        visible[i] = MenuVisible(static_cast<int>(i));
    }
    // The captions last announced are kept for comparison, so calling this after every action
    // makes the view reread its menus only when a text or a row's visibility differs.
    if (texts != menuTexts_ || visible != menuVisible_) {
        menuTexts_ = std::move(texts);
        menuVisible_ = std::move(visible);
        pending_.Menus = true;
    }
}

}  // namespace railkit::app
