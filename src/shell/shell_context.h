// What a tool page needs from the window: the document, the refresh procedures, the changed mark,
// the page switcher and the dialogs.
#pragma once

#include <string>

#include "common/number_format.h"
#include "shell/dialogs.h"
#include "shell/document.h"

class QWidget;

namespace railkit::install {
class PathMapper;
class Registry;
}  // namespace railkit::install

namespace railkit::shell {

class ShellContext {
  public:
    virtual ~ShellContext() = default;

    // The current document and installation folder.
    virtual Document& Doc() = 0;
    // The installation folder as a native path (trailing separator), empty when unknown.
    virtual const std::string& NoLimitsNativePath() const = 0;
    // Resamples, redraws and rebuilds every track page.
    virtual void RefreshTrackPages() = 0;
    // Resamples and redraws the element previews.
    virtual void RefreshElementPages() = 0;
    // Marks the document as changed and puts "*" after the title.
    virtual void HasChanged() = 0;
    // Shows page 0 .. 15.
    virtual void ShowTab(int page) = 0;
    // The modal dialogs and message boxes.
    virtual DialogService& Dialogs() = 0;
    // The registry the installation tools write.
    virtual install::Registry& Registry() = 0;
    // Translates between native and Windows paths.
    virtual const install::PathMapper& Paths() = 0;
    // The owner window of dialogs.
    virtual QWidget* Owner() = 0;
    // The user's grouping and decimal characters (UTF-8).
    virtual common::NumberSeparators Separators() const = 0;
};

}  // namespace railkit::shell
