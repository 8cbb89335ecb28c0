// One page of the page area (ucFTab): a framed panel with its tool's controls.
#pragma once

#include "shell/frame_panel.h"
#include "shell/shell_context.h"

namespace railkit::shell {

class ToolPage : public FramePanel {
  public:
    ToolPage(ShellContext& context, QWidget* parent) : FramePanel(parent), context_(context) {}

    // The page's refresh procedure, run after every load or change of a document of its kind.
    virtual void Refresh() {}
    // Prepares the page each time it is shown (the installation pages).
    virtual void Prepare() {}

  protected:
    ShellContext& Context() { return context_; }
    // Refreshes the track pages and marks the document as changed, after a track tool ran.
    void TrackChanged() {
        context_.RefreshTrackPages();
        context_.HasChanged();
    }
    // Refreshes the element pages and marks the document as changed, after an element tool ran.
    void ElementChanged() {
        context_.RefreshElementPages();
        context_.HasChanged();
    }

  private:
    ShellContext& context_;
};

}  // namespace railkit::shell
