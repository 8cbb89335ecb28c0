// The framed panel's raised edge.
#include "qt/frame_panel.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

namespace railkit::qt {
namespace {

TEST(FramePanelTest, EdgesOnFirstAndLastPixelRowsAndColumns) {
    FramePanel panel;
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Light, QColor(250, 250, 250));
    palette.setColor(QPalette::Shadow, QColor(10, 10, 10));
    palette.setColor(QPalette::Window, QColor(128, 128, 128));
    panel.setPalette(palette);
    panel.resize(100, 50);
    const QImage image = panel.grab().toImage();
    ASSERT_EQ(image.size(), QSize(100, 50));

    const QColor highlight(250, 250, 250), shadow(10, 10, 10), inside(128, 128, 128);
    EXPECT_EQ(image.pixelColor(50, 0), highlight);
    EXPECT_EQ(image.pixelColor(0, 25), highlight);
    EXPECT_EQ(image.pixelColor(99, 25), shadow);
    EXPECT_EQ(image.pixelColor(50, 49), shadow);
    EXPECT_EQ(image.pixelColor(50, 25), inside);
    EXPECT_EQ(image.pixelColor(1, 1), inside);
    EXPECT_EQ(image.pixelColor(98, 48), inside);
}

TEST(FramePanelTest, BorderFollowsEveryResize) {
    FramePanel panel;
    panel.resize(100, 50);
    panel.show();
    panel.resize(30, 20);
    EXPECT_EQ(panel.Border()[2], QLine(29, 0, 29, 19));
    EXPECT_EQ(panel.Border()[3], QLine(0, 19, 29, 19));
    EXPECT_EQ(FrameBorderLines(100, 50)[0], QLine(0, 0, 99, 0));
    EXPECT_EQ(FrameBorderLines(100, 50)[1], QLine(0, 0, 0, 49));
}

}  // namespace
}  // namespace railkit::qt
