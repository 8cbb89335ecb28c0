#include "qt/main_window.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QUrl>
#include <climits>
#include <cmath>
#include <map>

#include "app/shortcuts.h"
#include "qt/artwork.h"
#include "qt/check_window.h"
#include "qt/click_label.h"
#include "qt/control_kinds.h"
#include "qt/desktop_launch.h"
#include "qt/dialog_focus.h"
#include "qt/frame_panel.h"
#include "qt/large_view_window.h"
#include "qt/preview_box.h"
#include "qt/progress_box.h"
#include "qt/qt_services.h"
#include "qt/ride_analysis_window.h"
#include "qt/ui_fonts.h"

namespace railkit::qt {

using app::ControlKind;
using app::ControlRef;
using app::ControlRow;
using app::ControlState;

namespace {

app::Environment WithLocale(app::Environment environment) {
    const QLocale locale;
    environment.Separators = {locale.groupSeparator().toStdString(),
                              locale.decimalPoint().toStdString()};
    return environment;
}

QString QText(const std::string& text) { return QString::fromStdString(text); }

void Place(QWidget* widget, const app::Rect& place) {
    widget->setGeometry(place.Left, place.Top, place.Width, place.Height);
}

}  // namespace

MainWindow::MainWindow(app::Services& services, const app::Environment& environment,
                       QWidget* parent)
    : QMainWindow(parent), services_(services), session_(services, WithLocale(environment)) {
    setObjectName("frmMain");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowTitle(app::kDesignCaption);
    setWindowIcon(ProgramIcon());
    setFont(UiFont());

    auto* client = new QWidget(this);
    client->setObjectName("frmMainClient");
    // The design size is the least; a larger client area arranges the rows as the session says.
    client->setMinimumSize(app::kClientWidth, app::kClientHeight);
    client->resize(app::kClientWidth, app::kClientHeight);
    client->installEventFilter(this);
    client_ = client;
    setCentralWidget(client);

    BuildTable(app::kFrameTable, client);
    BuildMenus();
    BindExtras();
    setAcceptDrops(true);
    adjustSize();

    session_.AttachView(this, OwnerOf(this));
    for (int table = 0; table < app::kTableCount; ++table) ApplyTable(table);
    ApplyMenus();
    setWindowTitle(QText(session_.Title()));
}

MainWindow::~MainWindow() { session_.AttachView(nullptr, {}); }

void MainWindow::StartUp(const QStringList& arguments) {
    if (!isVisible()) ShowAtSavedPlace();
    // The window is drawn before the first question opens over it.
    QApplication::processEvents();
    std::vector<std::string> words;
    for (const QString& argument : arguments) words.push_back(argument.toStdString());
    session_.StartUp(words);
}

void MainWindow::ShowAtSavedPlace() {
    std::vector<app::Rect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        areas.push_back({area.x(), area.y(), area.width(), area.height()});
    }
    const std::optional<app::WindowPlacement> placement =
        app::PlacementToRestore(session_.SavedPlacement(), areas);
    if (!placement) {
        show();
        CentreOnScreen();
        return;
    }
    const app::Rect& r = placement->Normal;
    setGeometry(r.Left, r.Top, r.Width, r.Height);
    if (placement->Maximised) {
        showMaximized();
    } else {
        show();
    }
}

app::WindowPlacement MainWindow::Placement() const {
    QRect normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    if (!normal.isValid()) normal = geometry();
    return {{normal.x(), normal.y(), normal.width(), normal.height()}, isMaximized()};
}

void MainWindow::ClientResized() {
    if (widgets_[app::kFrameTable].empty()) return;  // not built yet
    session_.ResizeClient({client_->width(), client_->height()});
    // The previews are drawn at the pixels their boxes show on the screen.
    app::PreviewPair pixels;
    for (std::size_t i = 0; i < 2; ++i) {
        const ControlRef box{app::kFrameTable, app::FindRow(app::Layout(app::kFrameTable), "pbView",
                                                            static_cast<int>(i))};
        const QWidget* preview = Widget(box);
        const double ratio = preview->devicePixelRatioF();
        const QRect inner = static_cast<const PreviewBox*>(preview)->contentsRect();
        pixels[i] = {static_cast<int>(std::lround(inner.width() * ratio)),
                     static_cast<int>(std::lround(inner.height() * ratio)), ratio};
    }
    session_.SetPreviewPixels(pixels);
}

void MainWindow::CentreOnScreen() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

QWidget* MainWindow::Widget(ControlRef control) const {
    if (!control.Valid() || control.Table >= app::kTableCount) return nullptr;
    const auto& widgets = widgets_[static_cast<std::size_t>(control.Table)];
    if (control.Row >= static_cast<int>(widgets.size())) return nullptr;
    return widgets[static_cast<std::size_t>(control.Row)];
}

QAction* MainWindow::MenuAction(int menuRow) const {
    if (menuRow < 0 || menuRow >= static_cast<int>(menuActions_.size())) return nullptr;
    return menuActions_[static_cast<std::size_t>(menuRow)];
}

// ---- Building ----

void MainWindow::BuildTable(int table, QWidget* host) {
    const std::span<const ControlRow> rows = app::Layout(table);
    auto& widgets = widgets_[static_cast<std::size_t>(table)];
    auto& shown = shown_[static_cast<std::size_t>(table)];
    widgets.assign(rows.size(), nullptr);
    shown.clear();
    std::map<int, QButtonGroup*> groups;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ControlRow& row = rows[i];
        QWidget* parent = row.Parent >= 0 ? widgets[static_cast<std::size_t>(row.Parent)] : host;
        const ControlRef control{table, static_cast<int>(i)};
        QWidget* widget = MakeWidget(control, row, parent);
        widget->setObjectName(QString::fromStdString(app::ObjectName(row)));
        Place(widget, row.Place);
        if (row.Flags & app::kHidden) widget->setVisible(false);
        if ((row.Flags & app::kDisabled) != 0) widget->setEnabled(false);
        widgets[i] = widget;
        ControlState state = app::InitialState(row);
        // The pictures of these boxes are drawn from the first state, not at creation.
        if (row.Kind == ControlKind::IconPreview) state.Value = INT_MIN;
        shown.push_back(state);
        if (row.Kind == ControlKind::Option && row.Group != 0) {
            QButtonGroup*& group = groups[row.Group];
            if (group == nullptr) group = new QButtonGroup(host);
            group->addButton(static_cast<QRadioButton*>(widget));
        }
        if (row.Kind == ControlKind::Page) BuildTable(row.Argument, widget);
    }
}

QWidget* MainWindow::MakeWidget(ControlRef control, const ControlRow& row, QWidget* parent) {
    KindBinding binding;
    binding.Context = this;
    binding.Session = &session_;
    binding.Control = control;
    binding.Shown = &shown_[static_cast<std::size_t>(control.Table)];
    binding.At = static_cast<std::size_t>(control.Row);
    return KindOf(row.Kind).Make(binding, row, parent);
}

void MainWindow::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->setFont(UiFont());
    const std::span<const app::MenuRow> rows = app::MenuLayout();
    menuActions_.assign(rows.size(), nullptr);
    menuShown_.assign(rows.size(), true);
    std::vector<QMenu*> menus(rows.size(), nullptr);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const app::MenuRow& row = rows[i];
        QMenu* parent = row.Parent >= 0 ? menus[static_cast<std::size_t>(row.Parent)] : nullptr;
        const QString name = QString::fromLatin1(row.Name);
        switch (row.Kind) {
            case app::MenuKind::Menu: {
                QMenu* menu = parent != nullptr ? parent->addMenu(QText(row.Caption))
                                                : bar->addMenu(QText(row.Caption));
                menu->setObjectName(name);
                menus[i] = menu;
                menuActions_[i] = menu->menuAction();
                break;
            }
            case app::MenuKind::Separator:
                menuActions_[i] = parent->addSeparator();
                menuActions_[i]->setObjectName(name);
                break;
            case app::MenuKind::Entry: {
                QAction* action = parent->addAction(QText(row.Caption));
                action->setObjectName(name);
                QList<QKeySequence> keys;
                for (const app::ShortcutRow& shortcut : app::Shortcuts()) {
                    if (name == QLatin1String(shortcut.Menu)) keys << QKeySequence(shortcut.Keys);
                }
                action->setShortcuts(keys);
                action->setCheckable(row.Checkable);
                const int menuRow = static_cast<int>(i);
                connect(action, &QAction::triggered, this,
                        [this, menuRow] { session_.Choose(menuRow); });
                menuActions_[i] = action;
                break;
            }
        }
    }
}

// ---- Drawing what the session says ----

void MainWindow::Changed(const app::Changes& changes) {
    if (changes.Title) setWindowTitle(QText(session_.Title()));
    for (int page = 0; page < app::kPageCount; ++page) {
        if (changes.Pages & (1u << page)) ApplyTable(page);
    }
    if (changes.Frame) {
        ApplyTable(app::kFrameTable);
        // A page's long text is put in when the page is shown.
        ApplyTable(session_.CurrentPage());
    }
    if (changes.Menus) ApplyMenus();
    if (changes.FocusPage) FocusFirstControl(session_.CurrentPage());
    if (changes.Previews) ApplyPreviews();
    const bool analysed = changes.Previews || changes.Title || changes.AnalysisSettings;
    if (analysed && largeView_ != nullptr) largeView_->DocumentChanged();
    if (changes.LargeView) OpenLargeView();
    if (changes.TrackColours && largeView_ != nullptr) {
        largeView_->SetColouring(session_.TrackColouring());
    }
    if (analysed && rideAnalysis_ != nullptr) rideAnalysis_->DocumentChanged();
    if (changes.RideAnalysis) OpenRideAnalysis();
    if (changes.CheckTrack) OpenCheck();
    // Exit closes the window through its close request, so unsaved changes are asked about.
    if (changes.CloseWindow) close();
}

void MainWindow::FocusFirstControl(int page) {
    if (page < 0 || page >= app::kPageCount) return;
    const std::span<const ControlRow> rows = app::Layout(page);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QWidget* widget = Widget({page, static_cast<int>(i)});
        if (widget == nullptr || !app::TakesFocus(rows[i]) || !widget->isVisibleTo(this) ||
            !widget->isEnabled() || widget->focusPolicy() == Qt::NoFocus)
            continue;
        // Of a group of options, Tab reaches the chosen one.
        if (auto* option = qobject_cast<QRadioButton*>(widget); option && !option->isChecked())
            continue;
        widget->setFocus(Qt::OtherFocusReason);
        return;
    }
}

void MainWindow::ApplyTable(int table) {
    const std::size_t count = shown_[static_cast<std::size_t>(table)].size();
    for (std::size_t row = 0; row < count; ++row) ApplyRow({table, static_cast<int>(row)});
}

void MainWindow::ApplyRow(ControlRef control) {
    const ControlRow& row = app::Layout(control.Table)[static_cast<std::size_t>(control.Row)];
    const ControlState& state = session_.State(control);
    ControlState& old =
        shown_[static_cast<std::size_t>(control.Table)][static_cast<std::size_t>(control.Row)];
    if (state == old) return;
    QWidget* widget = Widget(control);
    if (state.Enabled != old.Enabled) widget->setEnabled(state.Enabled);
    if (state.Place != old.Place) Place(widget, state.Place);
    if (state.Visible != old.Visible) {
        widget->setVisible(state.Visible);
        if (state.Visible && row.Kind == ControlKind::Preview) widget->raise();
    }
    const QtControlKind& kind = KindOf(row.Kind);
    if (kind.TextWhenShown && state.Text != old.Text && control.Table != session_.CurrentPage()) {
        const std::string shownText = old.Text;
        old = state;
        old.Text = shownText;
        return;
    }
    if (kind.Show != nullptr) kind.Show(widget, row, state, old);
    old = state;
}

void MainWindow::ApplyMenus() {
    const std::span<const app::MenuRow> rows = app::MenuLayout();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Undo, Redo and the recent files name what they do.
        const QString text = QText(session_.MenuText(static_cast<int>(i)));
        const bool visible = session_.MenuVisible(static_cast<int>(i));
        if (menuTexts_.size() != rows.size()) {
            menuTexts_.assign(rows.size(), QString());
            menuVisible_.assign(rows.size(), true);
        }
        if (rows[i].Kind == app::MenuKind::Entry && menuTexts_[i] != text) {
            menuTexts_[i] = text;
            menuActions_[i]->setText(text);
        }
        if (menuVisible_[i] != visible) {
            menuVisible_[i] = visible;
            menuActions_[i]->setVisible(visible);
        }
        if (rows[i].Checkable) {
            menuActions_[i]->setChecked(session_.MenuChecked(static_cast<int>(i)));
        }
        const bool enabled = session_.MenuEnabled(static_cast<int>(i));
        if (menuShown_[i] == enabled) continue;
        menuShown_[i] = enabled;
        menuActions_[i]->setEnabled(enabled);
        if (QMenu* menu = menuActions_[i]->menu()) menu->setEnabled(enabled);
    }
}

void MainWindow::ApplyPreviews() {
    for (int i = 0; i < 2; ++i) {
        const ControlRef box{app::kFrameTable,
                             app::FindRow(app::Layout(app::kFrameTable), "pbView", i)};
        static_cast<PreviewBox*>(Widget(box))
            ->SetPicture(session_.Preview(i), session_.PreviewArea(i).Scale);
    }
}

void MainWindow::OpenRideAnalysis() {
    if (rideAnalysis_ == nullptr) rideAnalysis_ = new RideAnalysisWindow(session_, services_, this);
    rideAnalysis_->Present();
}

void MainWindow::OpenLargeView() {
    if (largeView_ == nullptr) largeView_ = new LargeViewWindow(session_, services_, this);
    largeView_->Present();
}

void MainWindow::OpenCheck() {
    if (check_ == nullptr) {
        check_ = new CheckWindow(
            [this](const Vector3& point) {
                OpenLargeView();
                largeView_->ShowPlace(point);
            },
            this);
    }
    check_->Present(session_.Check());
}

void MainWindow::BindExtras() {
    for (int i = 0; i < 2; ++i) {
        Widget({app::kFrameTable, app::FindRow(app::Layout(app::kFrameTable), "pbView", i)})
            ->installEventFilter(this);
    }
    // The keyboard: every bar takes focus (arrows, Page Up/Down, Home/End move it), Enter presses
    // a focused button, F10 reaches the menu bar.
    for (int table = 0; table < app::kTableCount; ++table) {
        const std::span<const ControlRow> rows = app::Layout(table);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            QWidget* widget = Widget({table, static_cast<int>(i)});
            if (rows[i].Kind == ControlKind::ScrollBar) {
                widget->setFocusPolicy(Qt::StrongFocus);
                widget->installEventFilter(this);
            }
            if (rows[i].Kind == ControlKind::Button) widget->installEventFilter(this);
        }
    }
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, [this] {
        if (!menuBar()->actions().isEmpty())
            menuBar()->setActiveAction(menuBar()->actions().first());
    });
    // A double-click or Enter on a page's amount bar or its label asks for an exact amount.
    for (int page = 0; page < app::kPageCount; ++page) {
        const app::PageModel& model = session_.Page(page);
        if (model.AmountBar() < 0) continue;
        for (int row : {model.AmountBar(), model.AmountLabel()}) {
            QWidget* widget = Widget({page, row});
            widget->installEventFilter(this);
            widget->setProperty("railkitAmountPage", page);
        }
    }
}

void MainWindow::AskAmount(int page) {
    if (page < 0 || page >= app::kPageCount) return;
    const app::PageModel& model = session_.Page(page);
    if (model.AmountBar() < 0) return;
    // The page's question ("Distance to Move:"), with the amount its label shows.
    const ControlState& label = session_.State({page, model.AmountLabel()});
    bool ok = false;
    const DialogFocus focus(this);
    const QString text =
        QInputDialog::getText(this, QText(app::PageTitle(page)), QText(model.AmountQuestion()),
                              QLineEdit::Normal, QText(label.Text), &ok);
    if (ok) session_.EnterAmount(page, text.toStdString());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_) {
        if (event->type() == QEvent::Resize) {
            ClientResized();
        }
        return QMainWindow::eventFilter(watched, event);
    }
    const QVariant amountPage = watched->property("railkitAmountPage");
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (amountPage.isValid()) {
            AskAmount(amountPage.toInt());
        } else {
            session_.RequestLargeView();  // a preview
        }
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* button = qobject_cast<QPushButton*>(watched);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (button != nullptr && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            button->click();
            return true;
        }
        // A horizontal bar moves a small step with Left and Right, as Up and Down do.
        auto* bar = qobject_cast<QScrollBar*>(watched);
        if (bar != nullptr && (key == Qt::Key_Left || key == Qt::Key_Right)) {
            bar->triggerAction(key == Qt::Key_Left ? QAbstractSlider::SliderSingleStepSub
                                                   : QAbstractSlider::SliderSingleStepAdd);
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && amountPage.isValid()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            AskAmount(amountPage.toInt());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// The local files of a drop, as UTF-8 paths.
std::vector<std::string> DroppedFiles(const QMimeData* mime) {
    std::vector<std::string> paths;
    if (mime == nullptr) return paths;
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
    }
    return paths;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // A track or element by its extension, or by its tag when it has neither.
    for (const std::string& path : DroppedFiles(event->mimeData())) {
        if (app::FileTypeOfFile(path) != app::FileType::Unknown) {
            event->acceptProposedAction();
            return;
        }
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    const std::vector<std::string> paths = DroppedFiles(event->mimeData());
    event->acceptProposedAction();
    session_.OpenDropped(paths);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (session_.RequestClose()) {
        session_.RememberPlacement(Placement());
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace railkit::qt
