// Small helpers that put a named control at its place on a page, in the window's font.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QString>

namespace railkit::shell {

// The object name of element index of a control array ("lblTrackTools_9").
QString ArrayName(const char* name, int index);

// Creates a W child of parent called name at left, top, width, height, in Arial 8.25 pt.
template <class W>
W* Place(QWidget* parent, const QString& name, int left, int top, int width, int height) {
    auto* widget = new W(parent);
    widget->setObjectName(name);
    widget->setGeometry(left, top, width, height);
    return widget;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, int left, int top,
                  int width, int height, bool bold = false);
// A multi-line help text, word-wrapped, top-left aligned.
QLabel* MakeHelpLabel(QWidget* parent, const QString& name, const QString& text, int left, int top,
                      int width, int height);
QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text, int left,
                        int top, int width, int height);
QCheckBox* MakeCheckBox(QWidget* parent, const QString& name, const QString& text, int left,
                        int top, int width, int height, bool checked);
QRadioButton* MakeOption(QWidget* parent, const QString& name, const QString& text, int left,
                         int top, int width, int height);
// A horizontal scroll bar with Min 0, SmallChange 1 and the given Max, LargeChange and Value.
QScrollBar* MakeScrollBar(QWidget* parent, const QString& name, int left, int top, int width,
                          int height, int max, int largeChange, int value);

}  // namespace railkit::shell
