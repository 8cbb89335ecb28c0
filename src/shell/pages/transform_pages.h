// Pages 3, 4 and 5: Move, Scale and Rotate, each with a scroll bar for the amount, a label that
// echoes it, a box for the supports and the buttons that apply it. The previews stand above.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>

#include "shell/pages/tool_page.h"

namespace railkit::shell {

// Top of the first control on pages that show the previews above them.
inline constexpr int kBelowPreviewTop = 238;

class MovePage : public ToolPage {
  public:
    MovePage(ShellContext& context, QWidget* parent);

  private:
    void Move(int direction);
    QScrollBar* bar_;
    QLabel* label_;
    QCheckBox* supports_;
};

class ScalePage : public ToolPage {
  public:
    ScalePage(ShellContext& context, QWidget* parent);

  private:
    QScrollBar* bar_;
    QLabel* label_;
    QCheckBox* supports_;
};

class RotatePage : public ToolPage {
  public:
    RotatePage(ShellContext& context, QWidget* parent);

  private:
    QScrollBar* bar_;
    QLabel* label_;
    QCheckBox* supports_;
};

}  // namespace railkit::shell
