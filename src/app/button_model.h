// The model of a page with one button that runs one track tool over the whole track (Backwards
// Rebuild, Node Smoother).
#pragma once

#include <cstdint>
#include <string>

#include "app/page_model.h"
#include "track/track_record.h"

namespace railkit::app {

class TrackButtonModel : public PageModel {
  public:
    using Tool = void (*)(track::TrackRecord&);
    // The feedback line from the number of nodes after the action.
    using NodesFeedback = std::string (*)(std::int64_t nodes);
    TrackButtonModel(PageContext& context, int page, std::span<const ControlRow> rows,
                     const char* button, Tool tool, const char* actionName, NodesFeedback feedback);
    void Press(int row) override;
    std::string ActionName(const ControlRow&) const override { return actionName_; }
    std::string Feedback(const ControlRow& row, const RecordSnapshot& before) const override;

  private:
    int button_;
    Tool tool_;
    const char* actionName_;
    NodesFeedback feedback_;
};

}  // namespace railkit::app
