// What each kind of control is in the Qt view: the widget it is made as, with its signals bound
// to the session, and how it shows a state. One entry per kind of app::ControlKind, so that a
// new kind is one new entry.
#pragma once

#include <QObject>
#include <QWidget>
#include <cstddef>
#include <vector>

#include "app/control_row.h"
#include "app/page_model.h"
#include "app/session.h"

namespace railkit::qt {

// What a widget's signals need: the session, the control, and the state the view last showed
// (a signal notes what the widget now shows, so that drawing the same state again does nothing).
struct KindBinding {
    QObject* Context = nullptr;  // the owner of the signal connections
    app::Session* Session = nullptr;
    app::ControlRef Control;
    std::vector<app::ControlState>* Shown = nullptr;  // the states of Control's table
    std::size_t At = 0;                               // Control's row in Shown
};

struct QtControlKind {
    // Makes the widget of row in parent and binds its signals.
    QWidget* (*Make)(const KindBinding& bind, const app::ControlRow& row,
                     QWidget* parent) = nullptr;
    // Shows the kind's own parts of state (text, value, list, picture); old is what was shown.
    // Null for a kind with nothing of its own to show.
    void (*Show)(QWidget* widget, const app::ControlRow& row, const app::ControlState& state,
                 const app::ControlState& old) = nullptr;
    // A text of this kind is put in only while its page is shown (a long report's layout costs
    // time that a hidden page need not spend).
    bool TextWhenShown = false;
};

// Returns the entry of kind.
const QtControlKind& KindOf(app::ControlKind kind);

}  // namespace railkit::qt
