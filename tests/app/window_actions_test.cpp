// What a builder expects of the window beyond the original pages: no document after a failed
// open, Undo and Redo of every tool action, Save to the opened file, recent files, dropped files,
// feedback lines, typed amounts, the large view request, shortcuts and access keys.

#include <set>

#include "app/large_view.h"
#include "app/shortcuts.h"
#include "preview/png_encoder.h"
#include "tests/app/scripted_services.h"

namespace railkit::app::testing {
namespace {

class WindowActionsTest : public SessionTest {
  protected:
    // Starts as SessionTest::Start does, with the recent files kept in settings.
    void StartWith(const std::vector<std::string>& arguments = {}) {
        store = &settings;
        Start(arguments);
    }
    std::string MenuText(const std::string& name) const {
        return session->MenuText(FindMenuRow(name));
    }
    bool MenuVisible(const std::string& name) const {
        return session->MenuVisible(FindMenuRow(name));
    }
    // True when a change told to the view since the last call had field set.
    bool Told(bool Changes::*field) {
        bool told = false;
        for (const Changes& c : view.seen) told |= c.*field;
        view.seen.clear();
        return told;
    }
    std::vector<std::uint8_t> Bytes(const std::string& path) const {
        std::ifstream file(PathOf(path), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }
    MemorySettingsStore settings;
};

TEST_F(WindowActionsTest, AfterAFailedOpenThereIsNoDocument) {
    StartWith({SampleTrack("a.nltrack")});
    Press("lblTrackTools_6");  // Tunnel Test
    Press("btnTTunnel_0");
    ASSERT_EQ(Title(), "NoLimits Rail-Kit: a.nltrack*");

    const std::string bad = Path("broken.nltrack");
    Touch(bad, "NLIMxx");
    services.QueueFile(bad);
    services.QueueAnswer(MessageAnswer::No);  // do not save the tunnels
    Choose("mnuOpen");
    ASSERT_EQ(services.messages.size(), 2u);
    EXPECT_EQ(services.messages[1].Text, "Error Loading Track File!");
    // The message names the file; the reader's reason follows it.
    EXPECT_EQ(services.messages[1].Detail.substr(0, bad.size()), bad);
    EXPECT_GT(services.messages[1].Detail.size(), bad.size());

    EXPECT_EQ(Doc().DocumentKind, kNoDocument);
    // No file is loaded: the title names none, neither the previous file nor the broken one.
    EXPECT_EQ(Title(), "NoLimits Rail-Kit");
    EXPECT_EQ(session->CurrentPage(), 0);
    EXPECT_FALSE(MenuReachable("mnuT"));
    EXPECT_FALSE(MenuReachable("mnuSave"));
    EXPECT_FALSE(MenuReachable("mnuEditUndo"));
    EXPECT_EQ(session->Preview(0).PixelAt(0, 0), (preview::Rgb{0, 0, 0}));

    // The tunnel page no longer acts on the half-read record, and closing asks nothing.
    Press("btnTTunnel_0");
    EXPECT_FALSE(Doc().DocumentChanged);
    EXPECT_FALSE(session->History().CanUndo());
    EXPECT_TRUE(session->RequestClose());
    EXPECT_EQ(services.messages.size(), 2u);
    // Open works again.
    EXPECT_TRUE(session->OpenDocument(SampleTrack("b.nltrack")));
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: b.nltrack");
}

TEST_F(WindowActionsTest, UndoAndRedoNameTheActionAndFollowTheSavedState) {
    StartWith({SampleTrack("a.nltrack")});
    const track::TrackRecord opened = Doc().Track;
    EXPECT_FALSE(MenuReachable("mnuEditUndo"));
    EXPECT_EQ(MenuText("mnuEditUndo"), "&Undo");

    Press("lblTrackTools_5");
    Press("btnTMirror_0");
    const track::TrackRecord mirrored = Doc().Track;
    Press("lblTrackTools_2");
    Press("btnTMove_0");
    EXPECT_EQ(MenuText("mnuEditUndo"), "&Undo Move");
    EXPECT_TRUE(MenuReachable("mnuEditUndo"));
    EXPECT_FALSE(MenuReachable("mnuEditRedo"));

    Choose("mnuEditUndo");
    EXPECT_EQ(Doc().Track.Nodes[0].Pos.Z, mirrored.Nodes[0].Pos.Z);
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: a.nltrack*");
    EXPECT_EQ(MenuText("mnuEditUndo"), "&Undo Mirror");
    EXPECT_EQ(MenuText("mnuEditRedo"), "&Redo Move");
    EXPECT_EQ(session->Feedback(), "Undone: Move.");
    EXPECT_TRUE(view.Take().Previews);  // the pages and previews follow

    Choose("mnuEditUndo");  // back to the file as opened: no "*"
    EXPECT_EQ(Doc().Track.Nodes[0].Pos.Z, opened.Nodes[0].Pos.Z);
    EXPECT_EQ(Doc().Track.Nodes[3].Pos.X, opened.Nodes[3].Pos.X);
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: a.nltrack");
    EXPECT_FALSE(Doc().DocumentChanged);
    EXPECT_TRUE(session->RequestClose());  // nothing to ask about

    Choose("mnuEditRedo");
    Choose("mnuEditRedo");
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: a.nltrack*");
    EXPECT_EQ(session->Feedback(), "Redone: Move.");
    EXPECT_FALSE(MenuReachable("mnuEditRedo"));

    // Saving marks this state; undoing past it shows the "*" again, redoing clears it.
    Choose("mnuSave");
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: a.nltrack");
    Choose("mnuEditUndo");
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: a.nltrack*");
    Choose("mnuEditRedo");
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: a.nltrack");

    // Opening a file clears the history.
    EXPECT_TRUE(session->OpenDocument(SampleElement()));
    EXPECT_FALSE(session->History().CanUndo());
    EXPECT_FALSE(MenuReachable("mnuEditUndo"));
}

TEST_F(WindowActionsTest, ElementActionsAreUndoneToo) {
    StartWith({SampleElement()});
    const element::ElementRecord opened = Doc().Element;
    Press("lblElementTools_0");
    Press("btnEReverse");
    EXPECT_EQ(MenuText("mnuEditUndo"), "&Undo Reverse Element");
    EXPECT_EQ(session->Feedback(),
              "Element reversed: " + std::to_string(opened.ElemNodeCount + 1) + " nodes.");
    Choose("mnuEditUndo");
    EXPECT_EQ(Doc().Element.ElemNodes[1].Pos.X, opened.ElemNodes[1].Pos.X);
    EXPECT_FALSE(Doc().DocumentChanged);
}

TEST_F(WindowActionsTest, SaveWritesTheOpenedFileWithoutADialog) {
    const std::string path = SampleTrack("a.nltrack");
    StartWith({path});
    EXPECT_TRUE(MenuReachable("mnuSave"));
    Press("lblTrackTools_6");
    Press("btnTTunnel_1");
    Choose("mnuSave");
    EXPECT_TRUE(services.fileRequests.empty());
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: a.nltrack");
    EXPECT_FALSE(Doc().DocumentChanged);
    EXPECT_EQ(session->Feedback(), "Saved a.nltrack.");
    // The same bytes as Save As writes.
    const std::string copy = Path("copy.nltrack");
    services.QueueFile(copy);
    Choose("mnuSaveAs");
    EXPECT_EQ(Bytes(path), Bytes(copy));
    EXPECT_EQ(session->Feedback(), "Saved copy.nltrack.");
    track::TrackRecord written;
    ASSERT_TRUE(track::ReadTrackFile(path, written));
    EXPECT_TRUE(written.Segments[0].Tunnel);
}

// A track named without its extension (read by its tag) is saved through the Save As dialog,
// under a name with the extension.
TEST_F(WindowActionsTest, ATrackReadByItsTagIsSavedAs) {
    const std::string path = Path("ride");
    std::filesystem::copy_file(PathOf(SampleTrack("a.nltrack")), PathOf(path));
    StartWith({path});
    ASSERT_EQ(Doc().DocumentKind, kTrackDocument);
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: ride");
    Press("lblTrackTools_6");
    Press("btnTTunnel_1");
    services.QueueFile(Path("ride copy"));
    Choose("mnuSave");
    ASSERT_EQ(services.fileRequests.size(), 1u);
    EXPECT_EQ(services.fileRequests[0].Title, "Save NoLimits Track File...");
    EXPECT_TRUE(Exists(Path("ride copy.nltrack")));
    EXPECT_EQ(session->Feedback(), "Saved ride copy.nltrack.");
    EXPECT_FALSE(Doc().DocumentChanged);
}

TEST_F(WindowActionsTest, AFailedSaveNamesTheFileAndStaysChanged) {
    const std::string path = SampleTrack("a.nltrack");
    StartWith({path});
    Press("lblTrackTools_6");
    Press("btnTTunnel_0");
    // The file became a folder: it cannot be replaced.
    std::filesystem::remove(PathOf(path));
    std::filesystem::create_directory(PathOf(path));
    Choose("mnuSave");
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].Text, "Error Saving Track File!");
    EXPECT_EQ(services.messages[0].Detail.substr(0, path.size()), path);
    EXPECT_TRUE(Doc().DocumentChanged);
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: a.nltrack*");
    EXPECT_TRUE(std::filesystem::is_directory(PathOf(path)));
}

TEST_F(WindowActionsTest, RecentFilesInTheFileMenuAndBetweenRuns) {
    StartWith();
    EXPECT_FALSE(MenuVisible("mnuRecent_0"));
    EXPECT_FALSE(MenuVisible("mnuF2"));
    const std::string a = SampleTrack("a & b.nltrack");
    const std::string e = SampleElement("e.nlelem");
    EXPECT_TRUE(session->OpenDocument(a));
    EXPECT_TRUE(session->OpenDocument(e));
    EXPECT_TRUE(MenuVisible("mnuRecent_1"));
    EXPECT_FALSE(MenuVisible("mnuRecent_2"));
    EXPECT_EQ(MenuText("mnuRecent_0"), "&1 " + e);
    EXPECT_NE(MenuText("mnuRecent_1").find("a && b.nltrack"), std::string::npos);

    // A new run shows the same list; the Open dialog starts in the folder used last.
    session.reset();
    StartWith();
    EXPECT_EQ(MenuText("mnuRecent_0"), "&1 " + e);
    services.QueueFile(std::nullopt);
    Choose("mnuOpen");
    ASSERT_EQ(services.fileRequests.size(), 1u);
    EXPECT_EQ(services.fileRequests[0].InitialFolder, FolderOf(e));

    Choose("mnuRecent_1");
    EXPECT_EQ(Doc().DocumentPath, a);
    EXPECT_EQ(MenuText("mnuRecent_0").substr(0, 3), "&1 ");
    EXPECT_NE(MenuText("mnuRecent_0").find("a && b"), std::string::npos);

    // A file that is gone is dropped with a message.
    std::filesystem::remove(PathOf(e));
    Choose("mnuRecent_1");
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].Text, RecentFileMissingText(e));
    EXPECT_FALSE(MenuVisible("mnuRecent_1"));
    EXPECT_EQ(Doc().DocumentPath, a);  // the document stays
}

TEST_F(WindowActionsTest, ADroppedTrackOrElementOpensWithTheQuestion) {
    StartWith({SampleTrack("a.nltrack")});
    Press("lblTrackTools_6");
    Press("btnTTunnel_0");
    const std::string notes = Path("notes.txt");
    Touch(notes);
    EXPECT_FALSE(session->OpenDropped({notes}));
    services.QueueAnswer(MessageAnswer::Cancel);
    EXPECT_FALSE(session->OpenDropped({notes, SampleElement()}));
    EXPECT_EQ(Doc().DocumentKind, kTrackDocument);
    services.QueueAnswer(MessageAnswer::No);
    EXPECT_TRUE(session->OpenDropped({notes, SampleElement()}));
    EXPECT_EQ(Doc().DocumentKind, kElementDocument);
    EXPECT_TRUE(services.Drained());
}

// A dropped file with neither extension goes to the reader its tag names, as on Open; a file
// of no known tag is passed over.
TEST_F(WindowActionsTest, ADroppedFileWithoutAnExtensionOpensByItsTag) {
    StartWith();
    const std::string notes = Path("notes");
    Touch(notes, "Some notes, not a track.");
    const std::string ride = Path("ride");
    std::filesystem::copy_file(PathOf(SampleTrack("a.nltrack")), PathOf(ride));
    const std::string piece = Path("piece");
    std::filesystem::copy_file(PathOf(SampleElement("b.nlelem")), PathOf(piece));

    EXPECT_FALSE(session->OpenDropped({notes, Path("missing")}));
    EXPECT_EQ(Doc().DocumentKind, kNoDocument);
    EXPECT_TRUE(session->OpenDropped({notes, ride}));
    EXPECT_EQ(Doc().DocumentKind, kTrackDocument);
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: ride");
    EXPECT_TRUE(session->OpenDropped({piece}));
    EXPECT_EQ(Doc().DocumentKind, kElementDocument);
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: piece");
    // A file named as a track comes before one known only by its tag.
    EXPECT_TRUE(session->OpenDropped({ride, SampleTrack("c.nltrack")}));
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: c.nltrack");
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(WindowActionsTest, FeedbackSaysWhatEachActionChanged) {
    StartWith({SampleTrack()});
    const std::int32_t segments = Doc().Track.SegmentCount;
    Press("lblTrackTools_6");
    Press("btnTTunnel_0");
    EXPECT_EQ(session->Feedback(), "Tunnels toggled on " + std::to_string(segments) + " segments.");
    EXPECT_TRUE(Told(&Changes::Feedback));

    Press("lblTrackTools_2");
    Press("btnTMove_0");
    EXPECT_EQ(session->Feedback(), "Moved 5.00 m north.");
    // Both views show it in the frame's label at the foot of the tool column.
    EXPECT_EQ(Text("lblFeedback"), "Moved 5.00 m north.");

    Press("lblTrackTools_1");
    Press("btnRemove_1");  // UnSelect All
    Change("chkRemove_8", 1);
    Change("chkRemove_12", 1);
    Press("btnRemove_2");
    EXPECT_EQ(session->Feedback(), "Removed Wooden Catwalks and Trees.");

    Press("lblTrackTools_10");  // 3DS Renamer
    Change("chkTDSRenamer", 1);
    Type("txtTDSRenamer", "Oak");
    Press("btnTDSRenamer");
    EXPECT_EQ(session->Feedback(),
              "Not renamed: the name \"Oak\" must be longer than 4 characters (as in Oak.3ds).");
    Type("txtTDSRenamer", "Oak.3ds");
    Enter("txtTDSRenamer");
    EXPECT_EQ(session->Feedback(), "1 object renamed to Oak.3ds.");
    EXPECT_EQ(MenuText("mnuEditUndo"), "&Undo Rename 3DS Objects");
}

TEST_F(WindowActionsTest, AmountsTypedWithinTheBarsRangeAndSteps) {
    StartWith({SampleTrack()});
    EXPECT_TRUE(session->EnterAmount(3, "3.75"));
    EXPECT_EQ(Value("hsTMove"), 375);
    EXPECT_EQ(Text("lblTMove"), "3.75 meters.");
    EXPECT_FALSE(session->EnterAmount(3, "37.5"));
    EXPECT_EQ(Value("hsTMove"), 375);
    EXPECT_EQ(session->Feedback(), "Enter a distance from 0.00 to 10.00 meters, in steps of 0.01.");
    EXPECT_FALSE(session->EnterAmount(3, "1.005"));
    EXPECT_TRUE(session->EnterAmount(4, "150.5 %"));
    EXPECT_EQ(Value("hsTScale"), 15050);
    EXPECT_EQ(Text("lblTScale"), "150.50%");
    EXPECT_TRUE(session->EnterAmount(5, "-90"));
    EXPECT_EQ(Value("hsTRotate"), 270);
    EXPECT_EQ(Text("lblTRotate"), "-90 degrees.");
    EXPECT_FALSE(session->EnterAmount(5, "22.5"));
    EXPECT_FALSE(session->EnterAmount(5, "1080"));
    EXPECT_FALSE(session->EnterAmount(2, "1"));  // Remove Data has no amount
    // The typed amount is what the button uses.
    Press("lblTrackTools_2");
    const float z = Doc().Track.Nodes[0].Pos.Z;
    Press("btnTMove_0");
    EXPECT_FLOAT_EQ(Doc().Track.Nodes[0].Pos.Z, z - 3.75f);
    EXPECT_EQ(session->Feedback(), "Moved 3.75 m north.");
}

// The large view and the Ride Analysis window: each menu entry asks the view to open its window,
// only with a document.
TEST_F(WindowActionsTest, TheViewWindowsAreRequestedForADocument) {
    struct Case {
        const char* Menu;
        bool Changes::*Field;
        void (Session::*Request)();
    };
    const Case cases[] = {{"mnuViewLarge", &Changes::LargeView, &Session::RequestLargeView},
                          {"mnuViewRide", &Changes::RideAnalysis, &Session::RequestRideAnalysis}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Menu);
        StartWith();
        EXPECT_FALSE(MenuReachable(c.Menu));
        (session.get()->*c.Request)();
        EXPECT_FALSE(Told(c.Field));
        ASSERT_TRUE(session->OpenDocument(SampleTrack()));
        EXPECT_FALSE(Told(c.Field));
        Choose(c.Menu);
        EXPECT_TRUE(Told(c.Field));
    }
}

// The Overview page's button opens the Ride Analysis window too.
TEST_F(WindowActionsTest, TheOverviewPageOpensTheRideAnalysis) {
    StartWith({SampleTrack()});
    Told(&Changes::RideAnalysis);
    Press("btnOverviewRide");
    EXPECT_TRUE(Told(&Changes::RideAnalysis));
}

// The View menu's track colours: each entry sets the colouring and opens the large view; none
// without a document.
TEST_F(WindowActionsTest, TrackColoursAreChosenFromTheViewMenu) {
    StartWith();
    EXPECT_FALSE(MenuReachable("mnuViewColour_1"));
    session->ChooseTrackColours(1);
    EXPECT_EQ(session->TrackColouring(), 0);
    ASSERT_TRUE(session->OpenDocument(SampleTrack()));
    Told(&Changes::TrackColours);
    for (int choice : {1, 2, 0}) {
        Choose("mnuViewColour_" + std::to_string(choice));
        EXPECT_EQ(session->TrackColouring(), choice);
        bool colours = false, large = false;
        for (const Changes& c : view.seen) {
            colours |= c.TrackColours;
            large |= c.LargeView;
        }
        view.seen.clear();
        EXPECT_TRUE(colours && large) << choice;
    }
    EXPECT_EQ(session->MenuText(FindMenuRow("mnuViewColour_1")), "Colour Track by &Speed");
}

TEST_F(WindowActionsTest, TheLargeViewFitsFollowsAndExports) {
    StartWith({SampleTrack()});
    const preview::ViewPair views = FitLargeView(Doc(), 500, 400);
    EXPECT_EQ(views.Plan.Width, 500);
    preview::RasterSurface before(500, 400);
    DrawLargeView(Doc(), preview::ViewSide::Plan, views.Plan, before);
    Press("lblTrackTools_2");
    Press("btnTMove_2");  // 5 m east: the same viewport shows the track moved
    preview::RasterSurface after(500, 400);
    DrawLargeView(Doc(), preview::ViewSide::Plan, views.Plan, after);
    EXPECT_NE(before.Pixels(), after.Pixels());

    const std::string svg = Path("view.SVG");
    ASSERT_TRUE(ExportLargeView(Doc(), views, svg)) << ExportLargeView(Doc(), views, svg).Message;
    EXPECT_EQ(Bytes(svg).size(),
              preview::TrackViewsSvg(Doc().Track, Doc().TrackCurve, views).size());
    EXPECT_FALSE(ExportLargeView(Doc(), views, Path("view.bmp")));
    if (preview::PngSupported()) {
        const std::string png = Path("view.png");
        ASSERT_TRUE(ExportLargeView(Doc(), views, png));
        EXPECT_EQ(Bytes(png), preview::TrackViewsPng(Doc().Track, Doc().TrackCurve, views));
    }
    EXPECT_FALSE(ExportLargeView(Document{}, views, Path("none.svg")));
}

TEST(ShortcutsTest, EveryShortcutReachesAMenuEntry) {
    std::set<std::string> keys;
    for (const ShortcutRow& row : Shortcuts()) {
        EXPECT_TRUE(keys.insert(row.Keys).second) << row.Keys;
        const int menu = FindMenuRow(row.Menu);
        ASSERT_GE(menu, 0) << row.Menu;
        EXPECT_EQ(MenuLayout()[static_cast<std::size_t>(menu)].Kind, MenuKind::Entry);
        // The text and the parts agree.
        std::string text = (row.Modifiers & kShortcutCtrl) ? "Ctrl+" : "";
        if (row.Modifiers & kShortcutShift) text += "Shift+";
        EXPECT_EQ(text + row.Key, row.Keys);
    }
    EXPECT_STREQ(MenuShortcut("mnuOpen"), "Ctrl+O");
    EXPECT_STREQ(MenuShortcut("mnuSave"), "Ctrl+S");
    EXPECT_STREQ(MenuShortcut("mnuSaveAs"), "Ctrl+Shift+S");
    EXPECT_STREQ(MenuShortcut("mnuEditUndo"), "Ctrl+Z");
    EXPECT_STREQ(MenuShortcut("mnuEditRedo"), "Ctrl+Y");
    EXPECT_STREQ(MenuShortcut("mnuExit"), "Ctrl+Q");
    EXPECT_STREQ(MenuShortcut("mnuTMove"), "");
    EXPECT_EQ(keys.count("Ctrl+Shift+Z"), 1u);
}

// The access key of a caption: the character after a single "&", upper case; 0 for none.
char AccessKey(std::string_view caption) {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i + 1])));
    }
    return 0;
}

TEST(AccessKeysTest, MenusHaveDistinctAccessKeys) {
    const auto menus = MenuLayout();
    for (int parent = -1; parent < static_cast<int>(menus.size()); ++parent) {
        std::set<char> seen;
        for (const MenuRow& row : menus) {
            if (row.Parent != parent || row.Kind == MenuKind::Separator) continue;
            if (row.Action == Command::OpenRecent || row.Action == Command::OpenLink) continue;
            if (parent >= 0 && menus[static_cast<std::size_t>(parent)].Parent >= 0) continue;
            const char key = AccessKey(row.Caption);
            if (parent == -1 || parent == FindMenuRow("mnuF") || parent == FindMenuRow("mnuEdit")) {
                EXPECT_NE(key, 0) << row.Name;
            }
            if (key != 0) {
                EXPECT_TRUE(seen.insert(key).second) << row.Name << " " << key;
            }
        }
    }
    EXPECT_EQ(AccessKey(menus[static_cast<std::size_t>(FindMenuRow("mnuF"))].Caption), 'F');
}

TEST(TabOrderTest, RemoveDataInReadingOrder) {
    std::vector<std::string> boxes;
    for (const ControlRow& row : Layout(2)) {
        if (TakesFocus(row) && std::string_view(row.Name) == "chkRemove")
            boxes.push_back(ObjectName(row));
    }
    const std::vector<std::string> expected = {
        "chkRemove_0", "chkRemove_1",  "chkRemove_2",  "chkRemove_3", "chkRemove_4",
        "chkRemove_5", "chkRemove_6",  "chkRemove_12", "chkRemove_7", "chkRemove_8",
        "chkRemove_9", "chkRemove_10", "chkRemove_11"};
    EXPECT_EQ(boxes, expected);
    // Reading order: down the left column (with its indented sub-options), then the right one.
    const auto rows = Layout(2);
    const auto place = [&](const std::string& name) {
        const int index = std::stoi(name.substr(std::string("chkRemove_").size()));
        const Rect r = rows[static_cast<std::size_t>(FindRow(rows, "chkRemove", index))].Place;
        return std::pair<int, int>{r.Left < 200 ? 0 : 1, r.Top};
    };
    for (std::size_t i = 1; i < boxes.size(); ++i) {
        EXPECT_LT(place(boxes[i - 1]), place(boxes[i])) << boxes[i];
    }
}

}  // namespace
}  // namespace railkit::app::testing
