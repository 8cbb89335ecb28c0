#include "shell/pages/file_association_page.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QIcon>

#include "common/ansi_text.h"
#include "install/path_mapper.h"
#include "shell/artwork.h"
#include "shell/page_widgets.h"
#include "shell/ui_fonts.h"

namespace railkit::shell {

namespace {

QGroupBox* MakeFrame(QWidget* parent, const char* name, const char* caption, int left, int top,
                     int width, int height) {
    auto* frame = Place<QGroupBox>(parent, name, left, top, width, height);
    frame->setFont(UiFont());
    frame->setTitle(caption);
    return frame;
}

}  // namespace

FileAssociationPage::FileAssociationPage(ShellContext& context, QWidget* parent)
    : ToolPage(context, parent) {
    MakeHelpLabel(this, "Label14", install::kAssociationHelpText, 8, 8, 489, 56);

    QGroupBox* frame1 = MakeFrame(this, "Frame1", install::kDoubleClickFrame, 8, 72, 145, 88);
    auto* doubleClickGroup = new QButtonGroup(this);
    for (int i = 0; i < install::kDoubleClickCount; ++i) {
        doubleClick_[i] = MakeOption(frame1, ArrayName("optNLAssocDblClk", i),
                                     install::kDoubleClickCaptions[i], 12, 20 + 20 * i, 120, 17);
        doubleClickGroup->addButton(doubleClick_[i], i);
        connect(doubleClick_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) DoubleClickChosen(i);
        });
    }

    QGroupBox* frame2 = MakeFrame(this, "Frame2", install::kRightClickFrame, 8, 168, 145, 108);
    for (int i = 0; i < install::kRightClickCount; ++i) {
        rightClick_[i] =
            MakeCheckBox(frame2, ArrayName("chkNLAssocRtClk", i), install::kRightClickCaptions[i],
                         12, 20 + 20 * i, 120, 17, true);
        connect(rightClick_[i], &QCheckBox::toggled, this,
                [this, i](bool on) { page_.RightClick[i] = on; });
    }

    QGroupBox* frame3 = MakeFrame(this, "Frame3", install::kIconFrame, 161, 72, 336, 236);
    auto* iconGroup = new QButtonGroup(this);
    for (int i = 0; i < install::kIconChoiceCount; ++i) {
        icon_[i] = MakeOption(frame3, ArrayName("optNLAssocIcon", i),
                              install::kIconChoices[i].Caption, 36, 18 + 22 * i, 140, 18);
        iconGroup->addButton(icon_[i], i);
        connect(icon_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) IconChosen(i);
        });
        if (i < kBuiltInIconCount) {
            auto* picture =
                Place<QLabel>(frame3, ArrayName("imgNLIcons", i), 12, 18 + 22 * i, 20, 20);
            picture->setPixmap(
                TrackFileIcon(i).scaled(18, 18, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
    }
    ownIcon_ = Place<QLineEdit>(frame3, "txtNLAssoc", 12, 200, 230, 21);
    ownIcon_->setFont(UiFont());
    connect(ownIcon_, &QLineEdit::textChanged, this,
            [this](const QString& text) { page_.OwnIconPath = text.toStdString(); });
    browse_ = MakeButton(frame3, "btnNLAssocBrowse", install::kBrowseButton, 250, 199, 75, 23);
    connect(browse_, &QPushButton::clicked, this, &FileAssociationPage::Browse);
    MakeLabel(frame3, "lblNLAssocPreview", "Preview:", 220, 24, 100, 13);
    preview_ = Place<QLabel>(frame3, "imgNLAssoc", 236, 44, 48, 48);
    preview_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    preview_->setAlignment(Qt::AlignCenter);

    button_ = MakeButton(this, "btnNLAssoc", install::kAssociationButton, 8, 284, 145, 23);
    connect(button_, &QPushButton::clicked, this, &FileAssociationPage::SetAssociation);

    doubleClick_[0]->setChecked(true);
    icon_[0]->setChecked(true);
    ShowPage();
}

void FileAssociationPage::ShowPage() {
    for (int i = 0; i < install::kRightClickCount; ++i) {
        const QSignalBlocker blocker(rightClick_[i]);
        rightClick_[i]->setChecked(page_.RightClick[i]);
        rightClick_[i]->setEnabled(page_.RightClickEnabled[i]);
    }
    ownIcon_->setEnabled(page_.OwnIconEnabled);
    browse_->setEnabled(page_.OwnIconEnabled);
    if (page_.PreviewIcon >= 0) {
        preview_->setPixmap(TrackFileIcon(page_.PreviewIcon));
    } else if (!ownIconPicture_.isNull()) {
        preview_->setPixmap(ownIconPicture_);
    } else {
        preview_->clear();
    }
}

void FileAssociationPage::Prepare() {
    button_->setEnabled(install::PrepareAssociation(state_, Context().Doc().NoLimitsPath));
}

void FileAssociationPage::DoubleClickChosen(int index) {
    install::SelectDoubleClick(page_, index);
    ShowPage();
}

void FileAssociationPage::IconChosen(int index) {
    install::SelectIcon(page_, index);
    // Choosing the own icon again starts with an empty preview until a file is browsed.
    ownIconPicture_ = QPixmap();
    ShowPage();
}

void FileAssociationPage::Browse() {
    std::string fileName, fileTitle;
    bool readOnly = false;
    std::int32_t filterIndex = 1;
    std::uint32_t flags = 0;
    if (!ShowOpenDialog(Context().Dialogs(), fileName, fileTitle, true, readOnly, true,
                        install::kIconDialogFilter, filterIndex, "", install::kIconDialogTitle,
                        install::kIconDialogDefaultExt, Context().Owner(), flags)) {
        return;
    }
    // The registry names the icon in the Windows form of its path.
    const std::string windowsPath = Context().Paths().NativeToWindows(fileName);
    ownIcon_->setText(QString::fromStdString(windowsPath.empty() ? fileName : windowsPath));
    // A file that is not a loadable icon leaves the preview empty; its path is still taken.
    const QIcon icon(QString::fromStdString(fileName));
    ownIconPicture_ = icon.isNull() ? QPixmap() : icon.pixmap(32, 32);
    ShowPage();
}

void FileAssociationPage::SetAssociation() {
    const install::AssociationSettings settings = install::CollectAssociationSettings(page_);
    ShowPage();
    const install::AssociationReport report =
        install::SetTrackAssociation(state_, Context().Registry(), settings);
    if (!report.Failures.empty()) {
        std::string text = "The file association could not be written completely:";
        for (const std::string& failure : report.Failures) text += "\r\n" + failure;
        Context().Dialogs().ShowMessage(
            Context().Owner(), {"Error", text, "", MessageIcon::Exclamation, MessageButtons::Ok});
    }
}

}  // namespace railkit::shell
