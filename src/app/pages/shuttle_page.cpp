#include "app/pages/shuttle_page.h"

#include "app/feedback.h"
#include "app/page_rows.h"
#include "tools/track/shuttle_make.h"

namespace railkit::app {
namespace {

using namespace rows;

// The help text below the button; it starts with the refusal.
const std::string& HelpText() {
    static const std::string text =
        std::string("    ") + kShuttleRefusal +
        "  This will double back new track segments that line up over the existing track.  It "
        "is important to not use \"Relative Roll\" in your track.  The reason for this is "
        "because a relative roll works in the direction the track is flowing.  As the shuttle "
        "maker builds new track it is working in reverse order.  This will cause segments that "
        "use relative roll to not overlap the existing track correctly.  Think of it this way, "
        "using relative roll between 2 points: Point 1's relative roll is 90, point 2's "
        "relative roll is 90.  The actual roll at point 2 is 180.  Now if I do it backwards "
        "point 2's actual roll is 90 (not 180), and point 1's actual roll is 180 (not 90).  So "
        "the new track will not overlap correctly.  When making a shuttle coaster, stay away "
        "from using relative roll.";
    return text;
}

Rows BuildRows() {
    return {Button("btnTShuttle", -1, "Make Shuttle", {16, 16, 137, 23}),
            Help("Label8", HelpText().c_str(), {16, 52, 473, 140})};
}

class ShuttleModel : public PageModel {
  public:
    ShuttleModel(PageContext& context, int page, std::span<const ControlRow> rows)
        : PageModel(context, page, rows), button_(Row("btnTShuttle")) {}

    void Press(int row) override {
        if (row != button_) return;
        tools::MakeShuttle(Context().MutableDoc().Track);
        TrackChanged();
    }

    void Refresh() override { SetEnabled(button_, ShuttleEnabled(Doc().Track)); }

    std::string ActionName(const ControlRow&) const override { return kActionShuttle; }

    std::string Feedback(const ControlRow&, const RecordSnapshot&) const override {
        const track::TrackRecord& track = Doc().Track;
        return ShuttleFeedback(UsedCount(track.NodeCount, track.Nodes.size()),
                               UsedCount(track.SegmentCount, track.Segments.size()));
    }

  private:
    int button_;
};

std::unique_ptr<PageModel> MakeModel(PageContext& context, int page,
                                     std::span<const ControlRow> rows) {
    return std::make_unique<ShuttleModel>(context, page, rows);
}

}  // namespace

const PageParts kShuttlePage{&BuildRows, &MakeModel};

bool ShuttleEnabled(const track::TrackRecord& track) { return !track.CompleteCircuit; }

std::string ShuttleFeedback(std::int64_t nodes, std::int64_t segments) {
    return "Shuttle made: " + Counted(nodes, "node", "nodes") + ", " +
           Counted(segments, "segment", "segments") + ".";
}

}  // namespace railkit::app
