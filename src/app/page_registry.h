// The registry of pages: one row per page with its title, the kind of document it works on,
// whether the previews show above it, its label in the tool column, what it needs of the
// installation, and the parts its own file under pages/ provides (its rows, its model and its
// typed-amount rule). The session and the layout lookups know pages only through this table.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/amounts.h"
#include "app/control_row.h"
#include "app/page_model.h"

namespace railkit::app {

// The label of the tool column that shows a page: its control array in the frame table, its
// index there and its caption. A page without one has no Column.
struct ToolLabel {
    const char* Column = nullptr;  // "lblTrackTools", "lblElementTools" or "lblNolimitsTools"
    int Index = -1;
    const char* Caption = "";
};

// What a page needs of the simulator's installation before its label and menu entry are
// enabled.
enum class PageNeeds : std::uint8_t {
    Nothing,
    Installation,       // an installation folder was found
    InstallationFiles,  // and it is a folder of this system (its files can be changed)
};

// One row of the registry.
struct PageEntry {
    PageId Id = PageId::Start;
    const char* Title = "";  // what lblTitle shows
    // The document its tools work on (kTrackDocument, kElementDocument); kNoDocument for a page
    // that works without one.
    std::int16_t DocumentKind = 0;
    bool ShowsPreviews = false;  // the two previews stand above the page's controls
    ToolLabel Tool;
    PageNeeds Needs = PageNeeds::Nothing;
    PageParts Parts;
};

// Returns every page's row, in page order (row i is page i).
std::span<const PageEntry> PageRegistry();

// Returns the row of page (an index below kPageCount).
const PageEntry& PageOf(int page);

// Returns the number of labels of a tool column ("lblTrackTools").
int ToolLabelCount(std::string_view column);

// Returns the page that the label of column with this index shows, or -1.
int PageOfToolLabel(std::string_view column, int index);

// Makes the model of page over its table.
std::unique_ptr<PageModel> MakePageModel(PageContext& context, int page);

// Returns the name of the amount bar of page ("hsTMove"), or null for a page without one.
const char* AmountBar(int page);

// Reads text as the typed amount of page (see the rule's ParseAmount); a page without an amount
// bar gives a message.
AmountOutcome ParseAmount(int page, std::string_view text,
                          const common::NumberSeparators& separators);

}  // namespace railkit::app
