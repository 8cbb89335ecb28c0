#include "shell/pages/shuttle_page.h"

#include "shell/page_widgets.h"
#include "tools/page_rules.h"
#include "tools/track/shuttle_make.h"

namespace railkit::shell {

namespace {

constexpr const char* kHelp =
    "    Shuttle Coasters can only be created from a Non-Circut track.  This will double back new "
    "track segments that line up over the existing track.  It is important to not use \"Relative "
    "Roll\" in your track.  The reason for this is because a relative roll works in the direction "
    "the track is flowing.  As the shuttle maker builds new track it is working in reverse order.  "
    "This will cause segments that use relative roll to not overlap the existing track correctly.  "
    "Think of it this way, using relative roll between 2 points: Point 1's relative roll is 90, "
    "point 2's relative roll is 90.  The actual roll at point 2 is 180.  Now if I do it backwards "
    "point 2's actual roll is 90 (not 180), and point 1's actual roll is 180 (not 90).  So the new "
    "track will not overlap correctly.  When making a shuttle coaster, stay away from using "
    "relative roll.";

}  // namespace

ShuttlePage::ShuttlePage(ShellContext& context, QWidget* parent) : ToolPage(context, parent) {
    button_ = MakeButton(this, "btnTShuttle", "Make Shuttle", 16, 16, 137, 23);
    MakeHelpLabel(this, "Label8", kHelp, 16, 52, 473, 140);
    connect(button_, &QPushButton::clicked, this, [this] {
        tools::MakeShuttle(Context().Doc().Track);
        TrackChanged();
    });
}

void ShuttlePage::Refresh() { button_->setEnabled(tools::ShuttleEnabled(Context().Doc().Track)); }

}  // namespace railkit::shell
