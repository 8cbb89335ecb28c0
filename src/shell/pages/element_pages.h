// Pages 10 and 11: element Reverse (one button) and element Rotate (a scroll bar for the angle
// and one button per axis, with its help text). The previews stand above.
#pragma once

#include <QLabel>
#include <QScrollBar>

#include "shell/pages/tool_page.h"

namespace railkit::shell {

class ElementReversePage : public ToolPage {
  public:
    ElementReversePage(ShellContext& context, QWidget* parent);
};

class ElementRotatePage : public ToolPage {
  public:
    ElementRotatePage(ShellContext& context, QWidget* parent);

  private:
    QScrollBar* bar_;
    QLabel* label_;
};

}  // namespace railkit::shell
