// The file dialog wrappers: filter conversion, flags, and what they hand back on confirm and on
// cancel.
#include "app/services.h"

#include <gtest/gtest.h>

#include "tests/app/scripted_services.h"

namespace railkit::app {
namespace {

struct FilterCase {
    const char* Name;
    const char* Filter;
    std::vector<FilterEntry> Expected;
};

class ConvertFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(ConvertFilterTest, SplitsIntoDescriptionsAndPatterns) {
    EXPECT_EQ(ConvertFilter(GetParam().Filter), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, ConvertFilterTest,
    ::testing::Values(
        FilterCase{"Simulator",
                   "NoLimits Simulator|NoLimitsSimulator.exe",
                   {{"NoLimits Simulator", "NoLimitsSimulator.exe"}}},
        FilterCase{"OpenDocument",
                   "NoLimits Files (*.nltrack;*.nlelem)|*.nltrack;*.nlelem|NoLimits Tracks "
                   "(*.nltrack)|*.nltrack|NoLimits Elements (*.nlelem)|*.nlelem",
                   {{"NoLimits Files (*.nltrack;*.nlelem)", "*.nltrack;*.nlelem"},
                    {"NoLimits Tracks (*.nltrack)", "*.nltrack"},
                    {"NoLimits Elements (*.nlelem)", "*.nlelem"}}},
        // A colon splits like a bar: "Word:Other|*.x" gives the pair (Word, Other); the lone
        // "*.x" has no pattern and is dropped.
        FilterCase{"ColonSplits", "Word:Other|*.x", {{"Word", "Other"}}},
        FilterCase{"EmptyItemEndsList", "A|*.a||B|*.b", {{"A", "*.a"}}},
        FilterCase{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(DialogFlagsTest, OpenSetsRequestedBitsAndDropsHookAndTemplate) {
    EXPECT_EQ(OpenDialogFlags(true, false, true, 0), kOfnFileMustExist | kOfnHideReadOnly);
    EXPECT_EQ(OpenDialogFlags(false, true, false, kOfnEnableHook | kOfnEnableTemplate | 0x800),
              kOfnReadOnly | 0x800u);
}

TEST(DialogFlagsTest, SaveAlwaysHidesReadOnly) {
    EXPECT_EQ(SaveDialogFlags(false, 0), kOfnHideReadOnly);
    EXPECT_EQ(SaveDialogFlags(true, kOfnEnableHook), kOfnHideReadOnly | kOfnOverwritePrompt);
}

TEST(ShowOpenDialogTest, CancelResetsTheArguments) {
    testing::ScriptedServices services;
    services.QueueFile(std::nullopt);
    std::string name = "start.nltrack", title = "start";
    bool readOnly = true;
    std::int32_t index = 2;
    std::uint32_t flags = 0x800;
    int owner = 0;
    EXPECT_FALSE(ShowOpenDialog(services, name, title, true, readOnly, true,
                                {"A|*.a", "/x", "Pick", "a", OwnerHandle{&owner}}, index, flags));
    EXPECT_EQ(name, "");
    EXPECT_EQ(title, "");
    EXPECT_EQ(index, -1);
    EXPECT_EQ(flags, 0u);
    EXPECT_TRUE(readOnly);  // left as it was
    ASSERT_EQ(services.fileRequests.size(), 1u);
    const FileDialogRequest& request = services.fileRequests[0];
    EXPECT_FALSE(request.Save);
    EXPECT_EQ(request.FileName, "start.nltrack");
    EXPECT_EQ(request.InitialFolder, "/x");
    EXPECT_EQ(request.Title, "Pick");
    EXPECT_EQ(request.DefaultExt, "a");
    EXPECT_EQ(request.FilterIndex, 2);
    EXPECT_EQ(request.Owner.Native, &owner);
    EXPECT_EQ(request.Flags, kOfnFileMustExist | kOfnReadOnly | kOfnHideReadOnly | 0x800u);
    EXPECT_EQ(services.locates, 0);
}

TEST(ShowOpenDialogTest, ConfirmReturnsNameTitleAndReadOnly) {
    testing::ScriptedServices services;
    services.QueueFile("/rides/Loop.nltrack");
    std::string name, title;
    bool readOnly = true;
    std::int32_t index = 1;
    std::uint32_t flags = 0;
    // The caller's read-only request comes back in the flags and keeps readOnly set.
    EXPECT_TRUE(ShowOpenDialog(services, name, title, false, readOnly, false,
                               {"A|*.a", "", "t", ""}, index, flags));
    EXPECT_EQ(name, "/rides/Loop.nltrack");
    EXPECT_EQ(title, "Loop.nltrack");
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(flags & kOfnReadOnly);
    EXPECT_TRUE(readOnly);
}

TEST(ShowOpenDialogTest, LocatingGoesThroughTheInstallationService) {
    testing::ScriptedServices services;
    services.QueueFile("/games/NoLimitsSimulator.exe");
    std::string name, title;
    bool readOnly = false;
    std::int32_t index = 1;
    std::uint32_t flags = 0;
    EXPECT_TRUE(ShowOpenDialog(services, name, title, true, readOnly, true,
                               {"S|NoLimitsSimulator.exe", "", "Locate", "exe"}, index, flags,
                               true));
    EXPECT_EQ(services.locates, 1);
    EXPECT_EQ(name, "/games/NoLimitsSimulator.exe");
}

TEST(ShowSaveDialogTest, CancelGivesFilterIndexZero) {
    testing::ScriptedServices services;
    services.QueueFile(std::nullopt);
    std::string name = "a.nltrack", title;
    std::int32_t index = 1;
    std::uint32_t flags = 0;
    EXPECT_FALSE(ShowSaveDialog(services, name, title, true, {"T|*.nltrack", "", "Save", "nltrack"},
                                index, flags));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(name, "");
    EXPECT_EQ(services.fileRequests.at(0).Flags, kOfnOverwritePrompt | kOfnHideReadOnly);
    EXPECT_TRUE(services.fileRequests.at(0).Save);
}

}  // namespace
}  // namespace railkit::app
