#include "shell/pages/smoother_page.h"

#include <QPushButton>

#include "shell/page_widgets.h"
#include "tools/smoother/node_smoother.h"

namespace railkit::shell {

SmootherPage::SmootherPage(ShellContext& context, QWidget* parent) : ToolPage(context, parent) {
    QPushButton* button = MakeButton(this, "btnTSmoother", "Smooth Track Nodes", 16, 16, 137, 23);
    connect(button, &QPushButton::clicked, this, [this] {
        tools::SmoothNodes(Context().Doc().Track);
        TrackChanged();
    });
}

}  // namespace railkit::shell
