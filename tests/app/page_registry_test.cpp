// The page registry: its rows stand in page order, every tool label and amount rule names rows
// that exist, and each page's model answers for the rule its file gives.
#include "app/page_registry.h"

#include "app/layout.h"
#include "tests/app/scripted_services.h"

namespace railkit::app::testing {
namespace {

TEST(PageRegistryTest, RowsStandInPageOrderAndEachToolLabelShowsItsPage) {
    const std::span<const PageEntry> pages = PageRegistry();
    ASSERT_EQ(pages.size(), static_cast<std::size_t>(kPageCount));
    const std::span<const ControlRow> frame = Layout(kFrameTable);
    for (int page = 0; page < kPageCount; ++page) {
        const PageEntry& entry = pages[static_cast<std::size_t>(page)];
        EXPECT_EQ(PageIndex(entry.Id), page);
        EXPECT_FALSE(Layout(page).empty()) << page;
        EXPECT_STREQ(PageTitle(page), entry.Title);
        if (entry.Tool.Column == nullptr) continue;
        // The label is in the frame, shows this page and reads the registry's caption.
        const int label = FindRow(frame, entry.Tool.Column, entry.Tool.Index);
        ASSERT_GE(label, 0) << entry.Title;
        const ControlRow& row = frame[static_cast<std::size_t>(label)];
        EXPECT_EQ(row.Action, Command::ShowPage) << entry.Title;
        EXPECT_EQ(row.Argument, page) << entry.Title;
        EXPECT_STREQ(row.Caption, entry.Tool.Caption);
        EXPECT_EQ(PageOfToolLabel(entry.Tool.Column, entry.Tool.Index), page);
    }
    // Every label of the tool column belongs to one page.
    for (const ControlRow& row : frame) {
        if (row.Action != Command::ShowPage) continue;
        EXPECT_EQ(PageOf(row.Argument).Tool.Index, row.Index) << ObjectName(row);
    }
    EXPECT_EQ(PageOfToolLabel("lblTrackTools", ToolLabelCount("lblTrackTools")), -1);
}

using PageAmountTest = SessionTest;

// A page's amount rule names a bar of its table with the rule's range, the label that echoes it
// and the caption that asks for it; the page's model gives the same rule.
TEST_F(PageAmountTest, EachRuleNamesTheBarItsModelReportsAndTheBarEchoes) {
    Start({SampleTrack()});
    int withAmount = 0;
    for (int page = 0; page < kPageCount; ++page) {
        const AmountRule* rule = PageOf(page).Parts.Amount;
        const PageModel& model = session->Page(page);
        EXPECT_EQ(model.Amount(), rule) << page;
        if (rule == nullptr) {
            EXPECT_EQ(model.AmountBar(), -1) << page;
            EXPECT_EQ(AmountBar(page), nullptr) << page;
            continue;
        }
        ++withAmount;
        const std::span<const ControlRow> rows = Layout(page);
        const int bar = model.AmountBar();
        ASSERT_GE(bar, 0) << page;
        EXPECT_EQ(rows[static_cast<std::size_t>(bar)].Kind, ControlKind::ScrollBar);
        EXPECT_EQ(rows[static_cast<std::size_t>(bar)].Range.Max, rule->Max) << page;
        EXPECT_STREQ(AmountBar(page), rule->Bar);
        ASSERT_GE(model.AmountLabel(), 0) << page;
        EXPECT_EQ(model.State(model.AmountLabel()).Text,
                  rule->Echo(model.State(bar).Value, {",", "."}))
            << page;
        EXPECT_FALSE(model.AmountQuestion().empty()) << page;
        EXPECT_EQ(model.AmountQuestion().back(), ':') << page;
    }
    EXPECT_GT(withAmount, 0);
}

}  // namespace
}  // namespace railkit::app::testing
