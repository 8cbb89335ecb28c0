// Page 6: Mirror, two buttons and the supports box; the previews stand above.
#pragma once

#include <QCheckBox>

#include "shell/pages/tool_page.h"

namespace railkit::shell {

class MirrorPage : public ToolPage {
  public:
    MirrorPage(ShellContext& context, QWidget* parent);

  private:
    QCheckBox* supports_;
};

}  // namespace railkit::shell
