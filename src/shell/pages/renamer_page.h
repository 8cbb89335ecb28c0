// Page 15: 3DS Renamer, the list of scenery objects, the new name and the Rename button.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "shell/pages/tool_page.h"

namespace railkit::shell {

class RenamerPage : public ToolPage {
  public:
    RenamerPage(ShellContext& context, QWidget* parent);
    // RefreshRenamerPage: rebuilds the list (one entry per object) and selects the first entry;
    // with no objects the list, the text box, the box and the button are disabled.
    void Refresh() override;

  private:
    void ObjectSelected(int index);
    void Rename();

    QComboBox* list_;
    QLabel* current_;
    QLineEdit* name_;
    QCheckBox* allOfSameName_;
    QPushButton* button_;
};

}  // namespace railkit::shell
