#include "app/pages/organizer_page.h"

#include "app/feedback.h"
#include "app/installation_choice.h"
#include "app/organizer_plan.h"
#include "app/page_rows.h"
#include "install/organizer/environment_organizer.h"
#include "install/organizer/organizer_files.h"

namespace railkit::app {
namespace {

using namespace rows;

Rows BuildRows() {
    return {Label("Label11", -1, install::kOrganizerTotalLabel, {16, 16, 150, 13}),
            Label("lblNLEnvOrganize", 0, "0", {172, 16, 80, 13}, kBold),
            Label("Label12", -1, install::kOrganizerUnorganizedLabel, {16, 36, 150, 13}),
            Label("lblNLEnvOrganize", 1, "0", {172, 36, 80, 13}, kBold),
            Button("btnNLEnvOrganize", -1, install::kOrganizerButton, {16, 64, 161, 23}),
            Anchored(Of(ControlKind::ProgressBar, "pbNLEnvOrganize", -1, "", {16, 100, 473, 21}),
                     Anchor::Across),
            // The installation worked on, and the button to choose another, at the page's foot.
            Anchored(Label("lblNLEnvInstall", -1, "", {16, 380, 390, 26}, kRegular, -1, kWordWrap),
                     Anchor::BottomAcross),
            Anchored(Button("btnNLEnvChange", -1, kChangeButton, {414, 378, 75, 23}),
                     Anchor::BottomRight)};
}

// The counts, the button and the progress bar; a run processes pending events after each
// environment, with the button disabled.
class OrganizerModel : public PageModel {
  public:
    OrganizerModel(PageContext& context, int page, std::span<const ControlRow> rows);
    // Scans the installation's environments and shows the counts (not while a run is going).
    void Prepare() override;
    void Press(int row) override;
    bool Busy() const override { return state_.Running; }

  private:
    install::EnvironmentState state_;
    int total_, unorganized_, button_, progress_, install_, change_;
};

OrganizerModel::OrganizerModel(PageContext& context, int page, std::span<const ControlRow> rows)
    : PageModel(context, page, rows),
      total_(Row("lblNLEnvOrganize", 0)),
      unorganized_(Row("lblNLEnvOrganize", 1)),
      button_(Row("btnNLEnvOrganize")),
      progress_(Row("pbNLEnvOrganize")),
      install_(Row("lblNLEnvInstall")),
      change_(Row("btnNLEnvChange")) {}

void OrganizerModel::Prepare() {
    SetText(install_, Context().InstallationLine());
    // A run in progress owns the lists; showing the page again must not rescan under it.
    if (state_.Running) {
        SetEnabled(button_, false);
        return;
    }
    const install::OrganizerPage page =
        install::PrepareOrganizerPage(state_, Context().NoLimitsNativePath());
    SetText(total_, std::to_string(page.Total));
    SetText(unorganized_, std::to_string(page.Unorganized));
    SetEnabled(button_, page.ButtonEnabled);
}

void OrganizerModel::Press(int row) {
    if (row == change_ && !state_.Running) {
        Context().ChangeInstallation();
        return;
    }
    if (row != button_ || state_.Running) return;
    // Nothing moves before the user has seen the plan and agreed to it.
    const OrganizerPlan plan = PlanOrganizer(Context().NoLimitsNativePath());
    if (!plan.Empty()) {
        const MessageAnswer answer = Context().Ask().ShowMessage(
            {kOrganizerPlanTitle, OrganizerQuestion(plan), "", MessageIcon::Question,
             MessageButtons::YesNo, Context().Owner()});
        if (answer != MessageAnswer::Yes) return;
    }
    // The button stays disabled while pending events are processed during the run.
    SetEnabled(button_, false);
    install::DiskFiles files;
    const install::OrganizeReport report = install::OrganizeEnvironments(
        state_, Context().NoLimitsNativePath(), files, [this](const install::OrganizeProgress& p) {
            ControlState& bar = Mutable(progress_);
            switch (p.Stage) {
                case install::ProgressStage::Cleared:
                    bar.Value = -1;
                    break;
                case install::ProgressStage::Working:
                    bar.Value = p.Percent;
                    bar.Colour = install::kProgressWorkingColor;
                    break;
                case install::ProgressStage::Done:
                    bar.Value = 100;
                    bar.Colour = install::kProgressDoneColor;
                    break;
            }
            Context().Ask().ProcessPendingEvents();
        });
    const OrganizerPlan done = PlanOfActions(files.Actions());
    Context().TellFeedback(OrganizerFeedback(done.Environments, done.Textures, done.LooseFiles));
    if (!report.Failures.empty()) {
        std::string text = "Some environments could not be organized:";
        for (const std::string& failure : report.Failures) text += "\r\n" + failure;
        ShowError(text);
    }
    Context().ShowTab(Page());
}

std::unique_ptr<PageModel> MakeModel(PageContext& context, int page,
                                     std::span<const ControlRow> rows) {
    return std::make_unique<OrganizerModel>(context, page, rows);
}

}  // namespace

const PageParts kOrganizerPage{&BuildRows, &MakeModel};

std::string OrganizerFeedback(std::int64_t environments, std::int64_t textures,
                              std::int64_t looseFiles) {
    if (environments == 0 && textures == 0 && looseFiles == 0) return "Nothing to organize.";
    return "Organized " + Counted(environments, "environment", "environments") + ": " +
           Counted(textures, "texture", "textures") + " copied, " +
           Counted(looseFiles, "loose file", "loose files") + " moved.";
}

}  // namespace railkit::app
