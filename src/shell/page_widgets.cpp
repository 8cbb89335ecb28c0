#include "shell/page_widgets.h"

#include "shell/ui_fonts.h"

namespace railkit::shell {

QString ArrayName(const char* name, int index) {
    return QString::fromLatin1(name) + "_" + QString::number(index);
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, int left, int top,
                  int width, int height, bool bold) {
    auto* label = Place<QLabel>(parent, name, left, top, width, height);
    label->setFont(UiFont(8.25, bold));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QLabel* MakeHelpLabel(QWidget* parent, const QString& name, const QString& text, int left, int top,
                      int width, int height) {
    QLabel* label = MakeLabel(parent, name, text, left, top, width, height);
    label->setWordWrap(true);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text, int left,
                        int top, int width, int height) {
    auto* button = Place<QPushButton>(parent, name, left, top, width, height);
    button->setFont(UiFont());
    button->setText(text);
    button->setAutoDefault(false);
    return button;
}

QCheckBox* MakeCheckBox(QWidget* parent, const QString& name, const QString& text, int left,
                        int top, int width, int height, bool checked) {
    auto* box = Place<QCheckBox>(parent, name, left, top, width, height);
    box->setFont(UiFont());
    box->setText(text);
    box->setChecked(checked);
    return box;
}

QRadioButton* MakeOption(QWidget* parent, const QString& name, const QString& text, int left,
                         int top, int width, int height) {
    auto* option = Place<QRadioButton>(parent, name, left, top, width, height);
    option->setFont(UiFont());
    option->setText(text);
    return option;
}

QScrollBar* MakeScrollBar(QWidget* parent, const QString& name, int left, int top, int width,
                          int height, int max, int largeChange, int value) {
    auto* bar = Place<QScrollBar>(parent, name, left, top, width, height);
    bar->setOrientation(Qt::Horizontal);
    bar->setRange(0, max);
    bar->setSingleStep(1);
    bar->setPageStep(largeChange);
    bar->setValue(value);
    return bar;
}

}  // namespace railkit::shell
