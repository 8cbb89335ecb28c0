// What a user sees and does in the Win32 window: start-up, opening, pages, tools, Save As, the
// close question, the organizer and the association, driven by the messages of real clicks.
#include <gtest/gtest.h>

#include <fstream>

#include "app/layout.h"
#include "app/typed_text.h"
#include "install/install_path.h"
#include "tests/win32/window_fixture.h"
#include "win32/gdi.h"
#include "win32/locale_separators.h"
#include "win32/wide_text.h"

namespace railkit::win32::testing {
namespace {

const std::string kTrack = SamplePath("Sample Coaster.nltrack");
const std::string kElement = SamplePath("Sample Element.nlelem");

std::string WithoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

TEST_F(WindowTest, StartsOnTheAboutPageWithTheDocumentToolsOff) {
    Start();
    EXPECT_EQ(Title(), "NoLimits Rail-Kit");
    EXPECT_EQ(Text("lblTitle"), "About NoLimits Rail-Kit...");
    EXPECT_TRUE(Shown("ucFTab_0"));
    for (int page = 1; page < app::kPageCount; ++page) {
        EXPECT_FALSE(Shown("ucFTab_" + std::to_string(page))) << page;
    }
    EXPECT_FALSE(Shown("lblIndicator"));
    EXPECT_FALSE(Shown("pbView_0"));
    EXPECT_FALSE(MenuEnabled("mnuT"));
    EXPECT_FALSE(MenuEnabled("mnuE"));
    EXPECT_FALSE(MenuEnabled("mnuSaveAs"));
    EXPECT_TRUE(MenuEnabled("mnuF"));
    EXPECT_TRUE(MenuEnabled("mnuOpen"));
    for (int i = 0; i < 11; ++i) EXPECT_FALSE(Enabled("lblTrackTools_" + std::to_string(i))) << i;
    EXPECT_FALSE(Enabled("lblElementTools_0"));
    EXPECT_TRUE(Enabled("lblNolimitsTools_0"));
    EXPECT_TRUE(MenuEnabled("mnuNLFileAssoc"));
    EXPECT_TRUE(services_.Log.empty()) << services_.Log.front();
}

TEST_F(WindowTest, NoInstallationFoundAndNoAnswerTurnsTheInstallationToolsOff) {
    services_.AnswerMessage(app::MessageAnswer::No);
    Start({}, 96, folder_.Utf8());  // a folder without the simulator, an empty registry
    ASSERT_EQ(services_.Log.size(), 1u);
    EXPECT_EQ(services_.Log[0].rfind("message: Unknown NoLimits Path: ", 0), 0u)
        << services_.Log[0];
    EXPECT_FALSE(Enabled("lblNolimitsTools_0"));
    EXPECT_FALSE(Enabled("lblNolimitsTools_1"));
    EXPECT_FALSE(MenuEnabled("mnuNLEnvOrganizer"));
    EXPECT_FALSE(MenuEnabled("mnuNLFileAssoc"));
}

// Several installations found: the list comes over the window once it is shown, and the one
// chosen is the one the installation pages name.
TEST_F(WindowTest, SeveralInstallationsAreChosenFromAListOverTheShownWindow) {
    std::vector<install::Installation> found;
    for (const wchar_t* name : {L"First", L"Second"}) {
        std::filesystem::create_directories(folder_.Path() / name);
        std::ofstream(folder_.Path() / name / L"NoLimitsSimulator.exe").put('\0');
        install::Installation one;
        one.Folder.NativePath = folder_.File(name) + "\\";
        one.Folder.WindowsPath = one.Folder.NativePath;
        one.Folder.Source = install::InstallSource::Registry;
        found.push_back(one);
    }
    search_ = [found] { return found; };
    bool visible = false;
    void* owner = nullptr;
    std::size_t rows = 0;
    services_.Choose = [&](const app::ChoiceRequest& request) {
        visible = IsWindowVisible(Main()) != FALSE;
        owner = request.Owner.Native;
        rows = request.Rows.size();
        return 1;
    };
    Start({}, 96, folder_.Utf8());  // no simulator beside the program
    EXPECT_TRUE(visible);
    EXPECT_EQ(owner, Main());
    EXPECT_EQ(rows, 2u);
    EXPECT_EQ(Session().NoLimitsNativePath(), found[1].Folder.NativePath);
    Click("lblNolimitsTools_0");
    EXPECT_EQ(Text("lblNLEnvInstall"), "Installation: " + found[1].Folder.WindowsPath);
    EXPECT_TRUE(Enabled("btnNLEnvChange"));
}

TEST_F(WindowTest, ADoubleClickedTrackArrivesAsOneQuotedPathAndOpens) {
    const std::wstring line =
        L"\"C:\\Program Files\\NoLimits\\NoLimitsRailkit.exe\" \"" + Widen(kTrack) + L"\" ";
    const std::vector<std::string> arguments =
        CommandLineArguments(ArgumentsOfCommandLine(line.c_str()).c_str());
    ASSERT_EQ(arguments.size(), 1u);
    EXPECT_EQ(arguments[0], "\"" + kTrack + "\"");
    Start(arguments);
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: Sample Coaster.nltrack");
    EXPECT_TRUE(MenuEnabled("mnuT"));
    EXPECT_FALSE(MenuEnabled("mnuE"));
    EXPECT_TRUE(MenuEnabled("mnuSaveAs"));
    EXPECT_TRUE(Enabled("lblTrackTools_10"));
    EXPECT_FALSE(Enabled("lblElementTools_1"));
    EXPECT_TRUE(Shown("ucFTab_0"));
}

TEST_F(WindowTest, AnUnreadableCommandLineFileIsReported) {
    services_.AnswerMessage(app::MessageAnswer::Ok);
    Start({folder_.File(L"missing.nltrack")});
    ASSERT_EQ(services_.Log.size(), 1u);
    EXPECT_EQ(services_.Log[0], "message: NoLimits Rail-Kit: Error: Error Loading Track File!");
    EXPECT_EQ(Title(), "NoLimits Rail-Kit");
}

// After a failed open no file is loaded: the title names neither the file before it nor the one
// that failed.
TEST_F(WindowTest, AFailedOpenLeavesATitleWithoutAFileName) {
    Start({kTrack});
    ASSERT_EQ(Title(), "NoLimits Rail-Kit: Sample Coaster.nltrack");
    const std::string broken = folder_.File(L"broken.nltrack");
    std::ofstream(std::filesystem::path(Widen(broken)), std::ios::binary) << "NLIMxx";
    services_.AnswerFile(broken);
    services_.AnswerMessage(app::MessageAnswer::Ok);
    Click("imgToolBar_0");
    EXPECT_EQ(services_.Log.back(), "message: NoLimits Rail-Kit: Error: Error Loading Track File!");
    EXPECT_EQ(Title(), "NoLimits Rail-Kit");
}

// File names with any character open from the Open dialog, and their name is the title.
class OpenNameTest : public WindowTest, public ::testing::WithParamInterface<const wchar_t*> {};

TEST_P(OpenNameTest, OpensAndTitlesTheFile) {
    Start();
    const std::filesystem::path file = folder_.Path() / GetParam();
    std::filesystem::copy_file(std::filesystem::path(Widen(kTrack)), file);
    services_.AnswerFile(Narrow(file.wstring()));
    Click("imgToolBar_0");
    EXPECT_EQ(services_.LastFileRequest.Title, "Open NoLimits File...");
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: " + Narrow(GetParam()));
    EXPECT_TRUE(MenuEnabled("mnuT"));
}

INSTANTIATE_TEST_SUITE_P(Names, OpenNameTest,
                         ::testing::Values(L"Loop.nltrack", L"RIDE.NLTRACK", L"Café – €.nltrack",
                                           L"Кольцо.nltrack", L"\u0081\u008d controls.nltrack"),
                         [](const auto& info) { return "Name" + std::to_string(info.index); });

struct PageCase {
    const char* Control;  // a tool label, or a menu entry
    int Page;
    const char* Title;
    bool Previews;
};

class PageSwitchTest : public WindowTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageSwitchTest, ShowsItsPageTitlePreviewsAndMarker) {
    const PageCase& c = GetParam();
    Start({kTrack});
    const std::string name = c.Control;
    if (name.rfind("mnu", 0) == 0) {
        Choose(name);
    } else {
        Click(name);
    }
    EXPECT_EQ(Session().CurrentPage(), c.Page);
    EXPECT_TRUE(Shown("ucFTab_" + std::to_string(c.Page)));
    for (int page = 0; page < app::kPageCount; ++page) {
        if (page != c.Page) {
            EXPECT_FALSE(Shown("ucFTab_" + std::to_string(page))) << page;
        }
    }
    EXPECT_EQ(Text("lblTitle"), c.Title);
    EXPECT_EQ(Shown("pbView_0"), c.Previews);
    EXPECT_EQ(Shown("pbView_1"), c.Previews);
    if (name.rfind("lbl", 0) == 0) {
        // The marker stands beside the label clicked.
        EXPECT_TRUE(Shown("lblIndicator"));
        EXPECT_EQ(PlaceInParent(Find("lblIndicator")).top, PlaceInParent(Find(name)).top);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PageSwitchTest,
    ::testing::Values(PageCase{"lblTrackTools_0", 1, "Track Tool: Overview", false},
                      PageCase{"lblTrackTools_2", 3, "Track Tool: Move", true},
                      PageCase{"lblTrackTools_5", 6, "Track Tool: Mirror", true},
                      PageCase{"lblTrackTools_6", 7, "Track Tool: Tunnel Test", false},
                      PageCase{"lblTrackTools_9", 14, "Track Tool: Node Smoother", false},
                      PageCase{"lblTrackTools_10", 15, "Track Tool: 3DS Renamer", false},
                      PageCase{"lblNolimitsTools_1", 13, "NoLimits Tool: File Association", false},
                      PageCase{"mnuTScale", 4, "Track Tool: Scale", true},
                      PageCase{"mnuNLEnvOrganizer", 12, "NoLimits Tool: Environment Organizer",
                               false},
                      PageCase{"mnuHAbout", 0, "About NoLimits Rail-Kit...", false}),
    [](const auto& info) { return std::string(info.param.Control); });

TEST_F(WindowTest, ADisabledToolLabelDoesNotSwitch) {
    Start();
    Click("lblTrackTools_2");
    EXPECT_EQ(Session().CurrentPage(), 0);
    EXPECT_TRUE(Shown("ucFTab_0"));
}

TEST_F(WindowTest, OverviewShowsTheReportOfTheCommandLine) {
    Start({kTrack});
    Click("lblTrackTools_0");
    std::string cli;
    ASSERT_EQ(RunProgram(L"\"" + CliPath() + L"\" overview \"" + Widen(kTrack) + L"\"", &cli), 0);
    const std::string shown = Text("txtOverview");
    EXPECT_NE(shown.find("\r\n"), std::string::npos) << "lines end in CR LF in the box";
    EXPECT_EQ(WithoutCarriageReturns(shown), WithoutCarriageReturns(cli));
}

// The report and the object list reach their hidden boxes only when their pages show (a large
// track's report costs its box a long layout), and then hold what the session shows; a change
// while hidden is given on the next showing.
TEST_F(WindowTest, LongReportsAndListsAreGivenWhenTheirPagesShow) {
    Start({kTrack});
    const std::size_t objects = Session().Doc().Track.Objects.size();
    ASSERT_GT(objects, 0u);
    HWND list = Find("cmbTDSRenamer");
    EXPECT_EQ(Text("txtOverview"), "");
    EXPECT_EQ(SendMessageW(list, CB_GETCOUNT, 0, 0), 0);

    Click("lblTrackTools_0");
    const std::string report = Text("txtOverview");
    EXPECT_NE(report.find("Track Length"), std::string::npos);
    Click("lblTrackTools_10");
    EXPECT_EQ(SendMessageW(list, CB_GETCOUNT, 0, 0), static_cast<LRESULT>(objects));
    {
        // The items go in with redraw off: the box draws itself again afterwards.
        RECT client{};
        GetClientRect(list, &client);
        WindowDc screen(list);
        MemoryDc memory(screen.Get());
        Bitmap canvas{CreateCompatibleBitmap(screen.Get(), client.right, client.bottom)};
        SelectObjectScope select(memory.Get(), canvas.Get());
        Brush magenta{CreateSolidBrush(RGB(255, 0, 255))};
        FillRect(memory.Get(), &client, magenta.Get());
        const preview::RasterSurface blank =
            CaptureDc(memory.Get(), 0, 0, client.right, client.bottom);
        SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.Get()), PRF_CLIENT);
        EXPECT_NE(CaptureDc(memory.Get(), 0, 0, client.right, client.bottom).Pixels(),
                  blank.Pixels());
    }
    EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0),
              Session().State(app::FindControl("cmbTDSRenamer")).Value);

    // Moved up on another page: the hidden report keeps the old text until it shows again.
    Click("lblTrackTools_2");
    Click("btnTMove_4");
    EXPECT_EQ(Text("txtOverview"), report);
    Click("lblTrackTools_0");
    const std::string now = Session().State(app::FindControl("txtOverview")).Text;
    EXPECT_NE(now, WithoutCarriageReturns(report));
    EXPECT_EQ(WithoutCarriageReturns(Text("txtOverview")), WithoutCarriageReturns(now));
}

// Rotate 90 degrees, mirror north and south, move east 5 m, move up without supports, toggle
// the tunnels: by scroll bar, check box and button messages, then Save As. The bytes equal
// those of railkit-cli apply with the same steps.
TEST_F(WindowTest, SaveAsAfterAChainOfToolsWritesWhatTheCommandLineWrites) {
    Start({kTrack});
    Click("lblTrackTools_4");
    Scroll("hsTRotate", 450);
    EXPECT_EQ(Text("lblTRotate"), "90 degrees.");
    Click("btnTRotate");
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: Sample Coaster.nltrack*");
    Choose("mnuTMirror");
    Click("btnTMirror_0");
    Click("lblTrackTools_2");
    Click("btnTMove_2");
    Click("chkTMove");
    EXPECT_EQ(SendMessageW(Find("chkTMove"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    Click("btnTMove_4");
    Click("lblTrackTools_6");
    Click("btnTTunnel_0");

    const std::string saved = folder_.File(L"Café – € saved.nltrack");
    services_.AnswerFile(saved);
    Choose("mnuSaveAs");
    ASSERT_TRUE(services_.ScriptDone());
    EXPECT_EQ(services_.LastFileRequest.Title, "Save NoLimits Track File...");
    EXPECT_EQ(services_.LastFileRequest.FileName, kTrack);
    EXPECT_TRUE(services_.LastFileRequest.Flags & app::kOfnOverwritePrompt);
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: Café – € saved.nltrack");

    const std::string expected = folder_.File(L"cli.nltrack");
    ASSERT_EQ(RunProgram(L"\"" + CliPath() + L"\" apply \"" + Widen(kTrack) + L"\" -o \"" +
                         Widen(expected) +
                         L"\" rotate:90 mirror:ns move:E move:U:5.00:no-supports tunnel:toggle"),
              0);
    const auto written = ReadBytes(saved);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written, ReadBytes(expected));
    EXPECT_NE(written, ReadBytes(kTrack));
}

TEST_F(WindowTest, ElementToolsSaveWhatTheCommandLineWrites) {
    Start({kElement});
    Click("lblElementTools_1");
    Scroll("hsERotate", 360 + 45);
    Click("btnERotate_2");
    Click("lblElementTools_0");
    Click("btnEReverse");
    const std::string saved = folder_.File(L"Элемент.nlelem");
    services_.AnswerFile(saved);
    Click("imgToolBar_1");  // the toolbar's Save As picture
    EXPECT_EQ(services_.LastFileRequest.Title, "Save NoLimits Element File...");
    const std::string expected = folder_.File(L"cli.nlelem");
    ASSERT_EQ(RunProgram(L"\"" + CliPath() + L"\" apply \"" + Widen(kElement) + L"\" -o \"" +
                         Widen(expected) + L"\" rotate:y:45 reverse"),
              0);
    EXPECT_EQ(ReadBytes(saved), ReadBytes(expected));
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: Элемент.nlelem");
}

struct CloseCase {
    const char* Name;
    app::MessageAnswer Answer;
    bool SaveDialogCancelled;
    bool Closes;
};

class CloseQuestionTest : public WindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseQuestionTest, UnsavedChangesAreAskedAbout) {
    const CloseCase& c = GetParam();
    Start({kTrack});
    Click("lblTrackTools_6");
    Click("btnTTunnel_0");
    ASSERT_TRUE(Session().Doc().DocumentChanged);
    services_.AnswerMessage(c.Answer);
    if (c.Answer == app::MessageAnswer::Yes) services_.AnswerFile("", !c.SaveDialogCancelled);
    HWND window = Main();
    SendMessageW(window, WM_CLOSE, 0, 0);
    Settle();
    EXPECT_EQ(services_.Log.front(),
              "message: Unsaved Changes: There are unsaved changes to the file.\r\nSave changes?");
    EXPECT_EQ(IsWindow(window) != FALSE, !c.Closes);
}

INSTANTIATE_TEST_SUITE_P(Answers, CloseQuestionTest,
                         ::testing::Values(CloseCase{"Cancel", app::MessageAnswer::Cancel, false,
                                                     false},
                                           CloseCase{"No", app::MessageAnswer::No, false, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(WindowTest, NoChangesCloseWithoutAQuestion) {
    Start({kTrack});
    HWND window = Main();
    SendMessageW(window, WM_CLOSE, 0, 0);
    Settle();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(services_.Log.empty());
}

TEST_F(WindowTest, ThePreviewsShowTheCoreRaster) {
    Start({kTrack});
    Click("lblTrackTools_3");
    for (int index = 0; index < 2; ++index) {
        HWND box = Find("pbView_" + std::to_string(index));
        RECT client{};
        GetClientRect(box, &client);
        ASSERT_EQ(client.right, preview::kPreviewSize);
        ASSERT_EQ(client.bottom, preview::kPreviewSize);
        WindowDc screen(box);
        MemoryDc memory(screen.Get());
        Bitmap canvas{CreateCompatibleBitmap(screen.Get(), client.right, client.bottom)};
        preview::RasterSurface shown;
        {
            SelectObjectScope select(memory.Get(), canvas.Get());
            SendMessageW(box, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.Get()), PRF_CLIENT);
            shown = CaptureDc(memory.Get(), 0, 0, client.right, client.bottom);
        }
        EXPECT_EQ(shown.Pixels(), Session().Preview(index).Pixels()) << index;
        // The track is drawn, not only the grid.
        EXPECT_NE(Session().Preview(index).Pixels(), preview::RasterSurface().Pixels());
    }
}

TEST_F(WindowTest, ARenamedObjectWithoutAWindows1252FormIsRefused) {
    Start({kTrack});
    Click("lblTrackTools_10");
    const std::string before = Text("lblTDSRenamer");
    Type("txtTDSRenamer", "Дерево.3ds");
    services_.AnswerMessage(app::MessageAnswer::Ok);
    Click("btnTDSRenamer");
    ASSERT_EQ(services_.Log.size(), 1u);
    EXPECT_EQ(services_.Log[0],
              "message: NoLimits Rail-Kit: Error: " + app::NoAnsiFormMessage("Дерево.3ds"));
    services_.AnswerMessage(app::MessageAnswer::Ok);
    PressEnterIn("txtTDSRenamer");
    EXPECT_EQ(services_.Log.size(), 2u);
    EXPECT_EQ(Text("lblTDSRenamer"), before);
    EXPECT_FALSE(Session().Doc().DocumentChanged);

    // A name with Windows-1252 characters is stored as their bytes.
    Type("txtTDSRenamer", "Bäume.3ds");
    Click("btnTDSRenamer");
    EXPECT_EQ(services_.Log.size(), 2u);
    EXPECT_EQ(Text("lblTDSRenamer"), "Bäume.3ds");
    EXPECT_EQ(Session().Doc().Track.Objects[0].FileName, "B\xE4ume.3ds");
}

// The installation folder's name: plain, and with a character outside ASCII.
class OrganizerTest : public WindowTest, public ::testing::WithParamInterface<const wchar_t*> {};

TEST_P(OrganizerTest, ProcessesEventsAfterEachEnvironment) {
    const std::filesystem::path install = folder_.Path() / GetParam();
    std::filesystem::create_directories(install / L"Environments");
    std::ofstream(install / L"NoLimitsSimulator.exe").put('\0');
    for (const wchar_t* name : {L"Forest", L"Desert", L"Snow"}) {
        std::ofstream(install / L"Environments" / (std::wstring(name) + L".env"), std::ios::binary)
            << "sky.texture.path = Environments/" << Narrow(name) << ".bmp\r\n";
        std::ofstream(install / L"Environments" / (std::wstring(name) + L".bmp")).put('\0');
    }
    Start({}, 96, Narrow(install.wstring()) + "\\");
    Click("lblNolimitsTools_0");
    EXPECT_EQ(Text("lblNLEnvOrganize_0"), "3");
    EXPECT_EQ(Text("lblNLEnvOrganize_1"), "3");
    ASSERT_TRUE(Enabled("btnNLEnvOrganize"));
    services_.AnswerMessage(app::MessageAnswer::Yes);  // the organizer's plan: proceed
    services_.AnswerMessage(app::MessageAnswer::Ok);   // the organizer's closing note, if any
    Click("btnNLEnvOrganize");
    EXPECT_GE(services_.PendingEventCalls, 3);
    EXPECT_EQ(Text("lblNLEnvOrganize_1"), "0");
    EXPECT_FALSE(Enabled("btnNLEnvOrganize"));
    EXPECT_TRUE(std::filesystem::exists(install / L"Environments" / L"Forest" / L"Forest.bmp"));
}

INSTANTIATE_TEST_SUITE_P(Folders, OrganizerTest, ::testing::Values(L"NoLimits", L"NoLimits Ü"),
                         [](const auto& info) { return info.index == 0 ? "Ascii" : "NonAscii"; });

std::wstring ClassesValue(const wchar_t* key) {
    wchar_t data[1024] = {};
    DWORD size = sizeof data;
    if (RegGetValueW(HKEY_CLASSES_ROOT, key, nullptr, RRF_RT_REG_SZ, nullptr, data, &size) !=
        ERROR_SUCCESS) {
        return {};
    }
    return data;
}

TEST_F(WindowTest, TheAssociationPageWritesTheSystemsRegistry) {
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L"NoLimits.Trackfile");
    UseSystemRegistry();
    Start();
    Click("lblNolimitsTools_1");
    ASSERT_TRUE(Enabled("btnNLAssoc"));
    Click("optNLAssocDblClk_1");  // double-click edits
    Click("btnNLAssoc");
    EXPECT_TRUE(services_.Log.empty()) << services_.Log.front();
    EXPECT_EQ(ClassesValue(L".nltrack"), L"NoLimits.Trackfile");
    EXPECT_EQ(ClassesValue(L"NoLimits.Trackfile\\Shell"), L"Edit");
    const std::wstring railkit = ClassesValue(L"NoLimits.Trackfile\\Shell\\Tool\\Command");
    // The "Railkit" verb starts the running program itself (here the test program).
    std::string expected = install::OwnExecutablePath();
    expected.insert(expected.begin(), '"');
    expected.append("\" \"%1\"");
    EXPECT_EQ(Narrow(railkit), expected);
    const std::wstring edit = ClassesValue(L"NoLimits.Trackfile\\Shell\\Edit\\Command");
    EXPECT_NE(edit.find(L"NoLimitsEditor.exe\" \"%1\""), std::wstring::npos) << Narrow(edit);
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L"NoLimits.Trackfile");
}

TEST_F(WindowTest, NumberSeparatorsComeFromTheRegionalSettings) {
    wchar_t thousand[8] = {};
    wchar_t decimal[8] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, thousand, 8);
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, decimal, 8);
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, L"."));
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L","));
    const common::NumberSeparators separators = UserNumberSeparators();
    EXPECT_EQ(separators.Grouping, ".");
    EXPECT_EQ(separators.Decimal, ",");
    Start({kTrack});
    Click("lblTrackTools_2");
    const std::string moveLabel = Text("lblTMove");
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, thousand);
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, decimal);
    EXPECT_EQ(moveLabel, "5,00 meters.");
}

}  // namespace
}  // namespace railkit::win32::testing
