// Page 13: File Association, the double-click, right-click and icon choices and the button that
// writes them to the registry.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>

#include "install/file_association.h"
#include "shell/pages/tool_page.h"

namespace railkit::shell {

class FileAssociationPage : public ToolPage {
  public:
    FileAssociationPage(ShellContext& context, QWidget* parent);
    // PrepareAssociation with the installation folder; enables the button.
    void Prepare() override;

  private:
    void DoubleClickChosen(int index);
    void IconChosen(int index);
    void Browse();
    void SetAssociation();
    // Shows the model's states in the controls.
    void ShowPage();

    install::AssociationPage page_ = install::DefaultAssociationPage();
    install::AssociationState state_;
    std::array<QRadioButton*, install::kDoubleClickCount> doubleClick_{};
    std::array<QCheckBox*, install::kRightClickCount> rightClick_{};
    std::array<QRadioButton*, install::kIconChoiceCount> icon_{};
    QLineEdit* ownIcon_;
    QPushButton* browse_;
    QLabel* preview_;
    QPushButton* button_;
    QPixmap ownIconPicture_;
};

}  // namespace railkit::shell
