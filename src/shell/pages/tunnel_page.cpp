#include "shell/pages/tunnel_page.h"

#include <QPushButton>

#include "shell/page_widgets.h"
#include "tools/track/tunnel_test.h"

namespace railkit::shell {

TunnelPage::TunnelPage(ShellContext& context, QWidget* parent) : ToolPage(context, parent) {
    constexpr const char* kCaptions[3] = {"Toggle Tunnels", "Tunnel all Segments",
                                          "Un-Tunnel all Segments"};
    for (int i = 0; i < 3; ++i) {
        QPushButton* button =
            MakeButton(this, ArrayName("btnTTunnel", i), kCaptions[i], 16, 16 + 32 * i, 160, 23);
        connect(button, &QPushButton::clicked, this, [this, i] {
            tools::SetTunnels(Context().Doc().Track, static_cast<std::int16_t>(i));
            TrackChanged();
        });
    }
}

}  // namespace railkit::shell
