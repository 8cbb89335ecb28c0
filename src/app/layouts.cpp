// The tables of the main frame, the pages and the menus.
#include <array>
#include <vector>

#include "app/layout.h"
#include "install/file_association.h"
#include "install/organizer/environment_organizer.h"
#include "tools/page_rules.h"

namespace railkit::app {

namespace {

using Rows = std::vector<ControlRow>;

constexpr FontStyle kRegular{};
constexpr FontStyle kBold{8.25, true};

// Adds row and returns its row number.
int Add(Rows& rows, ControlRow row) {
    rows.push_back(row);
    return static_cast<int>(rows.size()) - 1;
}

ControlRow Label(const char* name, int index, const char* caption, Rect place,
                 FontStyle font = kRegular, int parent = -1, std::uint32_t flags = 0) {
    ControlRow row;
    row.Kind = ControlKind::Label;
    row.Name = name;
    row.Index = index;
    row.Caption = caption;
    row.Place = place;
    row.Font = font;
    row.Parent = parent;
    row.Flags = flags;
    return row;
}

ControlRow Help(const char* name, const char* caption, Rect place) {
    return Label(name, -1, caption, place, kRegular, -1, kWordWrap);
}

ControlRow Of(ControlKind kind, const char* name, int index, const char* caption, Rect place,
              int parent = -1, std::uint32_t flags = 0) {
    ControlRow row;
    row.Kind = kind;
    row.Name = name;
    row.Index = index;
    row.Caption = caption;
    row.Place = place;
    row.Parent = parent;
    row.Flags = flags;
    return row;
}

ControlRow Button(const char* name, int index, const char* caption, Rect place, int parent = -1) {
    return Of(ControlKind::Button, name, index, caption, place, parent);
}

ControlRow Box(const char* name, int index, const char* caption, Rect place, bool ticked,
               int parent = -1) {
    return Of(ControlKind::CheckBox, name, index, caption, place, parent, ticked ? kChecked : 0);
}

ControlRow Bar(const char* name, Rect place, int max, int largeChange, int value) {
    ControlRow row = Of(ControlKind::ScrollBar, name, -1, "", place);
    row.Range = {max, largeChange, value};
    return row;
}

// ---- The main frame ----

constexpr const char* kTrackToolCaptions[11] = {
    "Overview",      "Remove Data",  "Move",
    "Scale",         "Rotate",       "Mirror",
    "Tunnel Test",   "Shuttle Make", "Backwards Rebuild",
    "Node Smoother", "3DS Renamer"};
constexpr const char* kElementToolCaptions[2] = {"Reverse", "Rotate"};
constexpr const char* kNoLimitsToolCaptions[2] = {"Env-Organizer", "File Association"};

ControlRow ToolLabel(const char* name, int index, const char* caption, Rect place, int parent,
                     int page) {
    ControlRow row = Label(name, index, caption, place, kRegular, parent, kClickable);
    row.Action = Command::ShowPage;
    row.Argument = page;
    return row;
}

Rows BuildFrame() {
    Rows rows;
    const int column = Add(rows, Of(ControlKind::Panel, "ucFrame1", -1, "", {4, 4, 117, 437}));
    Add(rows, Label("Label1", -1, "NoLimits Rail-Kit", {4, 4, 101, 13}, kBold, column));
    Add(rows, Label("Label2", -1, "Track Tools", {8, 24, 89, 13}, kBold, column));
    for (int i = 0; i < 11; ++i) {
        // Labels 0 .. 8 show pages 1 .. 9, label 9 page 14, label 10 page 15.
        Add(rows,
            ToolLabel("lblTrackTools", i, kTrackToolCaptions[i],
                      {12, 40 + 16 * i, i >= 8 ? 97 : 89, 13}, column, i <= 8 ? i + 1 : i + 5));
    }
    Add(rows, Label("Label3", -1, "Element Tools", {8, 224, 89, 13}, kBold, column));
    for (int i = 0; i < 2; ++i) {
        Add(rows, ToolLabel("lblElementTools", i, kElementToolCaptions[i],
                            {12, 240 + 16 * i, 89, 13}, column, i + 10));
    }
    Add(rows, Label("Label4", -1, "NoLimits Tools", {8, 280, 89, 13}, kBold, column));
    for (int i = 0; i < 2; ++i) {
        Add(rows, ToolLabel("lblNolimitsTools", i, kNoLimitsToolCaptions[i],
                            {12, 296 + 16 * i, 89, 13}, column, i + 12));
    }
    Add(rows, Label("lblIndicator", -1, ">", {4, 40, 6, 14}, kBold, column, kHidden));

    const int bar = Add(rows, Of(ControlKind::Panel, "ucFrame2", -1, "", {124, 4, 505, 25}));
    for (int i = 0; i < 2; ++i) {
        ControlRow picture =
            Of(ControlKind::Picture, "imgToolBar", i, i == 0 ? "Open..." : "Save As...",
               {4 + 24 * i, 4, 16, 16}, bar, kClickable);
        picture.Picture = Art::Toolbar;
        picture.Action = i == 0 ? Command::Open : Command::SaveAs;
        Add(rows, picture);
    }
    Add(rows, Label("lblTitle", -1, kDesignCaption, {236, 6, 265, 13}, kBold, bar, kAlignRight));

    for (int page = 0; page < kPageCount; ++page) {
        ControlRow host =
            Of(ControlKind::Page, "ucFTab", page, "", {124, 32, 505, 409}, -1, kHidden);
        host.Argument = page;
        Add(rows, host);
    }
    for (int i = 0; i < 2; ++i) {
        Add(rows, Of(ControlKind::Preview, "pbView", i, "", {i == 0 ? 128 : 400, 36, 224, 224}, -1,
                     kHidden));
    }
    // The line about the last action, in the free space at the foot of the tool column.
    Add(rows, Label("lblFeedback", -1, "", {6, 340, 107, 92}, kRegular, column, kWordWrap));
    return rows;
}

// ---- The pages ----

// Top of the first control on the pages that show the previews above them.
constexpr int kBelowPreviews = 238;

Rows BuildStartPage() {
    Rows rows;
    const int panel = Add(rows, Of(ControlKind::WhitePanel, "picAbout", -1, "", {4, 4, 497, 401}));
    ControlRow logo = Of(ControlKind::Picture, "imgLogo", -1, "", {108, 8, 290, 90}, panel);
    logo.Picture = Art::Logo;
    Add(rows, logo);
    Add(rows, Label("lblAboutName", -1, "NoLimits Rail-Kit", {8, 108, 489, 37},
                    FontStyle{24, true, true}, panel, kAlignCentre));
    Add(rows, Label("lblAboutVersion", -1, "Version " RAILKIT_VERSION, {8, 140, 489, 17},
                    FontStyle{9.75, true}, panel, kAlignCentre));
    return rows;
}

Rows BuildOverviewPage() {
    ControlRow text = Of(ControlKind::TextView, "txtOverview", -1, "", {4, 4, 497, 401});
    text.Font.Mono = true;
    return {text};
}

Rows BuildRemovePage() {
    constexpr const char* kCaptions[13] = {"Track",
                                           "Tunnels",
                                           "Custom Colors",
                                           "Free Nodes",
                                           "Fundamental Nodes (Footers)",
                                           "Pre-Fabricated Support Nodes",
                                           "Support Beams",
                                           "Terrain",
                                           "Trees",
                                           "3D Objects",
                                           "Author's Comments",
                                           "Prefered Environment",
                                           "Wooden Catwalks"};
    // The track with its two sub-options, then supports, scenery and texts.
    constexpr int kPlaces[13][2] = {{16, 16},  {32, 36},   {32, 56},  {16, 84},  {16, 104},
                                    {16, 124}, {16, 144},  {256, 16}, {256, 36}, {256, 56},
                                    {256, 84}, {256, 104}, {16, 164}};
    constexpr const char* kButtons[3] = {"Select All", "UnSelect All", "Remove Selected Data"};
    // Created in reading order (the left column, then the right), which is the Tab order:
    // "Wooden Catwalks" stands below "Support Beams".
    constexpr int kReadingOrder[13] = {0, 1, 2, 3, 4, 5, 6, 12, 7, 8, 9, 10, 11};
    Rows rows;
    for (int i : kReadingOrder) {
        Add(rows,
            Box("chkRemove", i, kCaptions[i], {kPlaces[i][0], kPlaces[i][1], 220, 17}, false));
    }
    for (int i = 0; i < 3; ++i) {
        Add(rows, Button("btnRemove", i, kButtons[i], {16 + 128 * i, 200, i == 2 ? 137 : 121, 23}));
    }
    return rows;
}

// The amount rows of Move, Scale and Rotate: caption, bar, echo label, supports box.
void AddAmount(Rows& rows, const char* caption, const char* captionName, const char* bar,
               const char* label, int max, int largeChange, int value) {
    constexpr int kTop = kBelowPreviews;
    Add(rows, Label(captionName, -1, caption, {8, kTop, 200, 13}));
    Add(rows, Bar(bar, {8, kTop + 18, 489, 17}, max, largeChange, value));
    Add(rows, Label(label, -1, "", {8, kTop + 40, 200, 13}));
}

Rows BuildMovePage() {
    Rows rows;
    AddAmount(rows, "Distance to Move:", "Label5", "hsTMove", "lblTMove", tools::kMoveMax,
              tools::kMoveLargeChange, tools::kMoveDefault);
    Add(rows, Box("chkTMove", -1, "Move Supports and Nodes with Track",
                  {8, kBelowPreviews + 62, 300, 17}, true));
    constexpr const char* kCaptions[6] = {"N", "S", "E", "W", "U", "D"};
    for (int i = 0; i < 6; ++i) {
        Add(rows, Button("btnTMove", i, kCaptions[i], {8 + 40 * i, kBelowPreviews + 90, 33, 23}));
    }
    return rows;
}

Rows BuildScalePage() {
    Rows rows;
    AddAmount(rows, "Scale to:", "Label6", "hsTScale", "lblTScale", tools::kScaleMax,
              tools::kScaleLargeChange, tools::kScaleDefault);
    Add(rows, Box("chkTScale", -1, "Rescale Support Nodes with Track",
                  {8, kBelowPreviews + 62, 300, 17}, true));
    Add(rows, Button("btnTScale", -1, "Scale", {8, kBelowPreviews + 90, 97, 23}));
    return rows;
}

Rows BuildRotatePage() {
    Rows rows;
    AddAmount(rows, "Rotate:", "Label7", "hsTRotate", "lblTRotate", tools::kRotateMax,
              tools::kRotateLargeChange, tools::kRotateDefault);
    Add(rows, Box("chkTRotate", -1, "Rotate Support Nodes with Track",
                  {8, kBelowPreviews + 62, 300, 17}, true));
    Add(rows, Button("btnTRotate", -1, "Rotate", {8, kBelowPreviews + 90, 97, 23}));
    return rows;
}

Rows BuildMirrorPage() {
    Rows rows;
    constexpr const char* kCaptions[2] = {"Mirror North && South", "Mirror East && West"};
    for (int i = 0; i < 2; ++i) {
        Add(rows, Button("btnTMirror", i, kCaptions[i], {8 + 168 * i, kBelowPreviews, 160, 23}));
    }
    Add(rows, Box("chkTMirror", -1, "Mirror Support Nodes with Track",
                  {8, kBelowPreviews + 32, 300, 17}, true));
    return rows;
}

Rows BuildTunnelPage() {
    constexpr const char* kCaptions[3] = {"Toggle Tunnels", "Tunnel all Segments",
                                          "Un-Tunnel all Segments"};
    Rows rows;
    for (int i = 0; i < 3; ++i)
        Add(rows, Button("btnTTunnel", i, kCaptions[i], {16, 16 + 32 * i, 160, 23}));
    return rows;
}

constexpr const char* kShuttleHelp =
    "    Shuttle Coasters can only be created from a Non-Circut track.  This will double back new "
    "track segments that line up over the existing track.  It is important to not use \"Relative "
    "Roll\" in your track.  The reason for this is because a relative roll works in the direction "
    "the track is flowing.  As the shuttle maker builds new track it is working in reverse order.  "
    "This will cause segments that use relative roll to not overlap the existing track correctly.  "
    "Think of it this way, using relative roll between 2 points: Point 1's relative roll is 90, "
    "point 2's relative roll is 90.  The actual roll at point 2 is 180.  Now if I do it backwards "
    "point 2's actual roll is 90 (not 180), and point 1's actual roll is 180 (not 90).  So the new "
    "track will not overlap correctly.  When making a shuttle coaster, stay away from using "
    "relative roll.";

constexpr const char* kBackwardsHelp =
    "    Because NoLimits does not support trains running backwards on the track, there are a few "
    "limitations of what NoLimits can do.  You will be limited to only 1 train on the track.  This "
    "is because NoLimits places trains on the block segment behind the station.  In this case, it "
    "would go on the lift hill and it would immediately come down and crash into the train in the "
    "station.  Do not use \"Relative Roll\" in your track.  This is because the track is literally "
    "rebuilt backwards.  Thus a relative roll would be backwards causing the same effect you would "
    "see in the Shuttle Maker.  Speed and Acceleration values are modified to be negative values.  "
    "However, since NoLimits does not directly support negative values, the speed does not "
    "directly translate to a negative value.  For example 10mph is not -10mph (it's more like "
    "-1.25).";

constexpr const char* kElementRotateHelp =
    "    When rotating an element it can get \"out-of-whack\" from what the Editor expects.  As a "
    "rule, the element should always start heading north (towards the top of the screen in the "
    "left-side preview).  If your element does not start by heading in a north direction, you "
    "should use the \"Rotate Y-axis\" button to rotate the element around until the start of the "
    "element heads in a north direction.";

constexpr const char* kRenamerHelp =
    "    3DS Renamer only renames the 3DS Object filename in the track file itself.  It does not "
    "rename the file on your hard drive.  You can rename an object to point into a subfolder of "
    "the NoLimits Object folder, however this will make the object useless to the Track Editor "
    "because the Track Editor does not look within subfolders.  If you wish to rename objects to "
    "subfolders, do so with caution.";

Rows BuildShuttlePage() {
    return {Button("btnTShuttle", -1, "Make Shuttle", {16, 16, 137, 23}),
            Help("Label8", kShuttleHelp, {16, 52, 473, 140})};
}

Rows BuildBackwardsPage() {
    return {Button("btnTBackwards", -1, "Rebuild Track Backwards", {16, 16, 161, 23}),
            Help("Label9", kBackwardsHelp, {16, 52, 473, 140})};
}

Rows BuildElementReversePage() {
    return {Button("btnEReverse", -1, "Reverse", {8, kBelowPreviews, 97, 23})};
}

Rows BuildElementRotatePage() {
    Rows rows;
    AddAmount(rows, "Rotate:", "Label10", "hsERotate", "lblERotate", tools::kRotateMax,
              tools::kRotateLargeChange, tools::kRotateDefault);
    constexpr const char* kCaptions[3] = {"Rotate X-axis", "Rotate Z-axis", "Rotate Y-axis"};
    for (int i = 0; i < 3; ++i) {
        Add(rows,
            Button("btnERotate", i, kCaptions[i], {8 + 104 * i, kBelowPreviews + 60, 97, 23}));
    }
    Add(rows, Help("Label13", kElementRotateHelp, {8, kBelowPreviews + 92, 489, 76}));
    return rows;
}

Rows BuildOrganizerPage() {
    return {Label("Label11", -1, install::kOrganizerTotalLabel, {16, 16, 150, 13}),
            Label("lblNLEnvOrganize", 0, "0", {172, 16, 80, 13}, kBold),
            Label("Label12", -1, install::kOrganizerUnorganizedLabel, {16, 36, 150, 13}),
            Label("lblNLEnvOrganize", 1, "0", {172, 36, 80, 13}, kBold),
            Button("btnNLEnvOrganize", -1, install::kOrganizerButton, {16, 64, 161, 23}),
            Of(ControlKind::ProgressBar, "pbNLEnvOrganize", -1, "", {16, 100, 473, 21})};
}

Rows BuildAssociationPage() {
    Rows rows;
    Add(rows, Help("Label14", install::kAssociationHelpText, {8, 8, 489, 56}));
    // The fourth double-click choice (Rail-Kit) makes the frame one row taller; the right-click
    // frame and the button below it move down by that row.
    const int frame1 = Add(rows, Of(ControlKind::GroupBox, "Frame1", -1, install::kDoubleClickFrame,
                                    {8, 72, 145, 108}));
    for (int i = 0; i < install::kDoubleClickCount; ++i) {
        ControlRow option =
            Of(ControlKind::Option, "optNLAssocDblClk", i, install::kDoubleClickCaptions[i],
               {12, 20 + 20 * i, 120, 17}, frame1, i == 0 ? kChecked : 0);
        option.Group = 1;
        Add(rows, option);
    }
    const int frame2 = Add(rows, Of(ControlKind::GroupBox, "Frame2", -1, install::kRightClickFrame,
                                    {8, 188, 145, 108}));
    for (int i = 0; i < install::kRightClickCount; ++i) {
        Add(rows, Box("chkNLAssocRtClk", i, install::kRightClickCaptions[i],
                      {12, 20 + 20 * i, 120, 17}, true, frame2));
    }
    const int frame3 = Add(
        rows, Of(ControlKind::GroupBox, "Frame3", -1, install::kIconFrame, {161, 72, 336, 236}));
    for (int i = 0; i < install::kIconChoiceCount; ++i) {
        ControlRow option =
            Of(ControlKind::Option, "optNLAssocIcon", i, install::kIconChoices[i].Caption,
               {36, 18 + 22 * i, 140, 18}, frame3, i == 0 ? kChecked : 0);
        option.Group = 2;
        Add(rows, option);
        if (i < install::kOwnIconChoice) {
            ControlRow picture =
                Of(ControlKind::Picture, "imgNLIcons", i, "", {12, 18 + 22 * i, 20, 20}, frame3);
            picture.Picture = Art::TrackFileIcon;
            Add(rows, picture);
        }
    }
    Add(rows, Of(ControlKind::TextBox, "txtNLAssoc", -1, "", {12, 200, 230, 21}, frame3));
    Add(rows, Button("btnNLAssocBrowse", -1, install::kBrowseButton, {250, 199, 75, 23}, frame3));
    Add(rows, Label("lblNLAssocPreview", -1, "Preview:", {220, 24, 100, 13}, kRegular, frame3));
    Add(rows, Of(ControlKind::IconPreview, "imgNLAssoc", -1, "", {236, 44, 48, 48}, frame3));
    Add(rows, Button("btnNLAssoc", -1, install::kAssociationButton, {8, 304, 145, 23}));
    // What the button wrote, and where.
    Add(rows, Help("lblNLAssocDone", "", {8, 336, 489, 40}));
    return rows;
}

Rows BuildSmootherPage() {
    return {Button("btnTSmoother", -1, "Smooth Track Nodes", {16, 16, 137, 23})};
}

Rows BuildRenamerPage() {
    return {Of(ControlKind::ComboBox, "cmbTDSRenamer", -1, "", {16, 16, 113, 21}),
            Label("lblTDSRenamer", -1, "", {140, 20, 349, 13}),
            Of(ControlKind::TextBox, "txtTDSRenamer", -1, "", {16, 48, 345, 21}),
            Button("btnTDSRenamer", -1, "Rename", {368, 47, 97, 23}),
            Box("chkTDSRenamer", -1, "Rename all objects of same name.", {16, 78, 300, 17}, true),
            Help("Label22", kRenamerHelp, {16, 108, 473, 80})};
}

struct Tables {
    std::array<Rows, kTableCount> All;
    Tables() {
        All[0] = BuildStartPage();
        All[1] = BuildOverviewPage();
        All[2] = BuildRemovePage();
        All[3] = BuildMovePage();
        All[4] = BuildScalePage();
        All[5] = BuildRotatePage();
        All[6] = BuildMirrorPage();
        All[7] = BuildTunnelPage();
        All[8] = BuildShuttlePage();
        All[9] = BuildBackwardsPage();
        All[10] = BuildElementReversePage();
        All[11] = BuildElementRotatePage();
        All[12] = BuildOrganizerPage();
        All[13] = BuildAssociationPage();
        All[14] = BuildSmootherPage();
        All[15] = BuildRenamerPage();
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
        Add(MenuKind::Entry, "mnuViewCheck", "&Check Track...", view, Command::CheckTrack);

        const int track = Add(MenuKind::Menu, "mnuT", "&Track", -1);
        struct PageEntry {
            const char* Name;
            const char* Caption;
            int Page;
        };
        constexpr PageEntry kTrackEntries[] = {{"mnuTOverview", "&Overview", 1},
                                               {"mnuTRemove", "&Remove Data", 2},
                                               {"mnuTMove", "&Move", 3},
                                               {"mnuTScale", "&Scale", 4},
                                               {"mnuTRotate", "Ro&tate", 5},
                                               {"mnuTMirror", "M&irror", 6},
                                               {"mnuTTunnel", "T&unnel Test", 7},
                                               {"mnuTShuttle", "S&huttle Maker", 8},
                                               {"mnuTBackwards", "&Backwards Rebuilder", 9},
                                               {"mnuTSmoother", "&Node Smoother", 14},
                                               {"mnuT3dsRenamer", "&3DS Renamer", 15}};
        for (const PageEntry& e : kTrackEntries) {
            Add(MenuKind::Entry, e.Name, e.Caption, track, Command::ShowPage, e.Page);
        }

        const int element = Add(MenuKind::Menu, "mnuE", "E&lement", -1);
        Add(MenuKind::Entry, "mnuEReverse", "&Reverse", element, Command::ShowPage, 10);
        Add(MenuKind::Entry, "mnuERotate", "R&otate", element, Command::ShowPage, 11);

        const int noLimits = Add(MenuKind::Menu, "mnuNL", "&NoLimits", -1);
        Add(MenuKind::Entry, "mnuNLEnvOrganizer", "&Environment Organizer", noLimits,
            Command::ShowPage, 12);
        Add(MenuKind::Entry, "mnuNLFileAssoc", "&File Association", noLimits, Command::ShowPage,
            13);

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
        Add(MenuKind::Entry, "mnuHAbout", "&About...", info, Command::ShowPage, 0);
    }
};

const Menus& TheMenus() {
    static const Menus menus;
    return menus;
}

constexpr const char* kPageTitles[kPageCount] = {
    "About NoLimits Rail-Kit...",
    "Track Tool: Overview",
    "Track Tool: Remove Data",
    "Track Tool: Move",
    "Track Tool: Scale",
    "Track Tool: Rotate",
    "Track Tool: Mirror",
    "Track Tool: Tunnel Test",
    "Track Tool: Shuttle Make",
    "Track Tool: Backwards Rebuild",
    "Element Tool: Reverse",
    "Element Tool: Rotate",
    "NoLimits Tool: Environment Organizer",
    "NoLimits Tool: File Association",
    "Track Tool: Node Smoother",
    "Track Tool: 3DS Renamer",
};

}  // namespace

std::span<const ControlRow> Layout(int table) {
    if (table < 0 || table >= kTableCount) return {};
    return TheTables().All[static_cast<std::size_t>(table)];
}

std::string ObjectName(const ControlRow& row) {
    std::string name = row.Name;
    if (row.Index >= 0) {
        // Appended piece by piece: GCC 12 misreads a temporary's copy here (-Wrestrict).
        name += '_';
        name += std::to_string(row.Index);
    }
    return name;
}

bool TakesFocus(const ControlRow& row) {
    switch (row.Kind) {
        case ControlKind::Button:
        case ControlKind::CheckBox:
        case ControlKind::Option:
        case ControlKind::ScrollBar:
        case ControlKind::TextBox:
        case ControlKind::ComboBox:
        case ControlKind::TextView:
            return true;
        case ControlKind::Label:
        case ControlKind::Picture:
            // The tool column and the toolbar pictures: Enter or Space presses them.
            return (row.Flags & kClickable) != 0;
        default:
            return false;
    }
}

int FindRow(std::span<const ControlRow> rows, std::string_view name, int index) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].Name == name && rows[i].Index == index) return static_cast<int>(i);
    }
    return -1;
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

std::string DisplayText(std::string_view caption) {
    std::string text;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                text += '&';
                ++i;
            }
            continue;
        }
        text += caption[i];
    }
    return text;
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

const char* PageTitle(int page) { return page >= 0 && page < kPageCount ? kPageTitles[page] : ""; }

bool PageShowsPreviews(int page) { return (page >= 3 && page <= 6) || page == 10 || page == 11; }

std::span<const MenuRow> MenuLayout() { return TheMenus().Rows; }

int FindMenuRow(std::string_view name) {
    const std::span<const MenuRow> rows = MenuLayout();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace railkit::app
