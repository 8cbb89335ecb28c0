// The environment organizer page (counts, button rule, a run with its progress) and the file
// association page (option rules, Browse, the registry written).
#include "install/file_association.h"
#include "install/registry/registry.h"
#include "tests/app/scripted_services.h"

namespace railkit::app::testing {
namespace {

class OrganizerPageTest : public SessionTest {
  protected:
    // The tests append file names straight to this path, so it has to end with a separator.
    std::string Environments() { return Folder("NoLimits/Environments"); }
};

// Label 0 counts the environments and label 1 those still to be organized. The button follows the
// second count, so it is disabled at zero.
TEST_F(OrganizerPageTest, EmptyFolderShowsZeroAndDisablesTheButton) {
    Environments();
    Start();
    Press("lblNolimitsTools_0");
    EXPECT_EQ(Text("lblNLEnvOrganize_0"), "0");
    EXPECT_EQ(Text("lblNLEnvOrganize_1"), "0");
    EXPECT_FALSE(Enabled("btnNLEnvOrganize"));
}

// Both files count as environments, but only Alpine names a texture that lies loose in the
// Environments folder, so the labels read 2 and 1. After the run they read 2 and 0, which also
// shows that the page scanned the folder again.
TEST_F(OrganizerPageTest, CountsThenOrganizesAndRescans) {
    const std::string env = Environments();
    Touch(env + "Alpine.env", "sky.texture.path = Environments/alpine_sky.bmp\r\n");
    Touch(env + "Plain.env", "name = plain\r\n");
    Touch(env + "alpine_sky.bmp", "BMPDATA");
    Start();
    Press("lblNolimitsTools_0");
    EXPECT_EQ(Text("lblNLEnvOrganize_0"), "2");
    EXPECT_EQ(Text("lblNLEnvOrganize_1"), "1");
    EXPECT_EQ(Value("pbNLEnvOrganize"), -1);  // cleared
    ASSERT_TRUE(Enabled("btnNLEnvOrganize"));

    // The plan is confirmed inside the button press, so the answer has to be queued before it.
    services.QueueAnswer(MessageAnswer::Yes);  // to the plan
    Press("btnNLEnvOrganize");
    EXPECT_EQ(session->CurrentPage(), 12);
    EXPECT_EQ(Text("lblNLEnvOrganize_0"), "2");
    EXPECT_EQ(Text("lblNLEnvOrganize_1"), "0");
    EXPECT_FALSE(Enabled("btnNLEnvOrganize"));
    // The texture ends up in the folder named after its environment and also under the unused
    // files.
    EXPECT_TRUE(Exists(env + "Alpine/alpine_sky.bmp"));
    EXPECT_TRUE(Exists(env + "__Unused Files__/alpine_sky.bmp"));
    // The bar ends green over its whole width.
    EXPECT_EQ(Value("pbNLEnvOrganize"), 100);
    EXPECT_EQ(State("pbNLEnvOrganize").Colour, 0x00FF00u);
    // Events have to be processed during the run, or the window could not repaint its progress.
    EXPECT_GE(services.pendingEvents, 2);
    EXPECT_FALSE(Doc().DocumentChanged);  // the document is not touched
}

// Processing events in the middle of a run lets clicks and close requests back in. The callback
// plays such a user, and the run must come through it undisturbed.
TEST_F(OrganizerPageTest, ButtonIsDisabledWhileARunProcessesEvents) {
    const std::string env = Environments();
    Touch(env + "Alpine.env", "sky.texture.path = Environments/alpine_sky.bmp\r\n");
    Touch(env + "Coast.env", "sea.texture.path = Environments/coast_sea.bmp\r\n");
    Touch(env + "alpine_sky.bmp", "BMP");
    Start();
    Press("lblNolimitsTools_0");
    ASSERT_TRUE(Enabled("btnNLEnvOrganize"));
    // Runs inside the first processing of pending events during the run.
    bool seen = false, enabledDuringRun = true, busyDuringRun = false, closes = true;
    Changes toldBefore{};
    // The flags that the callback fills start at the values that fail, such as closes = true, so
    // the test cannot pass if the callback never runs.
    services.onPendingEvents = [&] {
        seen = true;
        // Taken first, before ShowTab and Press below can add changes of their own.
        toldBefore = view.Take();  // what changed was told before the events were processed
        enabledDuringRun = Enabled("btnNLEnvOrganize");
        busyDuringRun = session->Busy();
        session->ShowTab(12);              // showing the page again must not rescan under the run
        Press("btnNLEnvOrganize");         // ignored: the button is disabled
        closes = session->RequestClose();  // the window stays until the run has ended
    };
    services.QueueAnswer(MessageAnswer::Yes);  // to the plan
    Press("btnNLEnvOrganize");
    EXPECT_TRUE(seen);
    // Pages is a bit mask with one bit per page number, so page 12 is bit 12.
    EXPECT_TRUE(toldBefore.Pages & (1u << 12));
    EXPECT_FALSE(enabledDuringRun);
    EXPECT_TRUE(busyDuringRun);
    EXPECT_FALSE(closes);
    EXPECT_FALSE(session->Busy());
    EXPECT_TRUE(Exists(env + "Alpine/alpine_sky.bmp"));
    // Coast's texture does not exist, so it stays unorganized and the button is offered again.
    EXPECT_EQ(Text("lblNLEnvOrganize_1"), "1");
    EXPECT_TRUE(Enabled("btnNLEnvOrganize"));
    // The same request that was refused during the run is granted once the session is no longer
    // busy.
    EXPECT_TRUE(session->RequestClose());
}

using AssociationPageTest = SessionTest;

// The verb chosen for double-click has its right-click box ticked and locked, because the
// double-click needs that verb to be written. Choosing another one frees the old box and locks the
// new one. In the icon group only choice 7, the user's own file, opens the path box and Browse.
TEST_F(AssociationPageTest, StartStateAndOptionRules) {
    Start();
    Press("lblNolimitsTools_1");
    EXPECT_EQ(Value("optNLAssocDblClk_0"), 1);
    EXPECT_FALSE(Enabled("chkNLAssocRtClk_0"));
    EXPECT_EQ(Value("chkNLAssocRtClk_0"), 1);
    EXPECT_FALSE(Enabled("txtNLAssoc"));
    EXPECT_FALSE(Enabled("btnNLAssocBrowse"));
    EXPECT_EQ(Value("imgNLAssoc"), 0);  // the simulator's icon
    EXPECT_TRUE(Enabled("btnNLAssoc"));

    Change("optNLAssocDblClk_1", 1);  // Edit on double-click
    EXPECT_EQ(Value("optNLAssocDblClk_0"), 0);
    EXPECT_TRUE(Enabled("chkNLAssocRtClk_0"));
    EXPECT_FALSE(Enabled("chkNLAssocRtClk_1"));
    EXPECT_TRUE(Enabled("chkNLAssocRtClk_3"));

    Change("optNLAssocIcon_7", 1);
    // No built-in icon applies and no file has been chosen yet, so the preview has neither an
    // index nor a path.
    EXPECT_EQ(Value("imgNLAssoc"), -1);
    EXPECT_EQ(Text("imgNLAssoc"), "");
    EXPECT_EQ(Value("optNLAssocIcon_0"), 0);
    EXPECT_TRUE(Enabled("txtNLAssoc"));
    EXPECT_TRUE(Enabled("btnNLAssocBrowse"));
    Change("optNLAssocIcon_3", 1);
    EXPECT_EQ(Value("imgNLAssoc"), 3);
    EXPECT_FALSE(Enabled("txtNLAssoc"));
}

// Follows the settings from the controls into the registry: double-click choice 2 becomes the
// default verb "Tera", the unticked Edit box leaves no Edit key, and the browsed icon becomes
// DefaultIcon.
TEST_F(AssociationPageTest, ButtonWritesTheRegistryWithTheChosenSettings) {
    Start();
    Press("lblNolimitsTools_1");
    Change("optNLAssocDblClk_2", 1);  // Terraform on double-click
    Toggle("chkNLAssocRtClk_1");      // no Edit verb
    Change("optNLAssocIcon_7", 1);
    const std::string icon = Path("mine.ico");
    Touch(icon);
    // The file dialog opens inside the Browse press, so its result is queued first.
    services.QueueFile(icon);
    Press("btnNLAssocBrowse");
    ASSERT_EQ(services.fileRequests.size(), 1u);
    EXPECT_EQ(services.fileRequests[0].Title, "Select Icon...");
    EXPECT_EQ(services.fileRequests[0].Filters,
              (std::vector<FilterEntry>{{"Icon Files (*.ico)", "*.ico"}}));
    EXPECT_EQ(services.fileRequests[0].DefaultExt, "ico");
    EXPECT_EQ(Text("txtNLAssoc"), icon);
    EXPECT_EQ(Text("imgNLAssoc"), icon);  // the preview shows the file chosen

    Press("btnNLAssoc");
    // The empty value name asks for the key's default value, which on Shell names the verb that a
    // double-click runs.
    const auto* shell = registry.Find(install::kHkeyClassesRoot, "NoLimits.Trackfile\\Shell", "");
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->Data.substr(0, 4), "Tera");
    EXPECT_FALSE(registry.HasKey(install::kHkeyClassesRoot, "NoLimits.Trackfile\\Shell\\Edit"));
    EXPECT_TRUE(
        registry.HasKey(install::kHkeyClassesRoot, "NoLimits.Trackfile\\Shell\\Tera\\Command"));
    const auto* defaultIcon =
        registry.Find(install::kHkeyClassesRoot, "NoLimits.Trackfile\\DefaultIcon", "");
    ASSERT_NE(defaultIcon, nullptr);
    // The two extra characters are the ",0" after the path, which selects the first icon in the
    // file.
    EXPECT_EQ(defaultIcon->Data.substr(0, icon.size() + 2), icon + ",0");
    // The double-click's own box is checked again by the button.
    EXPECT_EQ(Value("chkNLAssocRtClk_2"), 1);
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(session->Feedback(), "File association written for all users.");
}

TEST_F(AssociationPageTest, RailkitVerbStartsTheProgramTheViewNames) {
    // The session is built by hand in place of Start, because the program path has to be in the
    // environment that the session is constructed with.
    Environment environment;
    environment.Registry = &registry;
    environment.Paths = &paths;
    environment.OwnFolder = install;
    environment.RailkitProgram = "D:\\Tools\\NoLimitsRailkit.exe";
    session = std::make_unique<Session>(services, environment);
    session->StartUp({});
    Press("lblNolimitsTools_1");
    Press("btnNLAssoc");
    const auto* command =
        registry.Find(install::kHkeyClassesRoot, "NoLimits.Trackfile\\Shell\\Tool\\Command", "");
    ASSERT_NE(command, nullptr);
    // rfind with position 0 tests for a prefix, so arguments may follow. The quotes keep a program
    // path with spaces in one piece.
    EXPECT_EQ(command->Data.rfind("\"D:\\Tools\\NoLimitsRailkit.exe\"", 0), 0u) << command->Data;
}

// The fourth double-click choice: a double-clicked track opens in Rail-Kit, whose box cannot be
// unticked then; the page says what it wrote and where, and the shell is told.
TEST_F(AssociationPageTest, RailkitOnDoubleClickAndThePageSaysWhatItWrote) {
    Start();
    Press("lblNolimitsTools_1");
    EXPECT_EQ(Text("optNLAssocDblClk_3"), "Rail-Kit");
    EXPECT_EQ(Text("lblNLAssocDone"), "");
    // Unticking comes before the double-click choice, since the box is locked afterwards. The
    // button then has to tick it again, which the value 1 and the right-click list below confirm.
    Toggle("chkNLAssocRtClk_3");  // unticked while it was offered
    Change("optNLAssocDblClk_3", 1);
    EXPECT_EQ(Value("optNLAssocDblClk_0"), 0);
    EXPECT_FALSE(Enabled("chkNLAssocRtClk_3"));
    EXPECT_TRUE(Enabled("chkNLAssocRtClk_0"));
    Press("btnNLAssoc");
    const auto* shell = registry.Find(install::kHkeyClassesRoot, "NoLimits.Trackfile\\Shell", "");
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->Data.substr(0, 4), "Tool");
    EXPECT_TRUE(
        registry.HasKey(install::kHkeyClassesRoot, "NoLimits.Trackfile\\Shell\\Tool\\Command"));
    EXPECT_EQ(Value("chkNLAssocRtClk_3"), 1);
    // One press gives one notification to the shell, however many keys it writes.
    EXPECT_EQ(registry.Notified(), 1);
    EXPECT_EQ(Text("lblNLAssocDone"),
              "Written for all users, under HKEY_CLASSES_ROOT.\r\nDouble-click: Rail-Kit. "
              "Right-click: Ride, Edit, Terraform, Rail-Kit. Icon: From Simulator.");

    // Without rights to all users' types the line says "for you".
    registry.DenyRoot(install::kHkeyClassesRoot);
    // The second press meets a root that now refuses writes, so the types go to the current user
    // and the line must be replaced, not kept from the first press.
    Press("btnNLAssoc");
    EXPECT_EQ(Text("lblNLAssocDone")
                  .rfind("Written for you, under HKEY_CURRENT_USER\\Software\\Classes.\r\n", 0),
              0u)
        << Text("lblNLAssocDone");
}

// The path is typed and no such file is created here, so the page takes it as it stands and still
// appends the icon index.
TEST_F(AssociationPageTest, TypedIconPathIsTaken) {
    Start();
    Press("lblNolimitsTools_1");
    Change("optNLAssocIcon_7", 1);
    Type("txtNLAssoc", "C:\\Icons\\own.ico");
    Press("btnNLAssoc");
    const auto* defaultIcon =
        registry.Find(install::kHkeyClassesRoot, "NoLimits.Trackfile\\DefaultIcon", "");
    ASSERT_NE(defaultIcon, nullptr);
    EXPECT_EQ(defaultIcon->Data.rfind("C:\\Icons\\own.ico,0", 0), 0u) << defaultIcon->Data;
}

// Here the whole registry refuses writes, so falling back to the user's own types cannot help
// either. That makes it an error with a warning icon, unlike the refusal of a single root in the
// next test.
TEST_F(AssociationPageTest, RefusedRegistryWritesAreReported) {
    registry.SetReadOnly(true);
    Start();
    Press("lblNolimitsTools_1");
    Press("btnNLAssoc");
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].Title, "NoLimits Rail-Kit: Error");
    EXPECT_EQ(services.messages[0].Icon, MessageIcon::Exclamation);
    EXPECT_NE(services.messages[0].Text.find("could not be written"), std::string::npos);
    EXPECT_EQ(session->Feedback(), "File association not written completely.");
}

// Only the root for all users is denied. The types then go under the user's own Software\Classes,
// which needs no administrator rights, and the message is a note with an information icon because
// the association was written.
TEST_F(AssociationPageTest, WithoutRightsToAllUsersTheTypesGoToTheUserAndThePageSaysSo) {
    registry.DenyRoot(install::kHkeyClassesRoot);
    Start();
    Press("lblNolimitsTools_1");
    Press("btnNLAssoc");
    EXPECT_FALSE(registry.HasKey(install::kHkeyClassesRoot, "NoLimits.Trackfile\\Shell"));
    EXPECT_TRUE(registry.HasKey(install::kHkeyCurrentUser,
                                "Software\\Classes\\NoLimits.Trackfile\\Shell\\Tool\\Command"));
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].Icon, MessageIcon::Information);
    EXPECT_EQ(services.messages[0].Text, install::kPerUserAssociationNote);
    EXPECT_EQ(session->Feedback(), "File association written for you.");
}

}  // namespace
}  // namespace railkit::app::testing
