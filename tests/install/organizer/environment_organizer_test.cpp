// The environment organizer on installation folders made in a temporary folder.
#include "install/organizer/environment_organizer.h"

#include <gtest/gtest.h>

#include <map>

#include "install/native_path.h"
#include "tests/install/install_fixture.h"

namespace railkit::install {
namespace {

namespace fs = std::filesystem;

class Organizer : public ::testing::Test {
  protected:
    std::string Root() const { return WithNativeSeparator(Utf8Of(dir_.Path())); }
    void Put(const std::string& relative, const std::string& text) {
        testing::WriteText(dir_.Path() / relative, text);
    }
    std::string Get(const std::string& relative) const {
        return testing::ReadText(dir_.Path() / relative);
    }
    bool Has(const std::string& relative) const { return fs::exists(dir_.Path() / relative); }
    // Every file below the installation with its content, and every folder.
    std::map<std::string, std::string> Tree() const {
        std::map<std::string, std::string> tree;
        for (const auto& entry : fs::recursive_directory_iterator(dir_.Path())) {
            const std::string name = fs::relative(entry.path(), dir_.Path()).generic_string();
            tree[name] = entry.is_directory() ? "<folder>" : testing::ReadText(entry.path());
        }
        return tree;
    }
    OrganizeReport Organize() {
        DiskFiles files;
        return OrganizeEnvironments(state_, Root(), files, nullptr);
    }
    std::int32_t Scan() { return ScanEnvironments(state_, Root()); }

    testing::TempDir dir_;
    EnvironmentState state_;
};

TEST_F(Organizer, EmptyEnvironmentsFolderHasNothingToDo) {
    fs::create_directories(dir_.Path() / "Environments");
    const OrganizerPage page = PrepareOrganizerPage(state_, Root());
    EXPECT_EQ(page.Total, 0);
    EXPECT_EQ(page.Unorganized, 0);
    EXPECT_FALSE(page.ButtonEnabled);
}

TEST_F(Organizer, AlpineGetsItsOwnFolderAndTheLooseTextureIsMovedAside) {
    const std::string sky = std::string("BM\0\x01\xFF sky", 9);
    Put("Environments/Alpine.env",
        "[Sky]\r\nsky.texture.path = Environments/alpine_sky.bmp\r\nnote = a/b\r\n");
    Put("Environments/alpine_sky.bmp", sky);
    const OrganizerPage before = PrepareOrganizerPage(state_, Root());
    EXPECT_EQ(before.Total, 1);
    EXPECT_EQ(before.Unorganized, 1);
    EXPECT_TRUE(before.ButtonEnabled);

    const OrganizeReport report = Organize();
    EXPECT_TRUE(report.Started);
    EXPECT_TRUE(report.Failures.empty()) << report.Failures[0];
    EXPECT_EQ(Get("Environments/Alpine/alpine_sky.bmp"), sky);
    EXPECT_EQ(
        Get("Environments/Alpine.env"),
        "[Sky]\r\nsky.texture.path = Environments\\Alpine\\alpine_sky.bmp\r\nnote = a\\b\r\n");
    EXPECT_EQ(Get("Environments/__Unused Files__/alpine_sky.bmp"), sky);
    EXPECT_FALSE(Has("Environments/alpine_sky.bmp"));

    const OrganizerPage after = PrepareOrganizerPage(state_, Root());
    EXPECT_EQ(after.Total, 1);
    EXPECT_EQ(after.Unorganized, 0);
    EXPECT_FALSE(after.ButtonEnabled);
}

TEST_F(Organizer, EnvironmentWithoutTexturesIsOrganizedAndNeverRewritten) {
    Put("Environments/Plain.env", "fog = 1/2\r\n");
    EXPECT_EQ(Scan(), 0);
    ASSERT_EQ(state_.EnvList.size(), 1u);
    EXPECT_TRUE(state_.EnvList[0].Organized);
    DiskFiles files;
    OrganizeEnvironments(state_, Root(), files, nullptr);
    EXPECT_EQ(Get("Environments/Plain.env"), "fog = 1/2\r\n");
    for (const FileAction& action : files.Actions())
        EXPECT_NE(action.What, FileAction::Kind::Rewrite);
}

TEST_F(Organizer, AnExistingFolderCountsAsOrganizedButLooseFilesStillMove) {
    Put("Environments/Alpine.env", "sky.texture.path = Environments/alpine_sky.bmp\r\n");
    Put("Environments/alpine_sky.bmp", "sky");
    fs::create_directories(dir_.Path() / "Environments" / "alpine");  // any letter case
    EXPECT_EQ(Scan(), 0);
    Organize();
    EXPECT_EQ(Get("Environments/Alpine.env"), "sky.texture.path = Environments/alpine_sky.bmp\r\n");
    EXPECT_EQ(Get("Environments/__Unused Files__/alpine_sky.bmp"), "sky");
}

TEST_F(Organizer, TexturesOutsideEnvironmentsStayWhereTheyAre) {
    const std::string text = "ground.texture.path = Textures\\rock.bmp\r\n";
    Put("Environments/Quarry.env", text);
    Put("Textures/rock.bmp", "rock");
    const OrganizeReport report = Organize();
    EXPECT_TRUE(report.Failures.empty());
    ASSERT_EQ(report.Notes.size(), 1u);
    EXPECT_NE(report.Notes[0].find("outside the \"Environments\" folder"), std::string::npos);
    EXPECT_EQ(Get("Environments/Quarry.env"), text);
    EXPECT_EQ(Get("Textures/rock.bmp"), "rock");
    // Nothing is done for a texture outside "Environments", not even the folder it would need.
    EXPECT_FALSE(Has("Environments/Quarry"));
    EXPECT_EQ(Scan(), 1);
}

TEST_F(Organizer, TwoEnvironmentsSharingALooseTextureEachGetACopy) {
    Put("Environments/Day.env", "sky.texture.path = Environments\\sky.bmp\r\n");
    Put("Environments/Dusk.env", "SKY.TEXTURE.PATH=Environments\\sky.bmp\r\n");
    Put("Environments/sky.bmp", "sky");
    EXPECT_EQ(Scan(), 2);
    EXPECT_TRUE(Organize().Failures.empty());
    EXPECT_EQ(Get("Environments/Day/sky.bmp"), "sky");
    EXPECT_EQ(Get("Environments/Dusk/sky.bmp"), "sky");
    EXPECT_EQ(Get("Environments/Dusk.env"), "SKY.TEXTURE.PATH=Environments\\Dusk\\sky.bmp\r\n");
    EXPECT_EQ(Get("Environments/__Unused Files__/sky.bmp"), "sky");
}

TEST_F(Organizer, MissingTexturesLeaveTheEnvironmentUnorganizedWithoutNestingOnRepeat) {
    Put("Environments/Alpine.env", "sky.texture.path = Environments\\gone.bmp\r\n");
    const OrganizeReport first = Organize();
    EXPECT_TRUE(first.Failures.empty());
    ASSERT_EQ(first.Notes.size(), 1u);
    EXPECT_NE(first.Notes[0].find("does not exist"), std::string::npos);
    EXPECT_FALSE(Has("Environments/Alpine"));
    const std::string rewritten = "sky.texture.path = Environments\\Alpine\\gone.bmp\r\n";
    EXPECT_EQ(Get("Environments/Alpine.env"), rewritten);
    EXPECT_EQ(Scan(), 1);
    Organize();  // the path already points into Alpine's folder: not rewritten again
    EXPECT_EQ(Get("Environments/Alpine.env"), rewritten);
}

TEST_F(Organizer, TexturesInDeeperFoldersGetTheirFoldersMade) {
    Put("Environments/Alpine.env",
        "a.texture.path = Environments\\Sky\\Night\\stars.bmp");  // no CR LF
    Put("Environments/Sky/Night/stars.bmp", "stars");
    EXPECT_TRUE(Organize().Failures.empty());
    EXPECT_EQ(Get("Environments/Alpine/Sky/Night/stars.bmp"), "stars");
    EXPECT_EQ(Get("Environments/Alpine.env"),
              "a.texture.path = Environments\\Alpine\\Sky\\Night\\stars.bmp");
    EXPECT_EQ(Get("Environments/Sky/Night/stars.bmp"), "stars");  // copied, not moved
}

TEST_F(Organizer, PathsAreMatchedWithoutRegardToCase) {
    Put("environments/Alpine.ENV", "sky.texture.path = ENVIRONMENTS\\SKY\\Alpine_Sky.BMP\r\n");
    Put("environments/sky/alpine_sky.bmp", "sky");
    EXPECT_EQ(Scan(), 1);
    EXPECT_TRUE(Organize().Failures.empty());
    // The copy goes into the folders as they are spelled on disk, new folders as the path has them.
    EXPECT_EQ(Get("environments/Alpine/SKY/Alpine_Sky.BMP"), "sky");
}

TEST_F(Organizer, PathsLeadingOutOfTheInstallationAreLeftAlone) {
    const std::string text =
        "a.texture.path = C:\\Windows\\win.bmp\r\n"
        "b.texture.path = \\Environments\\x.bmp\r\n"
        "c.texture.path = ..\\outside.bmp\r\n"
        "d.texture.path = Environments\\..\\..\\outside.bmp\r\n"
        "e.texture.path = \\\\server\\share\\x.bmp\r\n";
    Put("NoLimits/Environments/Alpine.env", text);
    Put("outside.bmp", "secret");
    Put("NoLimits/Environments/x.bmp", "x");
    DiskFiles files;
    const OrganizeReport report = OrganizeEnvironments(
        state_, WithNativeSeparator(Utf8Of(dir_.Path() / "NoLimits")), files, nullptr);
    EXPECT_TRUE(report.Failures.empty());
    EXPECT_EQ(report.Notes.size(), 5u);
    EXPECT_EQ(Get("NoLimits/Environments/Alpine.env"), text);
    EXPECT_FALSE(Has("NoLimits/Environments/Alpine"));
    EXPECT_EQ(Get("outside.bmp"), "secret");
    for (const FileAction& action : files.Actions()) EXPECT_NE(action.What, FileAction::Kind::Copy);
}

TEST_F(Organizer, MovesThatWouldReplaceAFileAreReportedAndTheRestGoOn) {
    Put("Environments/a.bmp", "new a");
    Put("Environments/b.txt", "b");
    Put("Environments/__Unused Files__/A.BMP", "old a");
    const OrganizeReport report = Organize();
    ASSERT_EQ(report.Failures.size(), 1u);
    EXPECT_NE(report.Failures[0].find("a.bmp"), std::string::npos);
    EXPECT_EQ(Get("Environments/a.bmp"), "new a");
    EXPECT_EQ(Get("Environments/__Unused Files__/A.BMP"), "old a");
    EXPECT_EQ(Get("Environments/__Unused Files__/b.txt"), "b");
}

TEST_F(Organizer, NoEnvironmentsFolderIsAFailureAndNothingIsMade) {
    Put("readme.txt", "not an installation");
    const OrganizeReport report = Organize();
    ASSERT_EQ(report.Failures.size(), 1u);
    EXPECT_NE(report.Failures[0].find("Environments"), std::string::npos);
    EXPECT_EQ(Tree().size(), 1u);
}

TEST_F(Organizer, ProgressRunsFromZeroAndASecondRunWaitsForTheFirst) {
    for (const char* name : {"A", "B", "C"}) {
        Put(std::string("Environments/") + name + ".env",
            "t.texture.path = Environments\\t.bmp\r\n");
    }
    Put("Environments/t.bmp", "t");
    std::vector<std::string> seen;
    DiskFiles files;
    OrganizeReport inner;
    const OrganizeReport outer =
        OrganizeEnvironments(state_, Root(), files, [&](const OrganizeProgress& p) {
            seen.push_back(std::to_string(static_cast<int>(p.Stage)) + ":" +
                           std::to_string(p.Percent));
            if (seen.size() == 2) {
                DiskFiles more;
                inner =
                    OrganizeEnvironments(state_, Root(), more, nullptr);  // pressed again meanwhile
                EXPECT_TRUE(more.Actions().empty());
            }
        });
    EXPECT_TRUE(outer.Started);
    EXPECT_FALSE(inner.Started);
    EXPECT_EQ(seen, (std::vector<std::string>{"0:0", "1:0", "1:33", "1:66", "2:100"}));
    EXPECT_FALSE(state_.Running);
}

TEST_F(Organizer, DryRunPlansWhatARunDoesAndChangesNothing) {
    Put("Environments/Alpine.env", "sky.texture.path = Environments/alpine_sky.bmp\r\n");
    Put("Environments/Beta.env",
        "a.texture.path = Environments\\Sub\\g.bmp\r\nb.texture.path = "
        "Environments\\alpine_sky.bmp");
    Put("Environments/alpine_sky.bmp", "sky");
    Put("Environments/Sub/g.bmp", "g");
    Put("Environments/readme.txt", "r");
    const auto before = Tree();
    DryRunFiles plan;
    const OrganizeReport planned = OrganizeEnvironments(state_, Root(), plan, nullptr);
    EXPECT_EQ(Tree(), before);
    EXPECT_TRUE(planned.Failures.empty());

    DiskFiles disk;
    EnvironmentState real;
    OrganizeEnvironments(real, Root(), disk, nullptr);
    ASSERT_EQ(plan.Actions().size(), disk.Actions().size());
    for (std::size_t i = 0; i < plan.Actions().size(); ++i) {
        EXPECT_EQ(plan.Actions()[i].What, disk.Actions()[i].What) << i;
        EXPECT_EQ(plan.Actions()[i].Path, disk.Actions()[i].Path) << i;
        EXPECT_EQ(plan.Actions()[i].Target, disk.Actions()[i].Target) << i;
    }
    EXPECT_NE(Tree(), before);
}

TEST(EnvironmentNames, EveryEnvIsRemovedInAnyCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"Alpine.env", "Alpine"}, {"a.envb.env", "ab"}, {"Night.ENV", "Night"},
        {".env.Env", ""},         {"envy.env", "envy"},
    };
    for (const auto& [file, name] : cases) EXPECT_EQ(EnvironmentName(file), name) << file;
}

TEST(TexturePaths, ValuesAreCutTrimmedAndListed) {
    struct Case {
        const char* Name;
        std::string Text;
        std::vector<std::string> Paths;
    };
    const Case cases[] = {
        {"EqualsAndBlanks",
         "a.texture.path = = Environments\\x.bmp  \r\n",
         {"Environments\\x.bmp"}},
        {"NoSeparator", "a.texture.pathXEnvironments\\x.bmp\r\n", {"Environments\\x.bmp"}},
        {"EmptyValue", "a.texture.path=\r\nb.texture.path= y\r\n", {"y"}},
        {"OnlyBlanks", "a.texture.path=   \r\n", {""}},
        {"AnyCase", "A.TEXTURE.PATH = a\r\nb.Texture.Path = b\r\n", {"a", "b"}},
        {"LastLineWithoutBreak", "x = 1\r\na.texture.path = last", {"last"}},
        {"TagAtTheEnd", "a.texture.path", {}},
        {"TabsStay", "a.texture.path =\tx\t\r\n", {"\tx\t"}},
        {"LoneLfEndsALineToo", "a.texture.path = x\ny\r\n", {"x"}},
        {"LfOnly", "a.texture.path = x\nb.texture.path = y\n", {"x", "y"}},
        {"MixedEnds",
         "a.texture.path = x\r\nb.texture.path = y\nc.texture.path = z",
         {"x", "y", "z"}},
        {"LoneCrIsNoLineEnd", "a.texture.path = x\ry\r\n", {"x\ry"}},
        {"LineEndRightAfterTheTag", "a.texture.path\nx.bmp\nb.texture.path\r\ny.bmp\r\n", {}},
        {"NoEntry", "sky = blue\r\n", {}},
    };
    for (const Case& c : cases) {
        EnvironmentState state;
        ParseTexturePaths(state, c.Text);
        EXPECT_EQ(state.TextureList, c.Paths) << c.Name;
        EXPECT_EQ(state.TextureCount, static_cast<std::int32_t>(c.Paths.size())) << c.Name;
    }
}

}  // namespace
}  // namespace railkit::install
