// The model of one tool page: the state of each control of its table (value, text, list, enabled,
// visible, place) and the handlers a view calls when the user acts on a control. A handler calls
// the core, then the page refreshes; the view then draws the states again.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/control_row.h"
#include "app/document.h"
#include "app/services.h"
#include "app/undo_history.h"
#include "common/number_format.h"

namespace railkit::install {
class PathMapper;
class Registry;
}  // namespace railkit::install

namespace railkit::app {

struct AmountRule;

// What a view shows of one control (a row of a table). Every row has one.
struct ControlState {
    bool Enabled = true;
    bool Visible = true;
    // Scroll bar: its position. Check box: 0 unticked, 1 ticked, 2 grey. Option: 1 chosen.
    // Combo box: the entry selected (-1 none). IconPreview: the built-in icon shown (-1: the own
    // icon file in Text, or nothing when Text is empty). ProgressBar: the percentage filled from
    // the left in Colour (-1: cleared).
    int Value = 0;
    // Caption, label or box text (UTF-8; lines of a TextView joined by "\n"); the own icon file
    // of an IconPreview.
    std::string Text;
    std::vector<std::string> Items;  // the entries of a combo box
    Rect Place{};                    // where the control stands (the marker moves)
    std::uint32_t Colour = 0;        // 0xRRGGBB fill of a ProgressBar
    friend bool operator==(const ControlState&, const ControlState&) = default;
};

// The first state of a row, from its table.
ControlState InitialState(const ControlRow& row);

// What a page model needs from the session.
class PageContext {
  public:
    virtual ~PageContext() = default;
    virtual Document& MutableDoc() = 0;
    // The installation folder as a native path (trailing separator), empty when unknown.
    virtual const std::string& NoLimitsNativePath() const = 0;
    // Resamples, redraws and refreshes every track page (after a track tool ran).
    virtual void RefreshTrackPages() = 0;
    // Resamples and redraws the element previews and refreshes the element pages.
    virtual void RefreshElementPages() = 0;
    // Marks the document as changed ("*" after the title).
    virtual void HasChanged() = 0;
    // Shows a page (its index).
    virtual void ShowTab(int page) = 0;
    // The view's services (dialogs, message boxes, pending events), with pending changes told to
    // the view first.
    virtual Services& Ask() = 0;
    // The owner of dialogs.
    virtual OwnerHandle Owner() const = 0;
    virtual install::Registry& Registry() = 0;
    virtual const install::PathMapper& Paths() const = 0;
    // The user's grouping and decimal characters (UTF-8).
    virtual const common::NumberSeparators& Separators() const = 0;
    // The program the association's "Railkit" verb starts (Windows path), empty for the default.
    virtual const std::string& RailkitProgram() const = 0;
    // Notes that control states of page changed, for the view's next drawing.
    virtual void PageChanged(int page) = 0;
    // Asks the view to open the Ride Analysis window.
    virtual void OpenRideAnalysis() = 0;
    // Shows text on the feedback line at the foot of the window: what an action did.
    virtual void TellFeedback(std::string text) = 0;
    // The line of the installation pages naming the installation in use and its Wine prefix.
    virtual std::string InstallationLine() const = 0;
    // Lets the user choose another installation (the pages' Change... button).
    virtual void ChangeInstallation() = 0;
};

// The model of one page. Each page's file under pages/ derives its own from it, with the page's
// rules, the name of its actions and its feedback line; the session routes to it by index.
class PageModel {
  public:
    // rows: the page's table, which outlives the model.
    PageModel(PageContext& context, int page, std::span<const ControlRow> rows);
    virtual ~PageModel() = default;
    PageModel(const PageModel&) = delete;
    PageModel& operator=(const PageModel&) = delete;

    int Page() const { return page_; }
    std::span<const ControlRow> Rows() const { return rows_; }
    const ControlState& State(int row) const;
    // The row of the control named name (index -1: not an array), -1 when the page has none.
    int Row(std::string_view name, int index = -1) const;

    // Moves row to place (the window grew or shrank); notes the page as changed when it moved.
    void SetPlace(int row, Rect place);

    // ---- What the user did (row of this page's table) ----
    // A button, clickable label or picture was pressed. A disabled control ignores it.
    virtual void Press(int row);
    // A scroll bar moved, a box was ticked or cleared (1 / 0), an option chosen (1), a list entry
    // selected. The state takes the value (an option clears the others of its group), then the
    // page's rule runs.
    virtual void Change(int row, int value);
    // The text of a text box was edited (UTF-8).
    virtual void Edit(int row, const std::string& text);
    // Enter was pressed in a text box.
    virtual void Enter(int row);

    // ---- The page's procedures ----
    // The refresh procedure, run after every load or change of a document of its kind.
    virtual void Refresh() {}
    // Run each time the page is shown (the installation pages scan and prepare).
    virtual void Prepare() {}
    // True while a long run of this page (the organizer) is in progress.
    virtual bool Busy() const { return false; }

    // ---- What the session asks after a tool action ----
    // Returns the name of the action that a press (or Enter) on row took, as Undo names it
    // ("Move"); "" lets the session use the page's title.
    virtual std::string ActionName(const ControlRow& row) const;
    // Returns the feedback line after the action of row changed the record from before.
    virtual std::string Feedback(const ControlRow& row, const RecordSnapshot& before) const;
    // Returns the line to show when the action of row (enter: Enter in a text box) changed
    // nothing, or nothing to leave the line as it is.
    virtual std::optional<std::string> Refusal(const ControlRow& row, bool enter) const;

    // ---- The amount a user may type for the page's bar ----
    // Returns the page's amount block, or null when the page has no bar for it.
    virtual const AmountRule* Amount() const { return nullptr; }
    // Returns the row of the amount bar, or -1 when the page has none.
    int AmountBar() const;
    // Returns the row of the label that echoes the amount bar, or -1.
    int AmountLabel() const;
    // Returns the question asked for a typed amount: the caption above the bar ("Distance to
    // Move:"), or "" when the page has no amount bar.
    std::string AmountQuestion() const;

  protected:
    PageContext& Context() { return context_; }
    // The document the page works on, for reading.
    const Document& Doc() const { return context_.MutableDoc(); }
    const common::NumberSeparators& Separators() const { return context_.Separators(); }
    // The state of row for changing; notes the page as changed.
    ControlState& Mutable(int row);
    void SetEnabled(int row, bool enabled);
    void SetText(int row, std::string text);
    void SetValue(int row, int value);
    int Value(int row) const { return State(row).Value; }
    // True when the box of row is ticked or grey.
    bool Ticked(int row) const { return State(row).Value != 0; }
    // A track tool ran: refresh the track pages and mark the document changed.
    void TrackChanged();
    // An element tool ran: refresh the element pages and mark the document changed.
    void ElementChanged();
    // Shows an OK message box with the exclamation icon and title "Error".
    void ShowError(const std::string& text);

  private:
    PageContext& context_;
    int page_;
    std::span<const ControlRow> rows_;
    std::vector<ControlState> states_;
};

// What a page's own file provides.
struct PageParts {
    // Builds the page's table (called once; the table lives as long as the program).
    std::vector<ControlRow> (*Rows)() = nullptr;
    // Makes the page's model over its table.
    std::unique_ptr<PageModel> (*Model)(PageContext& context, int page,
                                        std::span<const ControlRow> rows) = nullptr;
    // The page's typed-amount rule, or null when it has no amount bar.
    const AmountRule* Amount = nullptr;
};

}  // namespace railkit::app
