// Page 14: Node Smoother, one button.
#pragma once

#include "shell/pages/tool_page.h"

namespace railkit::shell {

class SmootherPage : public ToolPage {
  public:
    SmootherPage(ShellContext& context, QWidget* parent);
};

}  // namespace railkit::shell
