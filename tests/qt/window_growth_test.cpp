// The Qt window that grows: a real resize and maximise move the widgets where the application
// layer arranges them, the previews are drawn at their boxes' pixels, Fit Previews is a ticked
// menu entry, and the window's place is kept between runs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include "app/layout.h"
#include "app/small_previews.h"
#include "app/window_placement.h"
#include "qt/main_window.h"
#include "qt/preview_box.h"
#include "tests/app/scripted_services.h"
#include "tests/qt/window_fixture.h"

namespace railkit::qt {
namespace {

class GrowthTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        trackPath = SampleTrack();
    }
    void Start() {
        Build(services, {trackPath});
        QApplication::processEvents();
    }
    QSize Client() const { return window->centralWidget()->size(); }
    // Resizes the window so that its client area becomes width x height, as a drag of its
    // border does.
    void ResizeClientTo(int width, int height) {
        const QSize client = Client();
        window->resize(window->width() + width - client.width(),
                       window->height() + height - client.height());
        QApplication::processEvents();
    }
    // Every widget of every table stands where the application layer arranges its row for the
    // client area's size.
    void ExpectArranged() {
        const QSize client = Client();
        for (int table = 0; table < app::kTableCount; ++table) {
            const std::span<const app::ControlRow> rows = app::Layout(table);
            const std::vector<app::Rect> places =
                app::Arrange(table, {client.width(), client.height()});
            for (std::size_t i = 0; i < rows.size(); ++i) {
                if (rows[i].Anchoring == app::Anchor::Fixed) continue;
                const QWidget* widget = window->Widget({table, static_cast<int>(i)});
                const app::Rect& r = places[i];
                EXPECT_EQ(widget->geometry(), QRect(r.Left, r.Top, r.Width, r.Height))
                    << app::ObjectName(rows[i]) << " at " << client.width() << " x "
                    << client.height();
            }
        }
    }
    const PreviewBox* Preview(int index) const {
        return static_cast<const PreviewBox*>(window->Widget(
            {app::kFrameTable, app::FindRow(app::Layout(app::kFrameTable), "pbView", index)}));
    }

    QString trackPath;
    app::testing::ScriptedServices services;
};

TEST_F(GrowthTest, AResizeAndAMaximiseArrangeTheWidgetsAndTheirPreviews) {
    Start();
    window->Session().ShowTab(app::PageId::Move);
    QApplication::processEvents();
    ASSERT_EQ(Client(), QSize(633, 445));
    EXPECT_EQ(Preview(0)->Picture().size(), QSize(220, 220));
    EXPECT_EQ(Preview(1)->geometry(), QRect(400, 36, 224, 224));

    ResizeClientTo(761, 520);
    ASSERT_EQ(Client(), QSize(761, 520));
    ExpectArranged();
    // The previews grew by half the extra width and all the extra height; the bar below them
    // followed their bottom and the page's width.
    EXPECT_EQ(Preview(0)->geometry(), QRect(128, 36, 288, 299));
    EXPECT_EQ(Preview(1)->geometry(), QRect(464, 36, 288, 299));
    EXPECT_EQ(window->findChild<QWidget*>("hsTMove")->geometry(), QRect(8, 331, 617, 17));
    EXPECT_EQ(window->findChild<QWidget*>("btnTMove_5")->geometry(), QRect(208, 403, 33, 23));
    // The pictures have the boxes' inner size, drawn by the core at that size.
    const QSize inner = Preview(0)->contentsRect().size() * Preview(0)->devicePixelRatioF();
    EXPECT_EQ(Preview(0)->Picture().size(), inner);
    EXPECT_EQ(window->Session().Preview(1).Width(), inner.width());

    window->showMaximized();
    QApplication::processEvents();
    EXPECT_TRUE(window->isMaximized());
    EXPECT_GE(Client().width(), 633);
    EXPECT_GE(Client().height(), 445);
    ExpectArranged();

    // Smaller than the design size, the client area stays at it.
    window->showNormal();
    QApplication::processEvents();
    ResizeClientTo(500, 300);
    EXPECT_EQ(Client(), QSize(633, 445));
    ExpectArranged();
    EXPECT_EQ(Preview(1)->geometry(), QRect(400, 36, 224, 224));
    EXPECT_EQ(Preview(0)->Picture().size(), QSize(220, 220));
}

TEST_F(GrowthTest, FitPreviewsIsATickedEntryThatRedrawsThePreviews) {
    Start();
    auto* fit = window->findChild<QAction*>("mnuViewFit");
    ASSERT_NE(fit, nullptr);
    EXPECT_TRUE(fit->isCheckable());
    EXPECT_FALSE(fit->isChecked());
    const QImage fixed = Preview(0)->Picture();
    fit->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(fit->isChecked());
    EXPECT_TRUE(window->Session().PreviewsFit());
    EXPECT_NE(Preview(0)->Picture(), fixed);
    EXPECT_EQ(settings.Read(app::kPreviewsFitKey), std::optional<std::string>("1"));
    fit->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(fit->isChecked());
    EXPECT_EQ(Preview(0)->Picture(), fixed);
}

TEST_F(GrowthTest, ThePlaceIsKeptAndRestoredOnlyOnAScreenItFits) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect kept(area.x() + 20, area.y() + 30, 700, 500);
    settings.Write(app::kWindowPlacementKey,
                   app::PlacementText({{kept.x(), kept.y(), kept.width(), kept.height()}, false}));
    Start();
    EXPECT_EQ(window->geometry(), kept);

    // Moved and resized, then closed: the next run finds it there.
    window->setGeometry(area.x() + 10, area.y() + 12, 680, 520);
    QApplication::processEvents();
    ASSERT_TRUE(window->close());
    const std::optional<app::WindowPlacement> saved =
        app::ParsePlacement(settings.Read(app::kWindowPlacementKey).value_or(""));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Normal, (app::Rect{area.x() + 10, area.y() + 12, 680, 520}));
    EXPECT_FALSE(saved->Maximised);

    // A place off every screen: centred at the design size instead.
    settings.Write(app::kWindowPlacementKey,
                   app::PlacementText({{area.right() + 500, area.y(), 700, 500}, false}));
    Start();
    EXPECT_EQ(Client(), QSize(633, 445));
    EXPECT_LE(std::abs(window->frameGeometry().center().x() - area.center().x()), 1);
}

TEST_F(GrowthTest, AMaximisedWindowOpensMaximisedAgain) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    settings.Write(app::kWindowPlacementKey,
                   app::PlacementText({{area.x() + 5, area.y() + 5, 650, 480}, true}));
    Start();
    EXPECT_TRUE(window->isMaximized());
    ASSERT_TRUE(window->close());
    const std::optional<app::WindowPlacement> saved =
        app::ParsePlacement(settings.Read(app::kWindowPlacementKey).value_or(""));
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->Maximised);
    // The normal rectangle is the one to come back to, not the screen's.
    EXPECT_EQ(saved->Normal, (app::Rect{area.x() + 5, area.y() + 5, 650, 480}));
}

}  // namespace
}  // namespace railkit::qt
