#include "shell/pages/mirror_page.h"

#include <QPushButton>

#include "shell/page_widgets.h"
#include "shell/pages/transform_pages.h"
#include "tools/track/mirror_track.h"

namespace railkit::shell {

MirrorPage::MirrorPage(ShellContext& context, QWidget* parent) : ToolPage(context, parent) {
    constexpr const char* kCaptions[2] = {"Mirror North && South", "Mirror East && West"};
    for (int i = 0; i < 2; ++i) {
        QPushButton* button = MakeButton(this, ArrayName("btnTMirror", i), kCaptions[i],
                                         8 + 168 * i, kBelowPreviewTop, 160, 23);
        connect(button, &QPushButton::clicked, this, [this, i] {
            const std::int16_t axis = i == 0 ? tools::kMirrorNorthSouth : tools::kMirrorEastWest;
            tools::MirrorTrack(Context().Doc().Track, axis,
                               supports_->checkState() != Qt::Unchecked);
            TrackChanged();
        });
    }
    supports_ = MakeCheckBox(this, "chkTMirror", "Mirror Support Nodes with Track", 8,
                             kBelowPreviewTop + 32, 300, 17, true);
}

}  // namespace railkit::shell
