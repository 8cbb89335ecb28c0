#include "app/organizer_plan.h"

#include "app/feedback.h"
#include "install/organizer/environment_organizer.h"

namespace railkit::app {

OrganizerPlan PlanOfActions(std::vector<install::FileAction> actions) {
    OrganizerPlan plan;
    plan.Actions = std::move(actions);
    for (const install::FileAction& action : plan.Actions) {
        switch (action.What) {
            case install::FileAction::Kind::Rewrite:
                ++plan.Environments;
                break;
            case install::FileAction::Kind::Copy:
                ++plan.Textures;
                break;
            case install::FileAction::Kind::Move:
                ++plan.LooseFiles;
                break;
            case install::FileAction::Kind::CreateFolder:
                ++plan.Folders;
                break;
        }
    }
    return plan;
}

OrganizerPlan PlanOrganizer(const std::string& installFolder) {
    install::EnvironmentState state;
    install::DryRunFiles files;
    const install::OrganizeReport report =
        install::OrganizeEnvironments(state, installFolder, files, nullptr);
    OrganizerPlan plan = PlanOfActions(files.Actions());
    plan.Failures = report.Failures;
    plan.KeptLooseFiles = static_cast<std::int64_t>(report.KeptLooseFiles.size());
    return plan;
}

std::string OrganizerPlanText(const OrganizerPlan& plan) {
    if (plan.Empty()) return "Nothing to organize.";
    std::string text =
        "Organize " + Counted(plan.Environments, "environment", "environments") + ".";
    text += "\r\nCopy " + Counted(plan.Textures, "texture", "textures") +
            " into their environments' folders.";
    text += "\r\nMove " + Counted(plan.LooseFiles, "loose file", "loose files") +
            " into \"__Unused Files__\".";
    if (plan.KeptLooseFiles == 1) {
        text += "\r\nLeave 1 loose file where it is: an environment still names it.";
    } else if (plan.KeptLooseFiles > 1) {
        text += "\r\nLeave " + std::to_string(plan.KeptLooseFiles) +
                " loose files where they are: environments still name them.";
    }
    return text;
}

std::string OrganizerQuestion(const OrganizerPlan& plan) {
    return OrganizerPlanText(plan) + "\r\n\r\nProceed?";
}

}  // namespace railkit::app
