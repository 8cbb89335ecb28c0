// Which installation the session works with: the remembered folder before the search, a list
// when several are found, the prefix whose registry the association writes, and the pages'
// installation line with its Change... button.
#include "app/installation_choice.h"

#include <map>

#include "app/recent_files.h"
#include "install/native_path.h"
#include "tests/app/scripted_services.h"

namespace railkit::app::testing {
namespace {

class InstallationChoiceTest : public SessionTest {
  protected:
    // An installation in its own folder (holding the simulator) of a fake prefix.
    install::Installation Found(const std::string& name, const std::string& launcher) {
        const std::string folder = Folder(name + "/drive_c/NoLimits");
        Touch(folder + "NoLimitsSimulator.exe");
        install::Installation one;
        one.Prefix = Folder(name);
        one.Launcher = launcher;
        one.Folder = {"C:\\" + name + "\\", folder, install::InstallSource::SimulatorFile};
        return one;
    }
    void StartElsewhere() {
        Environment environment;
        environment.Registry = &registry;
        environment.Paths = &paths;
        environment.OwnFolder = Folder("Elsewhere");
        environment.Settings = &settings;
        environment.SearchInstallations = [this] {
            ++searches;
            return found;
        };
        environment.OpenPrefix = [this](const std::string& prefix) {
            PrefixAccess access;
            auto registry = std::make_unique<install::MemoryRegistry>();
            prefixRegistries[prefix] = registry.get();
            access.Registry = std::move(registry);
            access.Paths = std::make_unique<install::IdentityPathMapper>();
            return access;
        };
        session = std::make_unique<Session>(services, environment);
        session->AttachView(&view, OwnerHandle{&view});
        session->StartUp({});
    }

    std::vector<install::Installation> found;
    int searches = 0;
    MemorySettingsStore settings;
    std::map<std::string, install::MemoryRegistry*> prefixRegistries;
};

TEST_F(InstallationChoiceTest, SeveralFoundTheWindowAsksWhichAndWorksInItsPrefix) {
    found = {Found("bottle", "Bottles"), Found("steam", "Steam")};
    services.QueueChoice(1);
    StartElsewhere();
    ASSERT_EQ(services.choiceRequests.size(), 1u);
    const ChoiceRequest& list = services.choiceRequests[0];
    EXPECT_EQ(list.Title, kChooseInstallTitle);
    EXPECT_EQ(list.Text, kChooseInstallText);
    EXPECT_EQ(list.Owner.Native, &view);  // over the window
    EXPECT_EQ(list.Columns, (std::vector<std::string>{"Folder", "Wine prefix"}));
    EXPECT_EQ(list.Rows, (std::vector<std::vector<std::string>>{
                             {"C:\\bottle\\", found[0].Prefix + " (Bottles)"},
                             {"C:\\steam\\", found[1].Prefix + " (Steam)"}}));
    EXPECT_EQ(list.Selected, 0);
    EXPECT_TRUE(services.messages.empty());  // no "Unknown NoLimits Path" question

    EXPECT_EQ(session->Installation().Prefix, found[1].Prefix);
    EXPECT_EQ(session->NoLimitsNativePath(), found[1].Folder.NativePath);
    EXPECT_EQ(Doc().NoLimitsPath, "C:\\steam\\");
    EXPECT_EQ(settings.Read(kInstallFolderKey), found[1].Folder.NativePath);
    EXPECT_EQ(settings.Read(kInstallPrefixKey), found[1].Prefix);

    // The pages name it, and the association is written into that prefix's registry.
    Press("lblNolimitsTools_0");
    EXPECT_EQ(Text("lblNLEnvInstall"),
              "Installation: C:\\steam\\ (Wine prefix " + found[1].Prefix + ")");
    Press("lblNolimitsTools_1");
    EXPECT_EQ(Text("lblNLAssocInstall"), Text("lblNLEnvInstall"));
    Press("btnNLAssoc");
    ASSERT_EQ(prefixRegistries.count(found[1].Prefix), 1u);
    EXPECT_TRUE(prefixRegistries[found[1].Prefix]->HasKey(install::kHkeyClassesRoot, ".nltrack"));
    EXPECT_FALSE(registry.HasKey(install::kHkeyClassesRoot, ".nltrack"));
}

TEST_F(InstallationChoiceTest, OneFoundIsTakenWithoutAQuestionAndNotRemembered) {
    found = {Found("wine", "Wine")};
    StartElsewhere();
    EXPECT_TRUE(services.choiceRequests.empty());
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(session->NoLimitsNativePath(), found[0].Folder.NativePath);
    EXPECT_TRUE(Enabled("lblNolimitsTools_0"));
    EXPECT_FALSE(settings.Read(kInstallFolderKey).has_value());
}

TEST_F(InstallationChoiceTest, TheRememberedFolderComesBeforeTheSearch) {
    found = {Found("bottle", "Bottles"), Found("steam", "Steam")};
    settings.Write(kInstallFolderKey, found[1].Folder.NativePath);
    settings.Write(kInstallPrefixKey, found[1].Prefix);
    StartElsewhere();
    EXPECT_EQ(searches, 0);
    EXPECT_TRUE(services.choiceRequests.empty());
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(session->Installation().Prefix, found[1].Prefix);
    EXPECT_EQ(session->NoLimitsNativePath(), found[1].Folder.NativePath);
    // Its Windows form comes from the prefix's drive links (here: the native path as it is).
    EXPECT_EQ(Doc().NoLimitsPath, install::WithBackslash(found[1].Folder.NativePath));
    EXPECT_EQ(prefixRegistries.count(found[1].Prefix), 1u);
}

TEST_F(InstallationChoiceTest, ARememberedFolderThatIsGoneIsDroppedWithAMessage) {
    found = {Found("wine", "Wine"), Found("steam", "Steam")};
    const std::string gone = Folder("gone/NoLimits");  // no simulator in it
    settings.Write(kInstallFolderKey, gone);
    settings.Write(kInstallPrefixKey, Folder("gone"));
    services.QueueChoice(0);
    StartElsewhere();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].Title, kInstallGoneTitle);
    EXPECT_EQ(services.messages[0].Text, InstallGoneText(gone));
    EXPECT_EQ(services.messages[0].Owner.Native, &view);
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(session->NoLimitsNativePath(), found[0].Folder.NativePath);
    EXPECT_EQ(settings.Read(kInstallFolderKey), found[0].Folder.NativePath);  // the one chosen
}

TEST_F(InstallationChoiceTest, ACancelledListLeavesTheInstallationToolsDisabled) {
    found = {Found("wine", "Wine"), Found("steam", "Steam")};
    services.QueueChoice(-1);
    StartElsewhere();
    EXPECT_EQ(session->NoLimitsNativePath(), "");
    EXPECT_FALSE(Enabled("lblNolimitsTools_0"));
    EXPECT_FALSE(Enabled("lblNolimitsTools_1"));
    EXPECT_FALSE(settings.Read(kInstallFolderKey).has_value());
}

TEST_F(InstallationChoiceTest, NothingFoundAsksAndRemembersTheFolderLocated) {
    services.QueueAnswer(MessageAnswer::Yes);
    services.QueueFile(install + "NoLimitsSimulator.exe");
    StartElsewhere();
    EXPECT_EQ(services.locates, 1);
    EXPECT_EQ(session->NoLimitsNativePath(), install);
    EXPECT_EQ(settings.Read(kInstallFolderKey), install);
    // The next start takes it without a question or a search.
    services.messages.clear();
    searches = 0;
    StartElsewhere();
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(searches, 0);
    EXPECT_EQ(session->NoLimitsNativePath(), install);
}

TEST_F(InstallationChoiceTest, ChangeListsTheOneInUseFirstAndCanLocateAnother) {
    found = {Found("wine", "Wine"), Found("steam", "Steam")};
    settings.Write(kInstallFolderKey, found[1].Folder.NativePath);
    settings.Write(kInstallPrefixKey, found[1].Prefix);
    StartElsewhere();
    Press("lblNolimitsTools_0");
    ASSERT_TRUE(Enabled("btnNLEnvChange"));
    EXPECT_EQ(Text("btnNLEnvChange"), "Change...");

    // The list: the one in use first, then the others, then a row to locate another.
    services.QueueChoice(1);
    Press("btnNLEnvChange");
    ASSERT_EQ(services.choiceRequests.size(), 1u);
    const ChoiceRequest& list = services.choiceRequests[0];
    ASSERT_EQ(list.Rows.size(), 3u);
    EXPECT_EQ(list.Rows[0][1], found[1].Prefix + " (Steam)");
    EXPECT_EQ(list.Rows[1][1], found[0].Prefix + " (Wine)");
    EXPECT_EQ(list.Rows[2][0], kLocateRow);
    EXPECT_EQ(session->NoLimitsNativePath(), found[0].Folder.NativePath);
    EXPECT_EQ(Text("lblNLEnvInstall"),
              "Installation: C:\\wine\\ (Wine prefix " + found[0].Prefix + ")");
    EXPECT_EQ(settings.Read(kInstallFolderKey), found[0].Folder.NativePath);

    // The last row asks for the simulator with the Open dialog only.
    services.QueueChoice(2);  // the row after the two installations
    services.QueueFile(install + "NoLimitsSimulator.exe");
    Press("btnNLEnvChange");
    EXPECT_EQ(services.locates, 1);
    EXPECT_EQ(session->NoLimitsNativePath(), install);
    EXPECT_EQ(session->Installation().Prefix, "");
    EXPECT_EQ(Text("lblNLEnvInstall"), "Installation: " + Doc().NoLimitsPath);
    // The test's drive map keeps native paths.
    EXPECT_EQ(Doc().NoLimitsPath, install::WithBackslash(install));
    EXPECT_EQ(settings.Read(kInstallFolderKey), install);
    EXPECT_FALSE(settings.Read(kInstallPrefixKey).has_value());
    EXPECT_TRUE(services.Drained());

    // Cancelled: nothing changes.
    services.QueueChoice(-1);
    Press("btnNLEnvChange");
    EXPECT_EQ(session->NoLimitsNativePath(), install);
}

}  // namespace
}  // namespace railkit::app::testing
