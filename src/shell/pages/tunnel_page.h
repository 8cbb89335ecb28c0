// Page 7: Tunnel Test, three buttons that toggle, set or clear every segment's tunnel flag.
#pragma once

#include "shell/pages/tool_page.h"

namespace railkit::shell {

class TunnelPage : public ToolPage {
  public:
    TunnelPage(ShellContext& context, QWidget* parent);
};

}  // namespace railkit::shell
