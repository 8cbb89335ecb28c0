// Page 8: Shuttle Make, one button (enabled only for open tracks) and its help text.
#pragma once

#include <QPushButton>

#include "shell/pages/tool_page.h"

namespace railkit::shell {

class ShuttlePage : public ToolPage {
  public:
    ShuttlePage(ShellContext& context, QWidget* parent);
    // RefreshShuttlePage: the button is enabled exactly when the track is not a circuit.
    void Refresh() override;

  private:
    QPushButton* button_;
};

}  // namespace railkit::shell
