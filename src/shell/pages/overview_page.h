// Page 1: the overview report in txtOverview.
#pragma once

#include <QPlainTextEdit>

#include "shell/pages/tool_page.h"

namespace railkit::shell {

class OverviewPage : public ToolPage {
  public:
    OverviewPage(ShellContext& context, QWidget* parent);
    // Rebuilds the report from the current track, its curve and the document's path.
    void Refresh() override;

  private:
    QPlainTextEdit* text_;
};

}  // namespace railkit::shell
