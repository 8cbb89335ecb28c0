#include "app/pages/association_page.h"

#include <array>

#include "app/installation_choice.h"
#include "app/page_rows.h"
#include "install/file_association.h"
#include "install/path_mapper.h"

namespace railkit::app {
namespace {

using namespace rows;

Rows BuildRows() {
    Rows rows;
    Add(rows, Help("Label14", install::kAssociationHelpText, {8, 8, 489, 56}));
    // The fourth double-click choice (Rail-Kit) makes the frame one row taller; the right-click
    // frame and the button below it move down by that row.
    const int frame1 = Add(rows, Of(ControlKind::GroupBox, "Frame1", -1, install::kDoubleClickFrame,
                                    {8, 72, 145, 108}));
    for (int i = 0; i < install::kDoubleClickCount; ++i) {
        ControlRow option =
            Of(ControlKind::Option, "optNLAssocDblClk", i, install::kDoubleClickCaptions[i],
               {12, 20 + 20 * i, 120, 17}, frame1, i == 0 ? kChecked : 0);
        option.Group = 1;
        Add(rows, option);
    }
    const int frame2 = Add(rows, Of(ControlKind::GroupBox, "Frame2", -1, install::kRightClickFrame,
                                    {8, 188, 145, 108}));
    for (int i = 0; i < install::kRightClickCount; ++i) {
        Add(rows, Box("chkNLAssocRtClk", i, install::kRightClickCaptions[i],
                      {12, 20 + 20 * i, 120, 17}, true, frame2));
    }
    const int frame3 = Add(
        rows, Of(ControlKind::GroupBox, "Frame3", -1, install::kIconFrame, {161, 72, 336, 236}));
    for (int i = 0; i < install::kIconChoiceCount; ++i) {
        ControlRow option =
            Of(ControlKind::Option, "optNLAssocIcon", i, install::kIconChoices[i].Caption,
               {36, 18 + 22 * i, 140, 18}, frame3, i == 0 ? kChecked : 0);
        option.Group = 2;
        Add(rows, option);
        if (i < install::kOwnIconChoice) {
            ControlRow picture =
                Of(ControlKind::Picture, "imgNLIcons", i, "", {12, 18 + 22 * i, 20, 20}, frame3);
            picture.Picture = preview::Picture::TrackFileIcon;
            Add(rows, picture);
        }
    }
    Add(rows, Of(ControlKind::TextBox, "txtNLAssoc", -1, "", {12, 200, 230, 21}, frame3));
    Add(rows, Button("btnNLAssocBrowse", -1, install::kBrowseButton, {250, 199, 75, 23}, frame3));
    Add(rows, Label("lblNLAssocPreview", -1, "Preview:", {220, 24, 100, 13}, kRegular, frame3));
    Add(rows, Of(ControlKind::IconPreview, "imgNLAssoc", -1, "", {236, 44, 48, 48}, frame3));
    Add(rows, Button("btnNLAssoc", -1, install::kAssociationButton, {8, 304, 145, 23}));
    // What the button wrote, and where.
    Add(rows, Help("lblNLAssocDone", "", {8, 336, 489, 40}));
    // The installation written for, and the button to choose another, at the page's foot.
    Add(rows,
        Anchored(Label("lblNLAssocInstall", -1, "", {8, 380, 406, 26}, kRegular, -1, kWordWrap),
                 Anchor::BottomAcross));
    Add(rows, Anchored(Button("btnNLAssocChange", -1, kChangeButton, {422, 378, 75, 23}),
                       Anchor::BottomRight));
    return rows;
}

class AssociationModel : public PageModel {
  public:
    AssociationModel(PageContext& context, int page, std::span<const ControlRow> rows);
    void Prepare() override;
    void Press(int row) override;
    void Change(int row, int value) override;
    void Edit(int row, const std::string& text) override;

  private:
    // Shows the association page's states in the controls.
    void ShowPage();
    void Browse();
    void SetAssociation();

    install::AssociationPage page_ = install::DefaultAssociationPage();
    install::AssociationState state_;
    std::array<int, install::kDoubleClickCount> doubleClick_{};
    std::array<int, install::kRightClickCount> rightClick_{};
    std::array<int, install::kIconChoiceCount> icon_{};
    int ownIcon_, browse_, preview_, button_, done_, install_, change_;
    std::string ownIconFile_;  // native path of the own icon chosen by Browse, for the preview
};

AssociationModel::AssociationModel(PageContext& context, int page, std::span<const ControlRow> rows)
    : PageModel(context, page, rows),
      ownIcon_(Row("txtNLAssoc")),
      browse_(Row("btnNLAssocBrowse")),
      preview_(Row("imgNLAssoc")),
      button_(Row("btnNLAssoc")),
      done_(Row("lblNLAssocDone")),
      install_(Row("lblNLAssocInstall")),
      change_(Row("btnNLAssocChange")) {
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
    SetText(install_, Context().InstallationLine());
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
    if (row == change_) {
        // What was written went to the old installation's registry.
        SetText(done_, {});
        Context().ChangeInstallation();
    }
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

std::unique_ptr<PageModel> MakeModel(PageContext& context, int page,
                                     std::span<const ControlRow> rows) {
    return std::make_unique<AssociationModel>(context, page, rows);
}

}  // namespace

const PageParts kAssociationPage{&BuildRows, &MakeModel};

std::string AssociationFeedback(bool written, bool perUser) {
    if (!written) return "File association not written completely.";
    return perUser ? "File association written for you."
                   : "File association written for all users.";
}

}  // namespace railkit::app
