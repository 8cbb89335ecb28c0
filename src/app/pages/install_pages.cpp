// The models of the installation pages: the environment organizer and the file association.
#include "app/feedback.h"
#include "app/organizer_plan.h"
#include "app/pages/page_models.h"
#include "install/organizer/organizer_files.h"
#include "install/path_mapper.h"

namespace railkit::app {

// ---- Environment organizer ----

OrganizerModel::OrganizerModel(PageContext& context)
    : PageModel(context, 12),
      total_(Row("lblNLEnvOrganize", 0)),
      unorganized_(Row("lblNLEnvOrganize", 1)),
      button_(Row("btnNLEnvOrganize")),
      progress_(Row("pbNLEnvOrganize")) {}

void OrganizerModel::Prepare() {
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
    Context().ShowTab(12);
}

// ---- File association ----

AssociationModel::AssociationModel(PageContext& context)
    : PageModel(context, 13),
      ownIcon_(Row("txtNLAssoc")),
      browse_(Row("btnNLAssocBrowse")),
      preview_(Row("imgNLAssoc")),
      button_(Row("btnNLAssoc")),
      done_(Row("lblNLAssocDone")) {
    for (int i = 0; i < install::kDoubleClickCount; ++i)
        doubleClick_[static_cast<std::size_t>(i)] = Row("optNLAssocDblClk", i);
    for (int i = 0; i < install::kRightClickCount; ++i)
        rightClick_[static_cast<std::size_t>(i)] = Row("chkNLAssocRtClk", i);
    for (int i = 0; i < install::kIconChoiceCount; ++i)
        icon_[static_cast<std::size_t>(i)] = Row("optNLAssocIcon", i);
    ShowPage();
}

void AssociationModel::ShowPage() {
    for (std::size_t i = 0; i < rightClick_.size(); ++i) {
        SetValue(rightClick_[i], page_.RightClick[i] ? 1 : 0);
        SetEnabled(rightClick_[i], page_.RightClickEnabled[i]);
    }
    for (std::size_t i = 0; i < doubleClick_.size(); ++i)
        SetValue(doubleClick_[i], static_cast<int>(i) == page_.DoubleClick ? 1 : 0);
    for (std::size_t i = 0; i < icon_.size(); ++i)
        SetValue(icon_[i], static_cast<int>(i) == page_.Icon ? 1 : 0);
    SetEnabled(ownIcon_, page_.OwnIconEnabled);
    SetEnabled(browse_, page_.OwnIconEnabled);
    SetValue(preview_, page_.PreviewIcon);
    SetText(preview_, page_.PreviewIcon >= 0 ? std::string() : ownIconFile_);
}

void AssociationModel::Prepare() {
    SetEnabled(button_, install::PrepareAssociation(state_, Context().MutableDoc().NoLimitsPath,
                                                    Context().RailkitProgram()));
}

void AssociationModel::Change(int row, int value) {
    PageModel::Change(row, value);
    for (std::size_t i = 0; i < doubleClick_.size(); ++i) {
        if (row == doubleClick_[i] && value != 0) {
            install::SelectDoubleClick(page_, static_cast<int>(i));
            ShowPage();
        }
    }
    for (std::size_t i = 0; i < rightClick_.size(); ++i) {
        if (row == rightClick_[i]) page_.RightClick[i] = value != 0;
    }
    for (std::size_t i = 0; i < icon_.size(); ++i) {
        if (row == icon_[i] && value != 0) {
            install::SelectIcon(page_, static_cast<int>(i));
            // Choosing the own icon again starts with an empty preview until a file is browsed.
            ownIconFile_.clear();
            ShowPage();
        }
    }
}

void AssociationModel::Edit(int row, const std::string& text) {
    PageModel::Edit(row, text);
    // The registry layer takes UTF-8 text.
    if (row == ownIcon_) page_.OwnIconPath = text;
}

void AssociationModel::Press(int row) {
    if (row == browse_) Browse();
    if (row == button_) SetAssociation();
}

void AssociationModel::Browse() {
    std::string fileName, fileTitle;
    bool readOnly = false;
    std::int32_t filterIndex = 1;
    std::uint32_t flags = 0;
    const FileDialogSettings settings{install::kIconDialogFilter, "", install::kIconDialogTitle,
                                      install::kIconDialogDefaultExt, Context().Owner()};
    if (!ShowOpenDialog(Context().Ask(), fileName, fileTitle, true, readOnly, true, settings,
                        filterIndex, flags)) {
        return;
    }
    // The registry names the icon in the Windows form of its path.
    const std::string windowsPath = Context().Paths().NativeToWindows(fileName);
    Edit(ownIcon_, windowsPath.empty() ? fileName : windowsPath);
    // A file that is not a loadable icon leaves the preview empty; its path is still taken.
    ownIconFile_ = fileName;
    ShowPage();
}

void AssociationModel::SetAssociation() {
    const install::AssociationSettings settings = install::CollectAssociationSettings(page_);
    ShowPage();
    const install::AssociationReport report =
        install::SetTrackAssociation(state_, Context().Registry(), settings);
    SetText(done_, install::AssociationSummary(report, settings));
    Context().TellFeedback(AssociationFeedback(report.Failures.empty(), report.PerUser));
    if (!report.Failures.empty()) {
        std::string text = "The file association could not be written completely:";
        for (const std::string& failure : report.Failures) text += "\r\n" + failure;
        ShowError(text);
    } else if (report.PerUser) {
        MessageRequest request{kDesignCaption,
                               install::kPerUserAssociationNote,
                               "",
                               MessageIcon::Information,
                               MessageButtons::Ok,
                               Context().Owner()};
        Context().Ask().ShowMessage(request);
    }
}

}  // namespace railkit::app
