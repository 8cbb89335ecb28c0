// The layout tables: names, containers, places, ids and the menus.
#include "app/layout.h"

#include <gtest/gtest.h>

#include <set>

namespace railkit::app {
namespace {

bool IsContainer(ControlKind kind) {
    return kind == ControlKind::Panel || kind == ControlKind::WhitePanel ||
           kind == ControlKind::GroupBox;
}

TEST(LayoutTest, EveryObjectNameIsUniqueAndFoundAgain) {
    std::set<std::string> names;
    for (int table = 0; table < kTableCount; ++table) {
        const auto rows = Layout(table);
        ASSERT_FALSE(rows.empty()) << table;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::string name = ObjectName(rows[i]);
            EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
            EXPECT_EQ(FindControl(name), (ControlRef{table, static_cast<int>(i)})) << name;
        }
    }
    EXPECT_FALSE(FindControl("frmMain").Valid());
    EXPECT_FALSE(FindControl("lblTrackTools_11").Valid());
    EXPECT_TRUE(Layout(kTableCount).empty());
}

TEST(LayoutTest, ChildrenStandInsideAnEarlierContainer) {
    for (int table = 0; table < kTableCount; ++table) {
        const auto rows = Layout(table);
        // A page's controls lie inside the page (505 x 409), the frame's inside the client area.
        const Rect host =
            table == kFrameTable ? Rect{0, 0, kClientWidth, kClientHeight} : Rect{0, 0, 505, 409};
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const ControlRow& row = rows[i];
            Rect outer = host;
            if (row.Parent >= 0) {
                ASSERT_LT(row.Parent, static_cast<int>(i)) << ObjectName(row);
                const ControlRow& parent = rows[static_cast<std::size_t>(row.Parent)];
                EXPECT_TRUE(IsContainer(parent.Kind)) << ObjectName(row);
                outer = {0, 0, parent.Place.Width, parent.Place.Height};
            }
            EXPECT_GE(row.Place.Left, outer.Left) << ObjectName(row);
            EXPECT_GE(row.Place.Top, outer.Top) << ObjectName(row);
            EXPECT_LE(row.Place.Left + row.Place.Width, outer.Width) << ObjectName(row);
            EXPECT_LE(row.Place.Top + row.Place.Height, outer.Height) << ObjectName(row);
        }
    }
}

TEST(LayoutTest, ControlIdsRoundTripAndStayApart) {
    std::set<int> ids;
    for (int table = 0; table < kTableCount; ++table) {
        for (int row = 0; row < static_cast<int>(Layout(table).size()); ++row) {
            const int id = ControlId({table, row});
            EXPECT_GE(id, kControlIdBase);
            EXPECT_TRUE(ids.insert(id).second);
            EXPECT_EQ(ControlFromId(id), (ControlRef{table, row}));
        }
    }
    EXPECT_FALSE(ControlFromId(kControlIdBase - 1).Valid());
    EXPECT_FALSE(ControlFromId(kControlIdBase + 255).Valid());  // past the start page's rows
    EXPECT_EQ(ControlId({}), 0);
}

struct PlaceCase {
    const char* Name;
    Rect Place;  // relative to the containing panel
};

class LayoutPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(LayoutPlaceTest, ControlStandsAtItsPlace) {
    const ControlRef control = FindControl(GetParam().Name);
    ASSERT_TRUE(control.Valid());
    EXPECT_EQ(Layout(control.Table)[static_cast<std::size_t>(control.Row)].Place, GetParam().Place);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, LayoutPlaceTest,
    ::testing::Values(
        PlaceCase{"ucFrame1", {4, 4, 117, 437}}, PlaceCase{"ucFrame2", {124, 4, 505, 25}},
        PlaceCase{"imgToolBar_0", {4, 4, 16, 16}}, PlaceCase{"imgToolBar_1", {28, 4, 16, 16}},
        PlaceCase{"lblTitle", {236, 6, 265, 13}}, PlaceCase{"Label1", {4, 4, 101, 13}},
        PlaceCase{"lblTrackTools_0", {12, 40, 89, 13}},
        PlaceCase{"lblTrackTools_9", {12, 184, 97, 13}}, PlaceCase{"Label3", {8, 224, 89, 13}},
        PlaceCase{"lblElementTools_1", {12, 256, 89, 13}},
        PlaceCase{"lblNolimitsTools_1", {12, 312, 89, 13}},
        PlaceCase{"lblIndicator", {4, 40, 6, 14}}, PlaceCase{"ucFTab_0", {124, 32, 505, 409}},
        PlaceCase{"ucFTab_15", {124, 32, 505, 409}}, PlaceCase{"pbView_0", {128, 36, 224, 224}},
        PlaceCase{"pbView_1", {400, 36, 224, 224}}, PlaceCase{"picAbout", {4, 4, 497, 401}},
        PlaceCase{"imgLogo", {108, 8, 290, 90}}, PlaceCase{"lblAboutName", {8, 108, 489, 37}},
        PlaceCase{"lblAboutVersion", {8, 140, 489, 17}},
        PlaceCase{"chkRemove_12", {16, 164, 220, 17}}, PlaceCase{"hsTMove", {8, 256, 489, 17}},
        PlaceCase{"btnTMove_5", {208, 328, 33, 23}}, PlaceCase{"btnERotate_2", {216, 298, 97, 23}},
        PlaceCase{"optNLAssocIcon_7", {36, 172, 140, 18}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(LayoutTest, CaptionsFontsAndFirstStates) {
    const auto check = [](const char* name) -> const ControlRow& {
        const ControlRef c = FindControl(name);
        EXPECT_TRUE(c.Valid()) << name;
        return Layout(c.Table)[static_cast<std::size_t>(c.Row)];
    };
    EXPECT_STREQ(check("lblTrackTools_9").Caption, "Node Smoother");
    EXPECT_EQ(check("lblTrackTools_9").Argument, 14);
    EXPECT_EQ(check("lblTrackTools_8").Argument, 9);
    EXPECT_EQ(check("lblNolimitsTools_1").Argument, 13);
    EXPECT_EQ(check("imgToolBar_1").Action, Command::SaveAs);
    EXPECT_TRUE(check("lblTitle").Font.Bold);
    EXPECT_TRUE(check("lblTitle").Flags & kAlignRight);
    EXPECT_TRUE(check("lblIndicator").Flags & kHidden);
    EXPECT_EQ(check("lblAboutName").Font, (FontStyle{24, true, true}));
    EXPECT_TRUE(check("txtOverview").Font.Mono);
    EXPECT_TRUE(check("chkTMove").Flags & kChecked);
    EXPECT_FALSE(check("chkRemove_0").Flags & kChecked);
    EXPECT_EQ(check("hsTScale").Range.Max, 20000);
    EXPECT_EQ(check("hsTScale").Range.LargeChange, 100);
    EXPECT_EQ(check("hsTScale").Range.Value, 10000);
    EXPECT_EQ(check("optNLAssocIcon_3").Group, check("optNLAssocIcon_0").Group);
    EXPECT_NE(check("optNLAssocIcon_3").Group, check("optNLAssocDblClk_0").Group);
    EXPECT_STREQ(check("btnTMirror_0").Caption, "Mirror North && South");
}

TEST(LayoutTest, TabStopsInTableOrder) {
    std::vector<std::string> stops;
    for (const ControlRow& row : Layout(3)) {
        if (TakesFocus(row)) stops.push_back(ObjectName(row));
    }
    EXPECT_EQ(stops,
              (std::vector<std::string>{"hsTMove", "chkTMove", "btnTMove_0", "btnTMove_1",
                                        "btnTMove_2", "btnTMove_3", "btnTMove_4", "btnTMove_5"}));
    // The frame: the tool column from top to bottom, then the toolbar pictures; the headings,
    // the marker, the title and the previews take no focus.
    std::vector<std::string> frameStops;
    for (const ControlRow& row : Layout(kFrameTable)) {
        if (TakesFocus(row)) frameStops.push_back(ObjectName(row));
    }
    std::vector<std::string> expected;
    for (int i = 0; i < 11; ++i) expected.push_back("lblTrackTools_" + std::to_string(i));
    expected.insert(expected.end(), {"lblElementTools_0", "lblElementTools_1", "lblNolimitsTools_0",
                                     "lblNolimitsTools_1", "imgToolBar_0", "imgToolBar_1"});
    EXPECT_EQ(frameStops, expected);
}

TEST(LayoutTest, DisplayTextDropsAccessMarks) {
    EXPECT_EQ(DisplayText("Mirror North && South"), "Mirror North & South");
    EXPECT_EQ(DisplayText("&File"), "File");
    EXPECT_EQ(DisplayText("a&&&b"), "a&b");
    EXPECT_EQ(DisplayText(""), "");
}

TEST(LayoutTest, PageTitlesAndPreviews) {
    EXPECT_STREQ(PageTitle(0), "About NoLimits Rail-Kit...");
    EXPECT_STREQ(PageTitle(14), "Track Tool: Node Smoother");
    EXPECT_STREQ(PageTitle(16), "");
    for (int page = 0; page < kPageCount; ++page) {
        const bool expected =
            page == 3 || page == 4 || page == 5 || page == 6 || page == 10 || page == 11;
        EXPECT_EQ(PageShowsPreviews(page), expected) << page;
    }
}

TEST(MenuLayoutTest, MenusNamesAndActions) {
    const auto menus = MenuLayout();
    std::set<std::string> names;
    for (std::size_t i = 0; i < menus.size(); ++i) {
        EXPECT_TRUE(names.insert(menus[i].Name).second) << menus[i].Name;
        if (menus[i].Parent >= 0) {
            ASSERT_LT(menus[i].Parent, static_cast<int>(i));
            EXPECT_EQ(menus[static_cast<std::size_t>(menus[i].Parent)].Kind, MenuKind::Menu);
        } else {
            EXPECT_EQ(menus[i].Kind, MenuKind::Menu) << menus[i].Name;
        }
        if (menus[i].Action == Command::OpenLink) {
            EXPECT_EQ(std::string(menus[i].Address).rfind("https://", 0), 0u) << menus[i].Name;
        }
    }
    int bar = 0, internet = 0;
    const int internetRow = FindMenuRow("mnuHI");
    for (const MenuRow& row : menus) {
        bar += row.Parent < 0;
        internet += row.Parent == internetRow;
    }
    EXPECT_EQ(bar, 7);  // File, Edit, View, Track, Element, NoLimits, Info
    EXPECT_EQ(internet, 8);
    EXPECT_EQ(menus[static_cast<std::size_t>(FindMenuRow("mnuTSmoother"))].Argument, 14);
    EXPECT_EQ(menus[static_cast<std::size_t>(FindMenuRow("mnuExit"))].Action, Command::Exit);
    EXPECT_EQ(FindMenuRow("mnuNone"), -1);
}

}  // namespace
}  // namespace railkit::app
