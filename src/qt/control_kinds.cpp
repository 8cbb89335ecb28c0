#include "qt/control_kinds.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <array>

#include "qt/artwork.h"
#include "qt/click_label.h"
#include "qt/frame_panel.h"
#include "qt/preview_box.h"
#include "qt/progress_box.h"
#include "qt/ui_fonts.h"

namespace railkit::qt {
namespace {

using app::ControlKind;
using app::ControlRow;
using app::ControlState;

QFont FontOf(const app::FontStyle& font) {
    return font.Mono ? FixedFont() : UiFont(font.Points, font.Bold, font.Italic);
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Buttons, boxes and frames read "&" as an access key mark: a shown "&" is written "&&".
QString Marked(const std::string& text) { return Text(text).replace("&", "&&"); }

Qt::CheckState CheckStateOf(int value) {
    return value == 0 ? Qt::Unchecked : value == 1 ? Qt::Checked : Qt::PartiallyChecked;
}

int ValueOf(Qt::CheckState state) {
    return state == Qt::Unchecked ? 0 : state == Qt::Checked ? 1 : 2;
}

// Returns a clickable label that presses its control.
ClickLabel* MakeClickLabel(const KindBinding& b, QWidget* parent) {
    auto* label = new ClickLabel(parent);
    label->setCursor(Qt::PointingHandCursor);
    QObject::connect(label, &ClickLabel::clicked, b.Context, [b] { b.Session->Press(b.Control); });
    return label;
}

// ---- Panels ----

QWidget* MakeFramePanel(const KindBinding&, const ControlRow&, QWidget* parent) {
    return new FramePanel(parent);
}

QWidget* MakeWhitePanel(const KindBinding&, const ControlRow&, QWidget* parent) {
    auto* panel = new QWidget(parent);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    // Text on the white panel stays dark under a dark theme too.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
        white.setColor(role, Qt::black);
    panel->setPalette(white);
    return panel;
}

// ---- Labels and pictures ----

QWidget* MakeLabel(const KindBinding& b, const ControlRow& row, QWidget* parent) {
    if (row.Flags & app::kClickable) {
        ClickLabel* label = MakeClickLabel(b, parent);
        label->setFont(FontOf(row.Font));
        label->setText(Text(app::DisplayText(row.Caption)));
        return label;
    }
    auto* label = new QLabel(parent);
    label->setFont(FontOf(row.Font));
    label->setTextFormat(Qt::PlainText);
    label->setText(Text(app::DisplayText(row.Caption)));
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (row.Flags & app::kAlignRight) horizontal = Qt::AlignRight;
    if (row.Flags & app::kAlignCentre) horizontal = Qt::AlignHCenter;
    label->setAlignment(horizontal | Qt::AlignTop);
    label->setWordWrap((row.Flags & app::kWordWrap) != 0);
    return label;
}

void ShowLabel(QWidget* widget, const ControlRow&, const ControlState& state,
               const ControlState& old) {
    if (state.Text != old.Text) static_cast<QLabel*>(widget)->setText(Text(state.Text));
}

QWidget* MakePicture(const KindBinding& b, const ControlRow& row, QWidget* parent) {
    // Drawn to fill its place at the window's pixel density, over what is painted behind it.
    const QPixmap picture = ArtPixmap(row.Picture, row.Index, row.Place.Width, row.Place.Height,
                                      parent->devicePixelRatioF());
    if (row.Flags & app::kClickable) {
        ClickLabel* label = MakeClickLabel(b, parent);
        label->setPixmap(picture);
        label->setToolTip(Text(app::DisplayText(row.Caption)));
        return label;
    }
    auto* label = new QLabel(parent);
    label->setPixmap(picture);
    return label;
}

// ---- Buttons, boxes, options and group boxes ----

QWidget* MakeButton(const KindBinding& b, const ControlRow& row, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setFont(FontOf(row.Font));
    button->setText(Text(row.Caption));
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, b.Context,
                     [b] { b.Session->Press(b.Control); });
    return button;
}

void ShowButtonText(QWidget* widget, const ControlRow&, const ControlState& state,
                    const ControlState& old) {
    if (state.Text != old.Text) static_cast<QAbstractButton*>(widget)->setText(Marked(state.Text));
}

QWidget* MakeCheckBox(const KindBinding& b, const ControlRow& row, QWidget* parent) {
    auto* box = new QCheckBox(parent);
    box->setFont(FontOf(row.Font));
    box->setText(Text(row.Caption));
    box->setChecked((row.Flags & app::kChecked) != 0);
    QObject::connect(box, &QCheckBox::stateChanged, b.Context, [box, b] {
        const int value = ValueOf(box->checkState());
        (*b.Shown)[b.At].Value = value;
        b.Session->Change(b.Control, value);
    });
    return box;
}

void ShowCheckBox(QWidget* widget, const ControlRow& row, const ControlState& state,
                  const ControlState& old) {
    ShowButtonText(widget, row, state, old);
    if (state.Value != old.Value) {
        const QSignalBlocker blocker(widget);
        static_cast<QCheckBox*>(widget)->setCheckState(CheckStateOf(state.Value));
    }
}

QWidget* MakeOption(const KindBinding& b, const ControlRow& row, QWidget* parent) {
    auto* option = new QRadioButton(parent);
    option->setFont(FontOf(row.Font));
    option->setText(Text(row.Caption));
    option->setChecked((row.Flags & app::kChecked) != 0);
    QObject::connect(option, &QRadioButton::toggled, b.Context, [b](bool on) {
        (*b.Shown)[b.At].Value = on ? 1 : 0;
        if (on) b.Session->Change(b.Control, 1);
    });
    return option;
}

void ShowOption(QWidget* widget, const ControlRow& row, const ControlState& state,
                const ControlState& old) {
    ShowButtonText(widget, row, state, old);
    if (state.Value != old.Value) {
        const QSignalBlocker blocker(widget);
        static_cast<QRadioButton*>(widget)->setChecked(state.Value != 0);
    }
}

QWidget* MakeGroupBox(const KindBinding&, const ControlRow& row, QWidget* parent) {
    auto* frame = new QGroupBox(parent);
    frame->setFont(FontOf(row.Font));
    frame->setTitle(Text(row.Caption));
    return frame;
}

void ShowGroupBox(QWidget* widget, const ControlRow&, const ControlState& state,
                  const ControlState& old) {
    if (state.Text != old.Text) static_cast<QGroupBox*>(widget)->setTitle(Marked(state.Text));
}

// ---- Bars, text boxes, lists and the overview ----

QWidget* MakeScrollBar(const KindBinding& b, const ControlRow& row, QWidget* parent) {
    auto* bar = new QScrollBar(parent);
    bar->setOrientation(Qt::Horizontal);
    bar->setRange(0, row.Range.Max);
    bar->setSingleStep(1);
    bar->setPageStep(row.Range.LargeChange);
    bar->setValue(row.Range.Value);
    QObject::connect(bar, &QScrollBar::valueChanged, b.Context, [b](int value) {
        (*b.Shown)[b.At].Value = value;
        b.Session->Change(b.Control, value);
    });
    return bar;
}

void ShowScrollBar(QWidget* widget, const ControlRow&, const ControlState& state,
                   const ControlState& old) {
    if (state.Value != old.Value) {
        const QSignalBlocker blocker(widget);
        static_cast<QScrollBar*>(widget)->setValue(state.Value);
    }
}

QWidget* MakeTextBox(const KindBinding& b, const ControlRow& row, QWidget* parent) {
    auto* text = new QLineEdit(parent);
    text->setFont(FontOf(row.Font));
    QObject::connect(text, &QLineEdit::textChanged, b.Context, [b](const QString& value) {
        (*b.Shown)[b.At].Text = value.toStdString();
        b.Session->Edit(b.Control, (*b.Shown)[b.At].Text);
    });
    QObject::connect(text, &QLineEdit::returnPressed, b.Context,
                     [b] { b.Session->Enter(b.Control); });
    return text;
}

void ShowTextBox(QWidget* widget, const ControlRow&, const ControlState& state,
                 const ControlState& old) {
    auto* box = static_cast<QLineEdit*>(widget);
    if (state.Text != old.Text && box->text().toStdString() != state.Text) {
        const QSignalBlocker blocker(box);
        box->setText(Text(state.Text));
    }
}

QWidget* MakeComboBox(const KindBinding& b, const ControlRow& row, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setFont(FontOf(row.Font));
    QObject::connect(list, &QComboBox::currentIndexChanged, b.Context, [b](int index) {
        (*b.Shown)[b.At].Value = index;
        b.Session->Change(b.Control, index);
    });
    return list;
}

void ShowComboBox(QWidget* widget, const ControlRow&, const ControlState& state,
                  const ControlState& old) {
    auto* list = static_cast<QComboBox*>(widget);
    const QSignalBlocker blocker(list);
    if (state.Items != old.Items) {
        QStringList entries;
        entries.reserve(static_cast<qsizetype>(state.Items.size()));
        for (const std::string& item : state.Items) entries << Text(item);
        list->clear();
        list->addItems(entries);  // one insertion into the list's model
    }
    if (list->currentIndex() != state.Value) list->setCurrentIndex(state.Value);
}

QWidget* MakeTextView(const KindBinding&, const ControlRow& row, QWidget* parent) {
    auto* text = new QPlainTextEdit(parent);
    text->setFont(FontOf(row.Font));
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    return text;
}

void ShowTextView(QWidget* widget, const ControlRow&, const ControlState& state,
                  const ControlState& old) {
    if (state.Text != old.Text)
        static_cast<QPlainTextEdit*>(widget)->setPlainText(Text(state.Text));
}

// ---- The previews, the progress bar and the icon preview ----

QWidget* MakePreview(const KindBinding&, const ControlRow&, QWidget* parent) {
    return new PreviewBox(parent);
}

QWidget* MakeProgressBar(const KindBinding&, const ControlRow&, QWidget* parent) {
    return new ProgressBox(parent);
}

void ShowProgressBar(QWidget* widget, const ControlRow&, const ControlState& state,
                     const ControlState& old) {
    if (state.Value == old.Value && state.Colour == old.Colour) return;
    auto* bar = static_cast<ProgressBox*>(widget);
    if (state.Value < 0) {
        bar->Clear();
    } else {
        bar->FillPercent(state.Value, state.Colour);
    }
}

QWidget* MakeIconPreview(const KindBinding&, const ControlRow&, QWidget* parent) {
    auto* preview = new QLabel(parent);
    preview->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    preview->setAlignment(Qt::AlignCenter);
    return preview;
}

void ShowIconPreview(QWidget* widget, const ControlRow&, const ControlState& state,
                     const ControlState& old) {
    if (state.Value == old.Value && state.Text == old.Text) return;
    auto* preview = static_cast<QLabel*>(widget);
    QPixmap picture;
    if (state.Value >= 0) {
        if (state.Value < kBuiltInIconCount) {
            picture = ArtPixmap(preview::Picture::TrackFileIcon, state.Value, 32, 32,
                                preview->devicePixelRatioF());
        }
    } else if (!state.Text.empty()) {
        // A file that is not a loadable icon leaves the preview empty.
        const QIcon icon(Text(state.Text));
        if (!icon.isNull()) picture = icon.pixmap(32, 32);
    }
    if (picture.isNull()) {
        preview->clear();
    } else {
        preview->setPixmap(picture);
    }
}

// In the order of app::ControlKind.
const std::array<QtControlKind, 16> kKinds{{
    {&MakeFramePanel, nullptr, false},            // Panel
    {&MakeFramePanel, nullptr, false},            // Page
    {&MakeWhitePanel, nullptr, false},            // WhitePanel
    {&MakeLabel, &ShowLabel, false},              // Label
    {&MakePicture, nullptr, false},               // Picture
    {&MakeButton, &ShowButtonText, false},        // Button
    {&MakeCheckBox, &ShowCheckBox, false},        // CheckBox
    {&MakeOption, &ShowOption, false},            // Option
    {&MakeScrollBar, &ShowScrollBar, false},      // ScrollBar
    {&MakeTextBox, &ShowTextBox, false},          // TextBox
    {&MakeComboBox, &ShowComboBox, false},        // ComboBox
    {&MakeTextView, &ShowTextView, true},         // TextView
    {&MakeGroupBox, &ShowGroupBox, false},        // GroupBox
    {&MakePreview, nullptr, false},               // Preview
    {&MakeProgressBar, &ShowProgressBar, false},  // ProgressBar
    {&MakeIconPreview, &ShowIconPreview, false},  // IconPreview
}};

static_assert(static_cast<int>(ControlKind::IconPreview) == 15,
              "one entry of the table per control kind, in the enum's order");

}  // namespace

const QtControlKind& KindOf(ControlKind kind) { return kKinds.at(static_cast<std::size_t>(kind)); }

}  // namespace railkit::qt
