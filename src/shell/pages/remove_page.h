// Page 2: Remove Data, thirteen category boxes and three buttons.
#pragma once

#include <QCheckBox>
#include <QPushButton>
#include <array>

#include "shell/pages/tool_page.h"

namespace railkit::shell {

class RemovePage : public ToolPage {
  public:
    static constexpr int kBoxCount = 13;

    RemovePage(ShellContext& context, QWidget* parent);

  private:
    void BoxClicked();
    void ButtonClicked(int index);

    std::array<QCheckBox*, kBoxCount> boxes_{};
};

}  // namespace railkit::shell
