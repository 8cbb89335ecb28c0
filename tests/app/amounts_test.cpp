/*
 * Feeds typed amounts to ParseAmount for several pages and number separators, and checks that the
 * outcome holds either a bar position with an empty message or no position with a message. The
 * table gives one row per input, and the test body picks its branch by the sign of the expected
 * position. A separate test pins the exact wording of three messages and the lookup of a page's
 * bar name.
 */
#include "app/amounts.h"

#include <gtest/gtest.h>

#include "app/page_registry.h"

namespace railkit::app {
namespace {

const common::NumberSeparators kEnglish{",", "."};
const common::NumberSeparators kGerman{".", ","};
const common::NumberSeparators kFrench{"\xE2\x80\xAF", ","};  // narrow no-break space

struct AmountCase {
    const char* Name;
    int Page;
    const char* Text;
    common::NumberSeparators Separators;
    // Positions count steps from the low end of the bar. On page 3 a step is 0.01, so 3.75 gives
    // 375; on page 5 the low end is -360, so -90 gives 270.
    int Expected;  // the bar position, -1 when refused
};

class AmountTest : public ::testing::TestWithParam<AmountCase> {};

TEST_P(AmountTest, TypedTextBecomesTheBarPositionOrIsRefused) {
    const AmountCase& c = GetParam();
    const AmountOutcome outcome = ParseAmount(c.Page, c.Text, c.Separators);
    if (c.Expected < 0) {
        // The value is only streamed when the expectation fails, which is when there is one to
        // dereference.
        EXPECT_FALSE(outcome.Value.has_value()) << *outcome.Value;
        EXPECT_FALSE(outcome.Message.empty());
    } else {
        // This has to be an ASSERT: the next line dereferences the value.
        ASSERT_TRUE(outcome.Value.has_value()) << outcome.Message;
        EXPECT_EQ(*outcome.Value, c.Expected);
        EXPECT_TRUE(outcome.Message.empty());
    }
}

// With German separators the point groups digits, so "2.5" is refused and not read as 25. The
// French set uses the point for neither role, and there it passes as a decimal point. "1.005"
// would be position 100.5, between two steps.
INSTANTIATE_TEST_SUITE_P(
    Pages, AmountTest,
    ::testing::Values(AmountCase{"MoveMetres", 3, "3.75", kEnglish, 375},
                      AmountCase{"MoveWithUnit", 3, " 10 m ", kEnglish, 1000},
                      AmountCase{"MoveZero", 3, "0", kEnglish, 0},
                      AmountCase{"MoveGermanComma", 3, "2,5", kGerman, 250},
                      AmountCase{"MoveGermanPointIsGrouping", 3, "2.5", kGerman, -1},
                      AmountCase{"MoveFrenchPointTaken", 3, "2.5", kFrench, 250},
                      AmountCase{"MoveTooFar", 3, "37.5", kEnglish, -1},
                      AmountCase{"MoveNegative", 3, "-1", kEnglish, -1},
                      AmountCase{"MoveOffTheSteps", 3, "1.005", kEnglish, -1},
                      AmountCase{"MoveText", 3, "five", kEnglish, -1},
                      AmountCase{"MoveEmpty", 3, "", kEnglish, -1},
                      AmountCase{"MoveTwoPoints", 3, "1.2.3", kEnglish, -1},
                      AmountCase{"ScalePercent", 4, "150.5%", kEnglish, 15050},
                      AmountCase{"ScaleLeadingPoint", 4, ".5", kEnglish, 50},
                      AmountCase{"ScaleMax", 4, "200", kEnglish, 20000},
                      AmountCase{"ScaleTooLarge", 4, "250", kEnglish, -1},
                      AmountCase{"RotateNegative", 5, "-90", kEnglish, 270},
                      AmountCase{"RotatePlus", 5, "+360\xC2\xB0", kEnglish, 720},
                      AmountCase{"RotateFraction", 5, "22.5", kEnglish, -1},
                      AmountCase{"RotateTooFar", 5, "1080", kEnglish, -1},
                      AmountCase{"ElementRotate", 11, "-360", kEnglish, 0},
                      AmountCase{"NoAmountPage", 2, "1", kEnglish, -1},
                      AmountCase{"Huge", 4, "1e400", kEnglish, -1}),
    [](const ::testing::TestParamInfo<AmountCase>& info) { return info.param.Name; });

TEST(AmountTest, MessagesSayWhatIsAllowed) {
    EXPECT_EQ(ParseAmount(3, "37.5", kEnglish).Message,
              "Enter a distance from 0.00 to 10.00 meters, in steps of 0.01.");
    EXPECT_EQ(ParseAmount(4, "x", kEnglish).Message,
              "Enter a percentage from 0.00 to 200.00, in steps of 0.01.");
    EXPECT_EQ(ParseAmount(11, "x", kEnglish).Message,
              "Enter an angle from -360 to 360 degrees, in whole degrees.");
    EXPECT_STREQ(AmountBar(11), "hsERotate");
    // A page without an amount has no bar name, so callers must expect a null pointer.
    EXPECT_EQ(AmountBar(6), nullptr);
}

}  // namespace
}  // namespace railkit::app
