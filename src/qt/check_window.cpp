#include "qt/check_window.h"

#include <QVBoxLayout>

namespace railkit::qt {

CheckWindow::CheckWindow(std::function<void(const Vector3&)> showPlace, QWidget* parent)
    : SecondaryWindow(parent), showPlace_(std::move(showPlace)) {
    setObjectName("frmCheck");
    setWindowTitle(QString::fromUtf8(app::kCheckTitle));
    auto* layout = new QVBoxLayout(this);
    summary_ = new QLabel(this);
    summary_->setObjectName("lblCheckSummary");
    lines_ = new QListWidget(this);
    lines_->setObjectName("lstCheck");
    layout->addWidget(summary_);
    layout->addWidget(lines_);
    resize(560, 320);
    connect(lines_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { Activate(lines_->row(item)); });
    connect(lines_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { Activate(lines_->row(item)); });
}

void CheckWindow::Present(const app::CheckList& list) {
    list_ = list;
    summary_->setText(QString::fromStdString(list_.Summary));
    lines_->clear();
    for (const app::CheckLine& line : list_.Lines) {
        lines_->addItem(QString::fromStdString(line.Text));
    }
    ShowInFront();
}

void CheckWindow::Activate(int row) {
    if (row < 0 || row >= static_cast<int>(list_.Lines.size())) return;
    const app::CheckLine& line = list_.Lines[static_cast<std::size_t>(row)];
    if (line.Place && showPlace_) showPlace_(*line.Place);
}

}  // namespace railkit::qt
