// Page 9: Backwards Rebuild, one button and its help text.
#pragma once

#include "shell/pages/tool_page.h"

namespace railkit::shell {

class BackwardsPage : public ToolPage {
  public:
    BackwardsPage(ShellContext& context, QWidget* parent);
};

}  // namespace railkit::shell
