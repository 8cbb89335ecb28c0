// The organizer's plan: shown before anything moves, with the counts of what the run will do.
#include "app/organizer_plan.h"

#include "app/feedback.h"
#include "app/pages/organizer_page.h"
#include "tests/app/scripted_services.h"

namespace railkit::app::testing {
namespace {

class OrganizerPlanTest : public SessionTest {
  protected:
    std::string Environments() { return Folder("NoLimits/Environments"); }
    void MakeTwoEnvironments() {
        const std::string env = Environments();
        Touch(env + "Alpine.env",
              "sky.texture.path = Environments/alpine_sky.bmp\r\n"
              "ground.texture.path = Environments/rock.bmp\r\n");
        Touch(env + "Coast.env", "sea.texture.path = Environments/sea.bmp\r\n");
        Touch(env + "alpine_sky.bmp", "BMP");
        Touch(env + "rock.bmp", "BMP");
        Touch(env + "sea.bmp", "BMP");
        Touch(env + "readme.txt", "loose");
    }
};

TEST_F(OrganizerPlanTest, CountsWhatTheRunWillDoAndChangesNothing) {
    MakeTwoEnvironments();
    const std::string env = Path("NoLimits/Environments/");
    const OrganizerPlan plan = PlanOrganizer(install);
    EXPECT_EQ(plan.Environments, 2);
    EXPECT_EQ(plan.Textures, 3);
    EXPECT_EQ(plan.LooseFiles, 4);  // three textures and the read-me
    EXPECT_FALSE(Exists(env + "Alpine"));
    EXPECT_FALSE(Exists(env + "__Unused Files__"));
    EXPECT_EQ(OrganizerPlanText(plan),
              "Organize 2 environments.\r\nCopy 3 textures into their environments' folders.\r\n"
              "Move 4 loose files into \"__Unused Files__\".");
    EXPECT_EQ(OrganizerPlanText(OrganizerPlan{}), "Nothing to organize.");
}

// A loose file that an environment still names (its texture cannot be relocated: a folder
// stands where its copy would go) is left where it is, and the plan the window shows says so.
TEST_F(OrganizerPlanTest, ThePlanSaysWhichLooseFilesStay) {
    MakeTwoEnvironments();
    const std::string env = Environments();
    std::filesystem::create_directories(PathOf(env + "Coast/sea.bmp"));
    Touch(env + "Coast/.organizing", "");
    Touch(env + "Coast/sea.bmp/in the way", "x");
    const OrganizerPlan plan = PlanOrganizer(install);
    EXPECT_EQ(plan.KeptLooseFiles, 1);
    EXPECT_EQ(plan.LooseFiles, 3);  // the two Alpine textures and the read-me; sea.bmp stays
    EXPECT_EQ(OrganizerPlanText(plan),
              "Organize 2 environments.\r\nCopy 2 textures into their environments' folders.\r\n"
              "Move 3 loose files into \"__Unused Files__\".\r\n"
              "Leave 1 loose file where it is: an environment still names it.");
    OrganizerPlan two = plan;
    two.KeptLooseFiles = 2;
    EXPECT_NE(OrganizerPlanText(two).find(
                  "\r\nLeave 2 loose files where they are: environments still name them."),
              std::string::npos);
}

TEST_F(OrganizerPlanTest, TheWindowAsksBeforeMovingAnything) {
    MakeTwoEnvironments();
    const std::string env = Path("NoLimits/Environments/");
    Start();
    Press("lblNolimitsTools_0");
    services.QueueAnswer(MessageAnswer::No);
    Press("btnNLEnvOrganize");
    ASSERT_EQ(services.messages.size(), 1u);
    const MessageRequest& question = services.messages[0];
    EXPECT_EQ(question.Title, "Environment Organizer");
    EXPECT_EQ(question.Buttons, MessageButtons::YesNo);
    EXPECT_EQ(question.Text, OrganizerQuestion(PlanOrganizer(install)));
    EXPECT_NE(question.Text.find("Proceed?"), std::string::npos);
    // No: nothing moved, the counts stay.
    EXPECT_FALSE(Exists(env + "Alpine"));
    EXPECT_TRUE(Exists(env + "readme.txt"));
    EXPECT_EQ(Text("lblNLEnvOrganize_1"), "2");

    services.QueueAnswer(MessageAnswer::Yes);
    Press("btnNLEnvOrganize");
    EXPECT_TRUE(Exists(env + "Alpine/alpine_sky.bmp"));
    EXPECT_TRUE(Exists(env + "__Unused Files__/readme.txt"));
    EXPECT_EQ(Text("lblNLEnvOrganize_1"), "0");
    EXPECT_TRUE(services.Drained());
}

// After the run the feedback line says what was done, counted as the run did it: two
// environments sharing a texture get four copies, and four loose files move.
TEST_F(OrganizerPlanTest, TheFeedbackLineSaysWhatTheRunDid) {
    const std::string env = Environments();
    Touch(env + "Alpine.env",
          "sky.texture.path = Environments/alpine_sky.bmp\r\n"
          "ground.texture.path = Environments/rock.bmp\r\n");
    Touch(env + "Coast.env",
          "sea.texture.path = Environments/sea.bmp\r\n"
          "ground.texture.path = Environments/rock.bmp\r\n");
    for (const char* loose : {"alpine_sky.bmp", "rock.bmp", "sea.bmp", "readme.txt"})
        Touch(env + loose, "x");
    Start();
    Press("lblNolimitsTools_0");
    services.QueueAnswer(MessageAnswer::No);
    Press("btnNLEnvOrganize");
    EXPECT_EQ(session->Feedback(), "");  // nothing done, nothing said
    services.QueueAnswer(MessageAnswer::Yes);
    Press("btnNLEnvOrganize");
    EXPECT_EQ(session->Feedback(),
              "Organized 2 environments: 4 textures copied, 4 loose files moved.");
    // Again: nothing is left to organize.
    Press("lblNolimitsTools_0");
    EXPECT_EQ(OrganizerFeedback(0, 0, 0), "Nothing to organize.");
    EXPECT_EQ(OrganizerFeedback(1, 1, 1),
              "Organized 1 environment: 1 texture copied, 1 loose file moved.");
}

}  // namespace
}  // namespace railkit::app::testing
