// The Qt view's binding to the application layer: every table row became a widget with its object
// name, caption and place; the user's clicks, ticks, drags and typing reach the session; and the
// session's states reach the widgets. The rules themselves are tested in tests/app.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "qt/main_window.h"
#include "qt/preview_box.h"
#include "qt/progress_box.h"
#include "qt/ui_fonts.h"
#include "tests/app/scripted_services.h"
#include "tests/qt/window_fixture.h"

namespace railkit::qt {
namespace {

using app::ControlKind;
using app::ControlRef;
using app::ControlRow;

// Scripted answers, and pending events handled by Qt as the real window does.
class QtScriptedServices : public app::testing::ScriptedServices {
  public:
    void ProcessPendingEvents() override {
        ScriptedServices::ProcessPendingEvents();
        QApplication::processEvents();
    }
};

class WindowTest : public WindowFixture {
  protected:
    void Start(const QStringList& arguments = {}) {
        Build(services, arguments);
        window->show();
        QApplication::processEvents();
    }

    static void Touch(const std::string& path, const std::string& content = "x") {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content.data(), static_cast<qint64>(content.size()));
    }

    template <class T>
    T* Find(const char* name) const {
        T* widget = window->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << "no control " << name;
        return widget;
    }
    // Clicks the named control with the left mouse button (a box on its box).
    void Click(const char* name) {
        QWidget* widget = Find<QWidget>(name);
        if (widget == nullptr) return;
        const bool box = qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget);
        const QPoint at = box ? QPoint(6, widget->height() / 2) : widget->rect().center();
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
    }
    const app::ControlState& Model(const char* name) const {
        return window->Session().State(app::FindControl(name));
    }
    app::Session& Session() { return window->Session(); }

    QtScriptedServices services;
};

// ---- Every table row became a widget ----

class TableWidgetsTest : public WindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(TableWidgetsTest, EveryRowIsAWidgetWithItsNameCaptionPlaceAndFont) {
    Start();
    const int table = GetParam();
    const std::span<const ControlRow> rows = app::Layout(table);
    const std::string host =
        table == app::kFrameTable ? "frmMainClient" : "ucFTab_" + std::to_string(table);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ControlRow& row = rows[i];
        const std::string name = app::ObjectName(row);
        SCOPED_TRACE(name);
        QWidget* widget = window->Widget({table, static_cast<int>(i)});
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(window->findChild<QWidget*>(QString::fromStdString(name)), widget);
        EXPECT_EQ(widget->geometry(),
                  QRect(row.Place.Left, row.Place.Top, row.Place.Width, row.Place.Height));
        const std::string parent =
            row.Parent >= 0 ? app::ObjectName(rows[static_cast<std::size_t>(row.Parent)]) : host;
        EXPECT_EQ(widget->parentWidget()->objectName().toStdString(), parent);
        const QString caption = QString::fromStdString(row.Caption);
        const QString shown = QString::fromStdString(app::DisplayText(row.Caption));
        switch (row.Kind) {
            case ControlKind::Label:
                // The caption, or what the session has put there since (lblTitle, lblTMove).
                EXPECT_EQ(qobject_cast<QLabel*>(widget)->text().toStdString(),
                          Model(name.c_str()).Text);
                if (name != "lblTitle" && !caption.isEmpty()) {
                    EXPECT_EQ(qobject_cast<QLabel*>(widget)->text(), shown);
                }
                break;
            case ControlKind::Button:
            case ControlKind::CheckBox:
            case ControlKind::Option:
                EXPECT_EQ(qobject_cast<QAbstractButton*>(widget)->text(), caption);
                break;
            case ControlKind::GroupBox:
                EXPECT_EQ(qobject_cast<QGroupBox*>(widget)->title(), caption);
                break;
            case ControlKind::Picture:
                if (row.Flags & app::kClickable) {
                    EXPECT_EQ(widget->toolTip(), shown);
                }
                EXPECT_FALSE(qobject_cast<QLabel*>(widget)->pixmap().isNull());
                break;
            default:
                break;
        }
        if (row.Kind == ControlKind::CheckBox) {
            EXPECT_EQ(qobject_cast<QCheckBox*>(widget)->isChecked(),
                      Model(name.c_str()).Value != 0);
        }
        if (row.Kind == ControlKind::ScrollBar) {
            auto* bar = qobject_cast<QScrollBar*>(widget);
            EXPECT_EQ(bar->maximum(), row.Range.Max);
            EXPECT_EQ(bar->pageStep(), row.Range.LargeChange);
            EXPECT_EQ(bar->value(), row.Range.Value);
        }
        const bool textual = row.Kind != ControlKind::Panel && row.Kind != ControlKind::Page &&
                             row.Kind != ControlKind::WhitePanel &&
                             row.Kind != ControlKind::Picture && row.Kind != ControlKind::Preview &&
                             row.Kind != ControlKind::ProgressBar &&
                             row.Kind != ControlKind::IconPreview;
        if (textual) {
            const QFont expected = row.Font.Mono
                                       ? FixedFont()
                                       : UiFont(row.Font.Points, row.Font.Bold, row.Font.Italic);
            EXPECT_EQ(widget->font().pixelSize(), expected.pixelSize());
            EXPECT_EQ(widget->font().bold(), expected.bold());
            EXPECT_EQ(QFontInfo(widget->font()).fixedPitch(), row.Font.Mono);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, TableWidgetsTest, ::testing::Range(0, app::kTableCount),
                         [](const auto& info) {
                             return info.param == app::kFrameTable
                                        ? std::string("Frame")
                                        : "Page" + std::to_string(info.param);
                         });

TEST_F(WindowTest, MainWindowOpensAtItsDesignSizeAndGrowsButNeverShrinks) {
    Start();
    EXPECT_EQ(window->objectName(), "frmMain");
    EXPECT_EQ(window->windowTitle(), "NoLimits Rail-Kit");
    EXPECT_EQ(window->centralWidget()->size(), QSize(633, 445));
    EXPECT_EQ(window->centralWidget()->minimumSize(), QSize(633, 445));
    EXPECT_GT(window->maximumSize().width(), window->minimumSize().width());
    EXPECT_GT(window->maximumSize().height(), window->minimumSize().height());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
    window->resize(300, 200);
    QApplication::processEvents();
    EXPECT_EQ(window->centralWidget()->size(), QSize(633, 445));
}

TEST_F(WindowTest, EveryMenuRowIsAnActionWithItsNameAndCaption) {
    Start();
    const auto rows = app::MenuLayout();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].Name);
        QAction* action = window->MenuAction(static_cast<int>(i));
        ASSERT_NE(action, nullptr);
        if (rows[i].Kind == app::MenuKind::Menu) {
            ASSERT_NE(action->menu(), nullptr);
            EXPECT_EQ(action->menu()->objectName(), rows[i].Name);
        } else {
            EXPECT_EQ(action->objectName(), rows[i].Name);
        }
        if (rows[i].Kind == app::MenuKind::Separator) {
            EXPECT_TRUE(action->isSeparator());
        } else {
            EXPECT_EQ(action->text(), rows[i].Caption);
        }
    }
    EXPECT_EQ(Find<QMenu>("mnuHI")->actions().size(), 8);
}

// ---- What the user does reaches the session ----

TEST_F(WindowTest, ClicksOnLabelsButtonsAndBoxesReachTheSession) {
    Start({SampleTrack("a.nltrack")});
    Click("lblTrackTools_5");
    EXPECT_EQ(Session().CurrentPage(), 6);
    Click("chkTMirror");  // untick: mirror without the supports
    EXPECT_EQ(Model("chkTMirror").Value, 0);
    const track::TrackRecord before = Session().Doc().Track;
    Click("btnTMirror_1");
    EXPECT_EQ(Session().Doc().Track.Nodes[1].Pos.X, -before.Nodes[1].Pos.X);
    EXPECT_EQ(Session().Doc().Track.FreeNodes[0].X, before.FreeNodes[0].X);
    EXPECT_EQ(window->windowTitle(), "NoLimits Rail-Kit: a.nltrack*");
}

TEST_F(WindowTest, BarArrowMovesTheModelAndItsLabelFollows) {
    Start({SampleTrack()});
    Click("lblTrackTools_2");
    QScrollBar* move = Find<QScrollBar>("hsTMove");
    EXPECT_EQ(Find<QLabel>("lblTMove")->text(), "5.00 meters.");
    // A click on the bar's right arrow adds one small change.
    QTest::mouseClick(move, Qt::LeftButton, Qt::NoModifier,
                      QPoint(move->width() - 4, move->height() / 2));
    EXPECT_EQ(Model("hsTMove").Value, 501);
    EXPECT_EQ(Find<QLabel>("lblTMove")->text(), "5.01 meters.");
}

TEST_F(WindowTest, ListSelectionTypingAndEnterReachTheRenamer) {
    track::TrackRecord track = railkit::testing::MakeSampleTrack();
    track.Objects.resize(3);
    track.Objects[0].FileName = "Tree.3DS";
    track.Objects[1].FileName = "tree.3ds";
    track.Objects[2].FileName = "Rock.3ds";
    track.ObjectCount = 3;
    Start({SampleTrack("Objects.nltrack", track)});
    Click("lblTrackTools_10");
    QComboBox* list = Find<QComboBox>("cmbTDSRenamer");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(2), "Object 03");
    list->setCurrentIndex(2);
    EXPECT_EQ(Find<QLineEdit>("txtTDSRenamer")->text(), "Rock.3ds");
    EXPECT_EQ(Find<QLabel>("lblTDSRenamer")->text(), "Rock.3ds");
    QLineEdit* text = Find<QLineEdit>("txtTDSRenamer");
    text->selectAll();
    QTest::keyClicks(text, "Stone.3ds");
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(Session().Doc().Track.Objects[2].FileName, "Stone.3ds");
    // After the rename the list is back at its first entry.
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(text->text(), "Tree.3DS");
}

TEST_F(WindowTest, OptionsAndBrowseReachTheAssociationPage) {
    Start();
    Click("lblNolimitsTools_1");
    EXPECT_FALSE(Find<QLabel>("imgNLAssoc")->pixmap().isNull());
    EXPECT_FALSE(Find<QLineEdit>("txtNLAssoc")->isEnabled());
    Click("optNLAssocIcon_7");
    EXPECT_EQ(Model("optNLAssocIcon_7").Value, 1);
    EXPECT_FALSE(Find<QRadioButton>("optNLAssocIcon_0")->isChecked());
    EXPECT_TRUE(Find<QLabel>("imgNLAssoc")->pixmap().isNull());
    EXPECT_TRUE(Find<QLineEdit>("txtNLAssoc")->isEnabled());
    const std::string icon = Path("mine.ico");
    Touch(icon);
    services.QueueFile(icon);
    Click("btnNLAssocBrowse");
    EXPECT_EQ(Find<QLineEdit>("txtNLAssoc")->text().toStdString(), icon);
    Click("optNLAssocDblClk_1");
    EXPECT_FALSE(Find<QCheckBox>("chkNLAssocRtClk_1")->isEnabled());
    EXPECT_TRUE(Find<QCheckBox>("chkNLAssocRtClk_0")->isEnabled());
}

TEST_F(WindowTest, MenusReachTheSessionAndExitClosesThroughTheQuestion) {
    Start({SampleTrack("a.nltrack")});
    Find<QAction>("mnuTTunnel")->trigger();
    EXPECT_EQ(Session().CurrentPage(), 7);
    Click("btnTTunnel_0");
    services.QueueAnswer(app::MessageAnswer::Cancel);
    Find<QAction>("mnuExit")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(services.messages.back().Title, "Unsaved Changes");
    EXPECT_EQ(services.messages.back().Owner.Native, window.get());
    services.QueueAnswer(app::MessageAnswer::No);
    Find<QAction>("mnuExit")->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(services.Drained());
}

// ---- The session's states reach the widgets ----

TEST_F(WindowTest, PagesMarkerMenusAndLabelsFollowTheSession) {
    Start();
    EXPECT_FALSE(Find<QMenu>("mnuT")->menuAction()->isEnabled());
    EXPECT_FALSE(Find<QAction>("mnuSaveAs")->isEnabled());
    EXPECT_FALSE(Find<QLabel>("lblTrackTools_0")->isEnabled());
    EXPECT_FALSE(Find<QLabel>("lblIndicator")->isVisible());
    Click("lblTrackTools_0");  // a disabled label does not react
    EXPECT_EQ(Session().CurrentPage(), 0);

    services.QueueFile(SampleTrack().toStdString());
    Click("imgToolBar_0");
    EXPECT_TRUE(Find<QMenu>("mnuT")->menuAction()->isEnabled());
    EXPECT_TRUE(Find<QAction>("mnuSaveAs")->isEnabled());
    EXPECT_EQ(window->windowTitle(), "NoLimits Rail-Kit: Sample.nltrack");
    Click("lblTrackTools_9");
    EXPECT_TRUE(Find<QWidget>("ucFTab_14")->isVisible());
    EXPECT_FALSE(Find<QWidget>("ucFTab_0")->isVisible());
    EXPECT_EQ(Find<QLabel>("lblTitle")->text(), "Track Tool: Node Smoother");
    EXPECT_TRUE(Find<QLabel>("lblIndicator")->isVisible());
    EXPECT_EQ(Find<QLabel>("lblIndicator")->y(), Find<QLabel>("lblTrackTools_9")->y());
    EXPECT_FALSE(Find<QWidget>("pbView_0")->isVisible());
    Click("lblTrackTools_3");
    EXPECT_TRUE(Find<QWidget>("pbView_0")->isVisible());
    EXPECT_TRUE(Find<QWidget>("pbView_1")->isVisible());
}

TEST_F(WindowTest, PreviewsShowTheSessionsPictures) {
    Start({SampleTrack()});
    Click("lblTrackTools_2");
    for (int i = 0; i < 2; ++i) {
        const QImage shown = Find<PreviewBox>(i == 0 ? "pbView_0" : "pbView_1")->Picture();
        const preview::RasterSurface& drawn = Session().Preview(i);
        ASSERT_EQ(shown.size(), QSize(drawn.Width(), drawn.Height()));
        int differ = 0;
        for (int y = 0; y < drawn.Height(); ++y) {
            for (int x = 0; x < drawn.Width(); ++x) {
                const preview::Rgb c = drawn.PixelAt(x, y);
                differ += shown.pixelColor(x, y) != QColor(c.R, c.G, c.B);
            }
        }
        EXPECT_EQ(differ, 0) << i;
    }
}

TEST_F(WindowTest, OverviewReportIsShownInAFixedFontWhenItsPageIs) {
    Start({SampleTrack()});
    auto* text = Find<QPlainTextEdit>("txtOverview");
    Click("lblTrackTools_0");
    EXPECT_TRUE(text->toPlainText().startsWith("File Name...: Sample\n"));
    EXPECT_TRUE(QFontInfo(text->font()).fixedPitch());
    Click("lblTrackTools_1");
    Click("chkRemove_0");
    Click("btnRemove_2");
    Click("lblTrackTools_0");
    EXPECT_TRUE(text->toPlainText().contains("Track Length........: 0.00 meters."));
}

TEST_F(WindowTest, OrganizerRunDrawsItsProgressWithTheButtonDisabled) {
    const std::string env = install + "Environments/";
    QDir().mkpath(QString::fromStdString(env));
    Touch(env + "Alpine.env", "sky.texture.path = Environments/alpine_sky.bmp\r\n");
    Touch(env + "alpine_sky.bmp", "BMPDATA");
    Start();
    Click("lblNolimitsTools_0");
    EXPECT_EQ(Find<QLabel>("lblNLEnvOrganize_1")->text(), "1");
    QPushButton* button = Find<QPushButton>("btnNLEnvOrganize");
    ASSERT_TRUE(button->isEnabled());
    bool enabledDuringRun = true;
    services.onPendingEvents = [&] { enabledDuringRun = button->isEnabled(); };
    services.QueueAnswer(app::MessageAnswer::Yes);  // to the organizer's plan
    Click("btnNLEnvOrganize");
    EXPECT_FALSE(enabledDuringRun);
    EXPECT_EQ(Find<QLabel>("lblNLEnvOrganize_1")->text(), "0");
    EXPECT_FALSE(button->isEnabled());
    // The bar ends green over its whole width.
    const QImage bar = Find<ProgressBox>("pbNLEnvOrganize")->Picture();
    EXPECT_EQ(bar.pixelColor(0, 0), QColor(0, 255, 0));
    EXPECT_EQ(bar.pixelColor(bar.width() - 1, bar.height() - 1), QColor(0, 255, 0));
}

}  // namespace
}  // namespace railkit::qt
