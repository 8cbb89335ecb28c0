// The application without a toolkit: the one document, its opening and saving, the window's
// title, menus, tool column and pages, the start-up and the close request. A view forwards what
// the user does (Press, Change, Edit, Enter, Choose, RequestClose) and draws what Changed tells
// it to read again.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/document.h"
#include "app/document_export.h"
#include "app/layout.h"
#include "app/option_forms.h"
#include "app/page_model.h"
#include "app/recent_files.h"
#include "app/services.h"
#include "app/small_previews.h"
#include "app/undo_history.h"
#include "app/window_placement.h"
#include "common/number_format.h"
#include "install/path_mapper.h"
#include "install/prefix_search.h"
#include "install/registry/registry.h"
#include "preview/raster_surface.h"

namespace railkit::app {

// What changed since the view last drew, so that it reads those states again.
struct Changes {
    bool Title = false;         // Session::Title()
    bool Frame = false;         // the states of the frame table's rows (pages shown, lblTitle,
                                // marker, tool labels, previews shown)
    bool Menus = false;         // MenuEnabled of the menu rows
    bool Previews = false;      // the pictures of Session::Preview(0) and (1) were drawn again
    std::uint32_t Pages = 0;    // bit i: control states of page i
    bool CloseWindow = false;   // "Exit": close the window as its close box does
    bool Feedback = false;      // Session::Feedback()
    bool LargeView = false;     // open (or raise) the large view of the document
    bool CheckTrack = false;    // open (or raise) the check window with Session::Check()
    bool RideAnalysis = false;  // open (or raise) the Ride Analysis window
    bool TrackColours = false;  // Session::TrackColouring() changed: the large view redraws
    bool FocusPage = false;     // the user picked the page shown (tool column or menu): the
                                // keyboard's focus goes to its first control
    // Session::AnalysisSettings() changed: the Ride Analysis window and the coloured large view
    // analyse again.
    bool AnalysisSettings = false;
    bool Any() const {
        return Title || Frame || Menus || Previews || Pages != 0 || CloseWindow || Feedback ||
               LargeView || CheckTrack || RideAnalysis || TrackColours || FocusPage ||
               AnalysisSettings;
    }
};

// The one entry point through which a view learns what to draw.
class View {
  public:
    virtual ~View() = default;
    // Called when a handler of the session has run (and before every dialog, message box and
    // processing of pending events, so that what the user sees is current).
    virtual void Changed(const Changes& changes) = 0;
};

// The registry and drive links of one Wine prefix.
struct PrefixAccess {
    std::unique_ptr<install::Registry> Registry;
    std::unique_ptr<install::PathMapper> Paths;
};

// What the program gets from its surroundings besides the view.
struct Environment {
    install::Registry* Registry = nullptr;
    const install::PathMapper* Paths = nullptr;
    std::string OwnFolder;  // native folder of the program's executable, trailing separator
    common::NumberSeparators Separators;  // the user's grouping and decimal characters (UTF-8)
    // The full Windows path of the program the association's "Railkit" verb starts (the running
    // window's own, on Windows); empty: NoLimitsRailkit.exe in the installation folder.
    std::string RailkitProgram;
    // Where the recent files and the last folder are kept between runs (null: for this run only).
    SettingsStore* Settings = nullptr;
    UndoLimits Undo{};  // the bounds of the undo history
    // Every installation found besides the program's own folder, in the order offered (Linux:
    // those of the Wine prefixes, install::SearchWinePrefixes). Null: the registry value of
    // Registry, read as install::FindNoLimitsPath reads it.
    std::function<std::vector<install::Installation>()> SearchInstallations = {};
    // The registry and drive links of a Wine prefix, so that the organizer and the association
    // work in the prefix of the installation chosen. Null: Registry and Paths serve every one.
    std::function<PrefixAccess(const std::string& prefix)> OpenPrefix = {};
};

// How a Save As ended.
enum class SaveOutcome { Saved, Cancelled, Failed, NoDocument };

// The state State gives for a reference to no control: hidden and disabled.
inline ControlState NoControlState() {
    ControlState state;
    state.Enabled = false;
    state.Visible = false;
    return state;
}

class Session : private PageContext {
  public:
    Session(Services& services, const Environment& environment);
    ~Session() override;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The view that draws this session (null: none) and the owner of its dialogs.
    void AttachView(View* view, OwnerHandle owner);

    // Start-up: start page, menus, the installation folder, then opens the command line (the
    // arguments joined by blanks, double quotes removed) when it is not empty. The folder: the
    // program's own when it holds the simulator, else the one remembered from the last run when
    // it still does (one that no longer does is forgotten, with a message), else the one found
    // (the user picks from a list when several are), else the user is asked. The installation
    // tools are disabled when there is none. A view calls it once its window is shown, so that
    // the questions come over the window.
    void StartUp(const std::vector<std::string>& arguments);

    // ---- What the user did ----
    void Press(ControlRef control);
    void Change(ControlRef control, int value);
    void Edit(ControlRef control, const std::string& text);
    void Enter(ControlRef control);
    // A menu entry (row of MenuLayout) was chosen; a disabled one, or one in a disabled menu,
    // does nothing.
    void Choose(int menuRow);
    // The window's close box: asks about unsaved changes. True when the window may close (no
    // changes, saved, or No); false when the user cancelled, the save did not succeed, or a run
    // of the organizer is in progress.
    bool RequestClose();

    // ---- The procedures ----
    // Opens path (empty: asks with the Open dialog). Asks first when the current document has
    // unsaved changes. True when a document was loaded; a failure shows its message.
    bool OpenDocument(const std::string& path);
    // Asks for a name and writes the current document; a failure shows its reason and leaves
    // the document marked as changed. Does nothing without a document.
    SaveOutcome SaveDocumentAs();
    // Writes the current document to the file it was opened from (or last saved to), with the
    // same atomic, permission-keeping writer as Save As; asks for a name as Save As does when
    // the document has none. A failure shows its reason and leaves the document changed.
    SaveOutcome SaveDocument();
    // Takes back the last tool action (or repeats the one last taken back): the record returns
    // to its state before (after) it, every page and preview follows, and the "*" shows whether
    // the record differs from the state last saved. False when there is nothing to undo (redo).
    bool Undo();
    bool Redo();
    // Files dropped on the window: opens the first track or element among them (asking about
    // unsaved changes first). False when none is one or the open failed.
    bool OpenDropped(const std::vector<std::string>& paths);
    // The amount typed for the amount bar of page (metres on Move, percent on Scale, degrees on
    // the Rotate pages), with the user's decimal character: within the bar's range and on its
    // steps, the bar takes it (as if moved there); otherwise the feedback line says what is
    // allowed. True when it was taken; false also for a page without an amount bar.
    bool EnterAmount(int page, const std::string& text);
    // Asks the view to open (or raise) the large view (the menu entry, a double-click on a
    // preview).
    void RequestLargeView();
    // Asks the view to open the Ride Analysis window (with a document).
    void RequestRideAnalysis();
    // Colours the large view's track (0 plain, 1 by speed, 2 by vertical g) and opens it.
    void ChooseTrackColours(int choice);
    int TrackColouring() const { return trackColouring_; }
    // The settings of the ride analysis, as the Ride Analysis window and the coloured large view
    // use them; kept in the settings store between runs.
    const analysis::RideSettings& AnalysisSettings() const { return analysisSettings_; }
    // New settings: kept, and the windows that show the analysis are told.
    void SetAnalysisSettings(const analysis::RideSettings& settings);
    // The Ride Analysis window's "Settings...": asks for the settings in a form owned by owner
    // and takes them on OK.
    void EditAnalysisSettings(OwnerHandle owner);
    // File > Export...: asks for a file name and the format's options (the step; the heartline
    // of a CSV), kept for the next time, and writes the document's export there; the feedback
    // line names the file written.
    void ExportDocument();
    const ExportChoices& ExportOptions() const { return exportChoices_; }
    // View > Check Track...: asks for the smallest radius (kept for the next time), checks the
    // document and asks the view to show Check(). Nothing when the question is cancelled.
    void RequestCheck();
    double CheckMinRadius() const { return minRadius_; }
    // The findings of the last check.
    const CheckList& Check() const { return check_; }
    void ShowTab(int page) override;
    void ShowTab(PageId page) { ShowTab(PageIndex(page)); }
    void OpenRideAnalysis() override { RequestRideAnalysis(); }
    void UpdateMenus();
    void HasChanged() override;
    void RefreshTrackPages() override;
    void RefreshElementPages() override;

    // ---- The window's size ----
    // The client area is now client (96-dpi pixels): every row whose Anchoring is not Fixed
    // takes its place from Arrange (the view moves its controls as the states then say).
    void ResizeClient(ClientSize client);
    ClientSize Client() const { return client_; }
    // The drawing area of the small previews on the screen: both are drawn again at that size
    // when it changed.
    void SetPreviewPixels(const PreviewPair& pixels);
    // The drawing area of preview 0 (plan) or 1 (side).
    const PreviewPixels& PreviewArea(int index) const { return previewPixels_[index == 1 ? 1 : 0]; }
    // View > Fit Previews: the small previews frame the whole document (on) or keep the
    // design's fixed scale (off, the first setting); remembered in the settings store.
    void SetPreviewsFit(bool fit);
    bool PreviewsFit() const { return previewsFit_; }
    // The window's place remembered from the last run (see PlacementToRestore), and remembering
    // it when the window closes.
    std::optional<WindowPlacement> SavedPlacement() const;
    void RememberPlacement(const WindowPlacement& placement);

    // ---- What the view draws ----
    const Document& Doc() const { return doc_; }
    const std::string& Title() const { return title_; }
    int CurrentPage() const { return currentPage_; }
    const std::string& NoLimitsNativePath() const override { return noLimitsNative_; }
    // The installation in use (its folder empty when there is none) and its prefix.
    const install::Installation& Installation() const { return installation_; }
    // The line of the installation pages: the folder and its Wine prefix.
    std::string InstallationLine() const override;
    // The Change... button of the installation pages: the list of the installations found (the
    // one in use first) and a row to locate another; the one chosen is used and remembered.
    void ChangeInstallation() override;
    // The state of a control of any table (a hidden, disabled empty state for an invalid one).
    const ControlState& State(ControlRef control) const;
    // True when menu row is enabled (its own state; a disabled parent menu makes it unreachable).
    bool MenuEnabled(int menuRow) const;
    // True when the tick of a Checkable menu row shows (Fit Previews while on).
    bool MenuChecked(int menuRow) const;
    // True when menu row can be reached: it and every menu above it are enabled.
    bool MenuReachable(int menuRow) const;
    // The caption of menu row in mnemonic markup: the table's, or for Undo and Redo the name of
    // the action ("&Undo Mirror"), for a recent file its number and name ("&1 Loop.nltrack").
    std::string MenuText(int menuRow) const;
    // False for the recent-file rows without a file (and the separator after them when there is
    // none at all); true for every other row.
    bool MenuVisible(int menuRow) const;
    // The line about the last action ("Moved 5.00 m north."), empty after an open.
    const std::string& Feedback() const { return feedback_; }
    const UndoHistory& History() const { return history_; }
    const RecentFiles& Recent() const { return recent_; }
    // The picture of preview 0 (plan) or 1 (side), black before the first drawing.
    const preview::RasterSurface& Preview(int index) const;
    PageModel& Page(int page);
    const PageModel& Page(int page) const;
    // True while a long run (the organizer) is in progress.
    bool Busy() const;

  private:
    class Batch;
    friend class Batch;

    // PageContext
    Document& MutableDoc() override { return doc_; }
    Services& Ask() override;
    OwnerHandle Owner() const override { return owner_; }
    install::Registry& Registry() override { return *registry_; }
    const install::PathMapper& Paths() const override { return *paths_; }
    const common::NumberSeparators& Separators() const override { return environment_.Separators; }
    const std::string& RailkitProgram() const override { return environment_.RailkitProgram; }
    void PageChanged(int page) override;
    void TellFeedback(std::string text) override { SetFeedback(std::move(text)); }

    void Run(Command command, int argument);
    // Runs act, a press or Enter on control of a tool page: only while that page's kind of
    // document is loaded, with a snapshot for Undo and the feedback line when it changed the
    // record.
    void RunTool(ControlRef control, bool enter, const std::function<void()>& act);
    RecordSnapshot CurrentRecord() const;
    void RestoreRecord(RecordSnapshot record);
    void SetFeedback(std::string text);
    // A failed open leaves no document: start page, no-document menus, no "*", black previews.
    void DropDocument();
    void OpenRecent(int index);
    // Enables Save, Undo and Redo and shows the recent files as the document and history say.
    void UpdateEditMenus();
    void FindInstallation();
    SettingsStore& Store();
    // The installations found besides the own folder (SearchInstallations, or the registry).
    std::vector<install::Installation> SearchInstallations();
    // Asks as the program always asked (the question first when question, then the Open
    // dialog and the note); the folder of the file chosen, or nothing.
    std::optional<install::Installation> LocateInstallation(bool question);
    // Works with installation from now on (its prefix's registry and drive links), enabling the
    // installation tools; none disables them.
    void UseInstallation(std::optional<install::Installation> installation);
    bool ConfirmUnsavedChanges();
    void ShowMessage(const char* title, const std::string& text, MessageIcon icon,
                     const std::string& detail = {});
    void SetTitle(std::string title);
    void SetFrameEnabled(int row, bool enabled);
    void SetMenuEnabled(int row, bool enabled);
    // Tells the view what changed, when anything did.
    void Flush();
    // Draws both small previews of the document at the previews' pixels.
    void DrawPreviews();

    Services& services_;
    Environment environment_;
    View* view_ = nullptr;
    OwnerHandle owner_{};
    CheckList check_;
    Document doc_;
    std::string noLimitsNative_;
    install::Installation installation_;
    PrefixAccess prefixAccess_;  // of installation_'s prefix, when it is not the environment's
    install::Registry* registry_ = nullptr;
    const install::PathMapper* paths_ = nullptr;
    std::string title_ = kDesignCaption;
    int currentPage_ = 0;
    int depth_ = 0;
    Changes pending_{};
    int trackColouring_ = 0;  // the large view's track colours (0 plain, 1 speed, 2 vertical g)
    analysis::RideSettings analysisSettings_;
    ExportChoices exportChoices_;
    double minRadius_ = 2.0;
    std::vector<ControlState> frame_;
    std::vector<bool> menus_;
    // Rows of the frame table that the procedures set: each page's tool-column label (-1 for
    // none) and host.
    std::array<int, kPageCount> toolLabels_{};
    std::array<int, kPageCount> pageHosts_{};
    std::array<int, 2> previewBoxes_{};
    int indicator_ = -1;
    int pageTitle_ = -1;
    ControlState none_ = NoControlState();
    std::array<preview::RasterSurface, 2> previews_;
    ClientSize client_{};
    PreviewPair previewPixels_{};
    bool previewsFit_ = false;
    std::array<std::unique_ptr<PageModel>, kPageCount> pages_;
    std::unique_ptr<MemorySettingsStore> ownSettings_;  // when the environment gives no store
    RecentFiles recent_;
    UndoHistory history_;
    std::string feedback_;
    std::uint64_t changeCount_ = 0;  // HasChanged calls, to see whether a tool changed the record
    std::vector<std::string> menuTexts_;  // the dynamic captions last told to the view
    std::vector<bool> menuVisible_;
};

}  // namespace railkit::app
