// Page 0: the start page with the logo, the program's name and its version.
#pragma once

#include "shell/pages/tool_page.h"

namespace railkit::shell {

class StartPage : public ToolPage {
  public:
    StartPage(ShellContext& context, QWidget* parent);
};

}  // namespace railkit::shell
