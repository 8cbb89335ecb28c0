#include "app/button_model.h"

#include "app/feedback.h"

namespace railkit::app {

TrackButtonModel::TrackButtonModel(PageContext& context, int page, std::span<const ControlRow> rows,
                                   const char* button, Tool tool, const char* actionName,
                                   NodesFeedback feedback)
    : PageModel(context, page, rows),
      button_(Row(button)),
      tool_(tool),
      actionName_(actionName),
      feedback_(feedback) {}

void TrackButtonModel::Press(int row) {
    if (row != button_) return;
    tool_(Context().MutableDoc().Track);
    TrackChanged();
}

std::string TrackButtonModel::Feedback(const ControlRow&, const RecordSnapshot&) const {
    const track::TrackRecord& track = Doc().Track;
    return feedback_(UsedCount(track.NodeCount, track.Nodes.size()));
}

}  // namespace railkit::app
