#include "shell/pages/env_organizer_page.h"

#include <QApplication>
#include <QPainter>
#include <algorithm>

#include "install/organizer_files.h"
#include "shell/page_widgets.h"

namespace railkit::shell {

ProgressBox::ProgressBox(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
}

void ProgressBox::Clear() {
    picture_.fill(palette().color(QPalette::Window));
    repaint();
}

void ProgressBox::FillPercent(int percent, std::uint32_t colour) {
    const int width = picture_.width() * std::clamp(percent, 0, 100) / 100;
    QPainter painter(&picture_);
    painter.fillRect(0, 0, width, picture_.height(),
                     QColor((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF));
    painter.end();
    repaint();
}

void ProgressBox::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    picture_ = QImage(contentsRect().size(), QImage::Format_RGB32);
    picture_.fill(palette().color(QPalette::Window));
}

void ProgressBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), picture_);
}

EnvOrganizerPage::EnvOrganizerPage(ShellContext& context, QWidget* parent)
    : ToolPage(context, parent) {
    MakeLabel(this, "Label11", install::kOrganizerTotalLabel, 16, 16, 150, 13);
    total_ = MakeLabel(this, ArrayName("lblNLEnvOrganize", 0), "0", 172, 16, 80, 13, true);
    MakeLabel(this, "Label12", install::kOrganizerUnorganizedLabel, 16, 36, 150, 13);
    unorganized_ = MakeLabel(this, ArrayName("lblNLEnvOrganize", 1), "0", 172, 36, 80, 13, true);
    button_ = MakeButton(this, "btnNLEnvOrganize", install::kOrganizerButton, 16, 64, 161, 23);
    progress_ = Place<ProgressBox>(this, "pbNLEnvOrganize", 16, 100, 473, 21);
    connect(button_, &QPushButton::clicked, this, &EnvOrganizerPage::Organize);
}

void EnvOrganizerPage::Prepare() {
    // A run in progress owns the lists; showing the page again must not rescan under it.
    if (state_.Running) {
        button_->setEnabled(false);
        return;
    }
    const install::OrganizerPage page =
        install::PrepareOrganizerPage(state_, Context().NoLimitsNativePath());
    total_->setText(QString::number(page.Total));
    unorganized_->setText(QString::number(page.Unorganized));
    button_->setEnabled(page.ButtonEnabled && !state_.Running);
}

void EnvOrganizerPage::Organize() {
    if (state_.Running) return;
    // The button stays disabled while pending events are processed during the run.
    button_->setEnabled(false);
    install::DiskFiles files;
    const install::OrganizeReport report = install::OrganizeEnvironments(
        state_, Context().NoLimitsNativePath(), files, [this](const install::OrganizeProgress& p) {
            switch (p.Stage) {
                case install::ProgressStage::Cleared:
                    progress_->Clear();
                    break;
                case install::ProgressStage::Working:
                    progress_->FillPercent(p.Percent, install::kProgressWorkingColor);
                    break;
                case install::ProgressStage::Done:
                    progress_->FillPercent(100, install::kProgressDoneColor);
                    break;
            }
            QApplication::processEvents();
        });
    if (!report.Failures.empty()) {
        std::string text = "Some environments could not be organized:";
        for (const std::string& failure : report.Failures) text += "\r\n" + failure;
        Context().Dialogs().ShowMessage(
            Context().Owner(), {"Error", text, "", MessageIcon::Exclamation, MessageButtons::Ok});
    }
    Context().ShowTab(12);
}

}  // namespace railkit::shell
