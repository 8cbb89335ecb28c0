// What the environment organizer would do, found by a dry run before it moves anything: the
// window shows it and asks to proceed; railkit-cli env-organize --dry-run prints it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "install/organizer/organizer_files.h"

namespace railkit::app {

// The question's title.
inline constexpr const char* kOrganizerPlanTitle = "Environment Organizer";

struct OrganizerPlan {
    std::int64_t Environments = 0;      // environment files rewritten
    std::int64_t Textures = 0;          // textures copied into their environment's folder
    std::int64_t LooseFiles = 0;        // loose files moved into "__Unused Files__"
    std::int64_t Folders = 0;           // folders created
    std::int64_t KeptLooseFiles = 0;    // loose files left in place: an environment names them
    std::vector<std::string> Failures;  // what the run would report as failed
    std::vector<install::FileAction> Actions;
    bool Empty() const { return Actions.empty(); }
};

// The plan for installFolder (native, UTF-8): a dry run on a fresh scan, nothing changed.
OrganizerPlan PlanOrganizer(const std::string& installFolder);

// The plan of the actions a dry run recorded (counted by kind).
OrganizerPlan PlanOfActions(std::vector<install::FileAction> actions);

// The counts of a plan, one per line ("Organize 2 environments.", "Copy 3 textures into their
// environments' folders.", "Move 4 loose files into \"__Unused Files__\".", and when some stay
// "Leave 1 loose file where it is: an environment still names it."), or "Nothing to organize."
// for an empty plan; lines joined by "\r\n".
std::string OrganizerPlanText(const OrganizerPlan& plan);

// The question before a run: the plan's text, a blank line and "Proceed?".
std::string OrganizerQuestion(const OrganizerPlan& plan);

}  // namespace railkit::app
