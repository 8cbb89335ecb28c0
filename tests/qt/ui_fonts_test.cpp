// The window's fonts resolve to Arial or its metric twin, and the overview's to a fixed pitch.
#include "qt/ui_fonts.h"

#include <gtest/gtest.h>

#include <QFontInfo>

namespace railkit::qt {
namespace {

TEST(UiFontsTest, ArialOrLiberationSansAtEightAndAQuarterPoints) {
    const QFontInfo info(UiFont());
    EXPECT_TRUE(info.family() == "Arial" || info.family() == "Liberation Sans")
        << info.family().toStdString();
    EXPECT_EQ(UiFont().pixelSize(), 11);  // 8.25 pt at 96 dpi
    EXPECT_EQ(UiFont(24).pixelSize(), 32);
    EXPECT_EQ(UiFont(9.75).pixelSize(), 13);
    EXPECT_TRUE(QFontInfo(UiFont(24, true, true)).bold());
}

TEST(UiFontsTest, OverviewFontIsCourierNewOrLiberationMono) {
    const QFontInfo info(FixedFont());
    EXPECT_TRUE(info.family() == "Courier New" || info.family() == "Liberation Mono")
        << info.family().toStdString();
    EXPECT_TRUE(info.fixedPitch());
}

}  // namespace
}  // namespace railkit::qt
