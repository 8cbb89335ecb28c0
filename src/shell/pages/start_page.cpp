#include "shell/pages/start_page.h"

#include <QLabel>

#include "shell/artwork.h"
#include "shell/page_widgets.h"
#include "shell/ui_fonts.h"

namespace railkit::shell {

StartPage::StartPage(ShellContext& context, QWidget* parent) : ToolPage(context, parent) {
    auto* panel = Place<QWidget>(this, "picAbout", 4, 4, 497, 401);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);

    auto* logo = Place<QLabel>(panel, "imgLogo", 108, 8, 290, 90);
    logo->setPixmap(LogoPicture());

    QLabel* name = MakeLabel(panel, "lblAboutName", "NoLimits Rail-Kit", 8, 108, 489, 37);
    name->setFont(UiFont(24, true, true));
    name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    QLabel* version = MakeLabel(panel, "lblAboutVersion", "Version 1.3.1.0", 8, 140, 489, 17);
    version->setFont(UiFont(9.75, true));
    version->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

}  // namespace railkit::shell
