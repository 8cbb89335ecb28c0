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

  protected:
    // The report is put into the text box when the page is shown (laying out a long report
    // costs time that a hidden page need not spend).
    void showEvent(QShowEvent* event) override;

  private:
    void ShowReport();

    QPlainTextEdit* text_;
    QString report_;
    bool reportShown_ = true;
};

}  // namespace railkit::shell
