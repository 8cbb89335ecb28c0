#include "common/used_count.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace railkit::common {
namespace {

TEST(UsedCount, TheCountButNeverPastTheList) {
    const std::vector<int> three(3);
    struct Case {
        std::int64_t Count;
        std::size_t Used;
    };
    const Case cases[] = {{std::numeric_limits<std::int32_t>::min(), 0},
                          {-1, 0},
                          {0, 0},
                          {2, 2},
                          {3, 3},
                          {4, 3},
                          {std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1, 3},
                          {std::numeric_limits<std::int64_t>::max(), 3}};
    for (const Case& c : cases) EXPECT_EQ(UsedCount(c.Count, three), c.Used) << c.Count;
    EXPECT_EQ(UsedCount(5, std::vector<int>{}), 0u);
}

}  // namespace
}  // namespace railkit::common
