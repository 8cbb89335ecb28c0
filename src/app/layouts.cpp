// The main frame's table, the menus, and the lookups over every table (the pages' own tables
// come from the page registry).
#include <algorithm>
#include <array>
#include <vector>

#include "app/layout.h"
#include "app/page_registry.h"
#include "app/page_rows.h"
#include "app/ride_view.h"
#include "app/small_previews.h"

namespace railkit::app {

namespace {

using namespace rows;

// ---- The main frame ----

// The tool-column label with this index; it shows the page the registry names for it.
ControlRow ToolColumnLabel(const char* column, int index, Rect place, int parent) {
    const int page = PageOfToolLabel(column, index);
    ControlRow row = Label(column, index, page >= 0 ? PageOf(page).Tool.Caption : "", place,
                           kRegular, parent, kClickable);
    row.Action = Command::ShowPage;
    row.Argument = page;
    return row;
}

Rows BuildFrame() {
    Rows rows;
    // The tool column grows down with the window, the title bar across it; the pages fill the
    // rest and the previews grow with them.
    const int column = Add(
        rows, Anchored(Of(ControlKind::Panel, "ucFrame1", -1, "", {4, 4, 117, 437}), Anchor::Down));
    Add(rows, Label("Label1", -1, "NoLimits Rail-Kit", {4, 4, 101, 13}, kBold, column));
    Add(rows, Label("Label2", -1, "Track Tools", {8, 24, 89, 13}, kBold, column));
    for (int i = 0; i < ToolLabelCount("lblTrackTools"); ++i) {
        // The last three labels are wider, for their longer captions.
        Add(rows,
            ToolColumnLabel("lblTrackTools", i, {12, 40 + 16 * i, i >= 8 ? 97 : 89, 13}, column));
    }
    Add(rows, Label("Label3", -1, "Element Tools", {8, 224, 89, 13}, kBold, column));
    for (int i = 0; i < ToolLabelCount("lblElementTools"); ++i) {
        Add(rows, ToolColumnLabel("lblElementTools", i, {12, 240 + 16 * i, 89, 13}, column));
    }
    Add(rows, Label("Label4", -1, "NoLimits Tools", {8, 280, 89, 13}, kBold, column));
    for (int i = 0; i < ToolLabelCount("lblNolimitsTools"); ++i) {
        Add(rows, ToolColumnLabel("lblNolimitsTools", i, {12, 296 + 16 * i, 89, 13}, column));
    }
    Add(rows, Label("lblIndicator", -1, ">", {4, 40, 6, 14}, kBold, column, kHidden));

    const int bar = Add(
        rows,
        Anchored(Of(ControlKind::Panel, "ucFrame2", -1, "", {124, 4, 505, 25}), Anchor::Across));
    for (int i = 0; i < 2; ++i) {
        ControlRow picture =
            Of(ControlKind::Picture, "imgToolBar", i, i == 0 ? "Open..." : "Save As...",
               {4 + 24 * i, 4, 16, 16}, bar, kClickable);
        picture.Picture = preview::Picture::Toolbar;
        picture.Action = i == 0 ? Command::Open : Command::SaveAs;
        Add(rows, picture);
    }
    Add(rows,
        Anchored(Label("lblTitle", -1, kDesignCaption, {236, 6, 265, 13}, kBold, bar, kAlignRight),
                 Anchor::Right));

    for (int page = 0; page < kPageCount; ++page) {
        ControlRow host =
            Of(ControlKind::Page, "ucFTab", page, "", {124, 32, 505, 409}, -1, kHidden);
        host.Anchoring = Anchor::Both;
        host.Argument = page;
        Add(rows, host);
    }
    for (int i = 0; i < 2; ++i) {
        Add(rows, Anchored(Of(ControlKind::Preview, "pbView", i, "",
                              {i == 0 ? 128 : 400, 36, 224, 224}, -1, kHidden),
                           Anchor::Preview));
    }
    // The line about the last action, in the free space at the foot of the tool column.
    Add(rows, Label("lblFeedback", -1, "", {6, 340, 107, 92}, kRegular, column, kWordWrap));
    return rows;
}

struct Tables {
    std::array<Rows, kTableCount> All;
    Tables() {
        for (const PageEntry& entry : PageRegistry()) {
            All[static_cast<std::size_t>(PageIndex(entry.Id))] = entry.Parts.Rows();
        }
        All[kFrameTable] = BuildFrame();
    }
};

const Tables& TheTables() {
    static const Tables tables;
    return tables;
}

// ---- The menus ----

struct Menus {
    std::vector<MenuRow> Rows;

    int Add(MenuKind kind, const char* name, const char* caption, int parent,
            Command action = Command::None, int argument = 0, const char* address = "") {
        Rows.push_back({kind, name, caption, parent, action, argument, address});
        return static_cast<int>(Rows.size()) - 1;
    }

    Menus() {
        const int file = Add(MenuKind::Menu, "mnuF", "&File", -1);
        Add(MenuKind::Entry, "mnuOpen", "&Open...", file, Command::Open);
        Add(MenuKind::Entry, "mnuSave", "&Save", file, Command::Save);
        Add(MenuKind::Entry, "mnuSaveAs", "Save &As...", file, Command::SaveAs);
        Add(MenuKind::Entry, "mnuExport", "&Export...", file, Command::Export);
        Add(MenuKind::Separator, "mnuF1", "-", file);
        // The recent files: captions and visibility come from the session.
        constexpr const char* kRecentNames[kRecentMenuCount] = {
            "mnuRecent_0", "mnuRecent_1", "mnuRecent_2", "mnuRecent_3",
            "mnuRecent_4", "mnuRecent_5", "mnuRecent_6", "mnuRecent_7"};
        for (int i = 0; i < kRecentMenuCount; ++i) {
            Add(MenuKind::Entry, kRecentNames[i], "", file, Command::OpenRecent, i);
        }
        Add(MenuKind::Separator, "mnuF2", "-", file);
        Add(MenuKind::Entry, "mnuExit", "E&xit", file, Command::Exit);

        // Undo and Redo: their captions name the action ("Undo Mirror") through the session.
        const int edit = Add(MenuKind::Menu, "mnuEdit", "&Edit", -1);
        Add(MenuKind::Entry, "mnuEditUndo", "&Undo", edit, Command::Undo);
        Add(MenuKind::Entry, "mnuEditRedo", "&Redo", edit, Command::Redo);

        const int view = Add(MenuKind::Menu, "mnuView", "&View", -1);
        Add(MenuKind::Entry, "mnuViewLarge", "&Large View...", view, Command::LargeView);
        Add(MenuKind::Entry, "mnuViewRide", "&Ride Analysis...", view, Command::RideAnalysis);
        Add(MenuKind::Entry, "mnuViewCheck", "&Check Track...", view, Command::CheckTrack);
        Add(MenuKind::Separator, "mnuV1", "-", view);
        constexpr const char* kColourNames[3] = {"mnuViewColour_0", "mnuViewColour_1",
                                                 "mnuViewColour_2"};
        for (int i = 0; i < 3; ++i) {
            Add(MenuKind::Entry, kColourNames[i], kTrackColourCaptions[i], view,
                Command::TrackColours, i);
        }
        Add(MenuKind::Separator, "mnuV2", "-", view);
        const int fit =
            Add(MenuKind::Entry, "mnuViewFit", kPreviewsFitCaption, view, Command::PreviewsFit);
        Rows[static_cast<std::size_t>(fit)].Checkable = true;

        const int track = Add(MenuKind::Menu, "mnuT", "&Track", -1);
        struct PageMenuEntry {
            const char* Name;
            const char* Caption;
            PageId Page;
        };
        constexpr PageMenuEntry kTrackEntries[] = {
            {"mnuTOverview", "&Overview", PageId::Overview},
            {"mnuTRemove", "&Remove Data", PageId::RemoveData},
            {"mnuTMove", "&Move", PageId::Move},
            {"mnuTScale", "&Scale", PageId::Scale},
            {"mnuTRotate", "Ro&tate", PageId::Rotate},
            {"mnuTMirror", "M&irror", PageId::Mirror},
            {"mnuTTunnel", "T&unnel Test", PageId::TunnelTest},
            {"mnuTShuttle", "S&huttle Maker", PageId::ShuttleMaker},
            {"mnuTBackwards", "&Backwards Rebuilder", PageId::BackwardsRebuild},
            {"mnuTSmoother", "&Node Smoother", PageId::NodeSmoother},
            {"mnuT3dsRenamer", "&3DS Renamer", PageId::Renamer3ds}};
        for (const PageMenuEntry& e : kTrackEntries) {
            Add(MenuKind::Entry, e.Name, e.Caption, track, Command::ShowPage, PageIndex(e.Page));
        }

        const int element = Add(MenuKind::Menu, "mnuE", "E&lement", -1);
        Add(MenuKind::Entry, "mnuEReverse", "&Reverse", element, Command::ShowPage,
            PageIndex(PageId::ElementReverse));
        Add(MenuKind::Entry, "mnuERotate", "R&otate", element, Command::ShowPage,
            PageIndex(PageId::ElementRotate));

        const int noLimits = Add(MenuKind::Menu, "mnuNL", "&NoLimits", -1);
        Add(MenuKind::Entry, "mnuNLEnvOrganizer", "&Environment Organizer", noLimits,
            Command::ShowPage, PageIndex(PageId::EnvironmentOrganizer));
        Add(MenuKind::Entry, "mnuNLFileAssoc", "&File Association", noLimits, Command::ShowPage,
            PageIndex(PageId::FileAssociation));

        const int info = Add(MenuKind::Menu, "mnuH", "&Info", -1);
        const int internet = Add(MenuKind::Menu, "mnuHI", "I&nternet", info);
        // The simulator's site, further tools, three community sites (the third in German) and
        // the texture tutorials.
        Add(MenuKind::Entry, "mnuHINoLimits", "&NoLimits Website", internet, Command::OpenLink, 0,
            "https://www.nolimitscoaster.com/");
        Add(MenuKind::Separator, "mnuHI1", "-", internet);
        Add(MenuKind::Entry, "mnuHITools", "&More NoLimits Tools", internet, Command::OpenLink, 0,
            "https://github.com/topics/nolimits");
        Add(MenuKind::Separator, "mnuHI2", "-", internet);
        Add(MenuKind::Entry, "mnuHICommunity_0", "&Coaster Builders' Forum", internet,
            Command::OpenLink, 0, "https://coastercrazy.com/forums/");
        Add(MenuKind::Entry, "mnuHICommunity_1", "&Track Exchange", internet, Command::OpenLink, 0,
            "https://www.nolimits-exchange.com/");
        Add(MenuKind::Entry, "mnuHICommunity_2", "&Achterbahn-Forum (Deutsch)", internet,
            Command::OpenLink, 0, "https://www.freizeitparkweb.de/");
        Add(MenuKind::Entry, "mnuHITextures", "Te&xture Tutorials", internet, Command::OpenLink, 0,
            "https://www.digital-experiment.de/CTT/English/Basics/textures.htm");
        Add(MenuKind::Separator, "mnuH1", "-", info);
        Add(MenuKind::Entry, "mnuHAbout", "&About...", info, Command::ShowPage,
            PageIndex(PageId::Start));
    }
};

const Menus& TheMenus() {
    static const Menus menus;
    return menus;
}

}  // namespace

std::span<const ControlRow> Layout(int table) {
    if (table < 0 || table >= kTableCount) return {};
    return TheTables().All[static_cast<std::size_t>(table)];
}

ControlRef FindControl(std::string_view objectName) {
    for (int table = 0; table < kTableCount; ++table) {
        const std::span<const ControlRow> rows = Layout(table);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (ObjectName(rows[i]) == objectName) return {table, static_cast<int>(i)};
        }
    }
    return {};
}

int ControlId(ControlRef control) {
    if (!control.Valid() || control.Table >= kTableCount || control.Row >= 256) return 0;
    return kControlIdBase + control.Table * 256 + control.Row;
}

ControlRef ControlFromId(int id) {
    const int offset = id - kControlIdBase;
    if (offset < 0 || offset >= kTableCount * 256) return {};
    const ControlRef control{offset / 256, offset % 256};
    if (control.Row >= static_cast<int>(Layout(control.Table).size())) return {};
    return control;
}

const char* PageTitle(int page) { return page >= 0 && page < kPageCount ? PageOf(page).Title : ""; }

bool PageShowsPreviews(int page) {
    return page >= 0 && page < kPageCount && PageOf(page).ShowsPreviews;
}

ClientSize LaidOutSize(ClientSize client) {
    return {std::max(client.Width, kClientWidth), std::max(client.Height, kClientHeight)};
}

PreviewGrowth GrowthOfPreviews(ClientSize client) {
    const ClientSize size = LaidOutSize(client);
    return {(size.Width - kClientWidth) / 2, size.Height - kClientHeight};
}

std::vector<Rect> Arrange(int table, ClientSize client) {
    const std::span<const ControlRow> rows = Layout(table);
    const ClientSize size = LaidOutSize(client);
    // The growth of the table's own host: the client area for the frame, the page's ucFTab
    // (which grows with the client area) for a page.
    const int growX = size.Width - kClientWidth;
    const int growY = size.Height - kClientHeight;
    const PreviewGrowth previews = GrowthOfPreviews(size);
    std::vector<Rect> places;
    places.reserve(rows.size());
    for (const ControlRow& row : rows) {
        int hostX = growX;
        int hostY = growY;
        if (row.Parent >= 0 && static_cast<std::size_t>(row.Parent) < places.size()) {
            const Rect& design = rows[static_cast<std::size_t>(row.Parent)].Place;
            const Rect& placed = places[static_cast<std::size_t>(row.Parent)];
            hostX = placed.Width - design.Width;
            hostY = placed.Height - design.Height;
        }
        Rect r = row.Place;
        switch (row.Anchoring) {
            case Anchor::Fixed:
                break;
            case Anchor::Right:
                r.Left += hostX;
                break;
            case Anchor::Centre:
                r.Left += hostX / 2;
                break;
            case Anchor::Bottom:
                r.Top += hostY;
                break;
            case Anchor::BottomRight:
                r.Left += hostX;
                r.Top += hostY;
                break;
            case Anchor::BottomAcross:
                r.Top += hostY;
                r.Width += hostX;
                break;
            case Anchor::Across:
                r.Width += hostX;
                break;
            case Anchor::Down:
                r.Height += hostY;
                break;
            case Anchor::Both:
                r.Width += hostX;
                r.Height += hostY;
                break;
            case Anchor::Preview:
                r.Left += std::max(row.Index, 0) * previews.Width;
                r.Width += previews.Width;
                r.Height += previews.Height;
                break;
            case Anchor::BelowPreviews:
                r.Top += previews.Height;
                break;
            case Anchor::BelowPreviewsAcross:
                r.Top += previews.Height;
                r.Width += hostX;
                break;
        }
        places.push_back(r);
    }
    return places;
}

std::span<const MenuRow> MenuLayout() { return TheMenus().Rows; }

int FindMenuRow(std::string_view name) {
    const std::span<const MenuRow> rows = MenuLayout();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace railkit::app
