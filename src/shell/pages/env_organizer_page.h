// Page 12: Environment Organizer, the two counts, the button and the progress bar.
#pragma once

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include "install/environment_organizer.h"
#include "shell/pages/tool_page.h"

namespace railkit::shell {

// pbNLEnvOrganize: a sunken picture box used as a progress bar.
class ProgressBox : public QFrame {
  public:
    explicit ProgressBox(QWidget* parent = nullptr);
    // Clears the drawing area to the panel colour.
    void Clear();
    // Fills the first percent of the width with colour (0xRRGGBB).
    void FillPercent(int percent, std::uint32_t colour);
    const QImage& Picture() const { return picture_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage picture_;
};

class EnvOrganizerPage : public ToolPage {
  public:
    EnvOrganizerPage(ShellContext& context, QWidget* parent);
    // Scans the installation's environments and shows the counts; the button is enabled when
    // one is not organized.
    void Prepare() override;
    // True while a run is in progress.
    bool Running() const { return state_.Running; }

  private:
    void Organize();

    install::EnvironmentState state_;
    QLabel* total_;
    QLabel* unorganized_;
    QPushButton* button_;
    ProgressBox* progress_;
};

}  // namespace railkit::shell
