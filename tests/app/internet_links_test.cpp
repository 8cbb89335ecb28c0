#include <gtest/gtest.h>

#include <string>

#include "app/layout.h"

namespace railkit::app {
namespace {

// The host of an https address ("www.nolimitscoaster.com").
std::string Host(const std::string& address) {
    const std::string scheme = "https://";
    if (address.rfind(scheme, 0) != 0) return {};
    const std::size_t end = address.find('/', scheme.size());
    return address.substr(scheme.size(), end == std::string::npos ? end : end - scheme.size());
}

TEST(InternetLinks, EveryEntryOpensARealSite) {
    int links = 0;
    for (const MenuRow& row : MenuLayout()) {
        if (row.Action != Command::OpenLink) continue;
        ++links;
        const std::string host = Host(row.Address);
        EXPECT_FALSE(host.empty()) << row.Name;
        // No placeholder or reserved names (example, test, invalid, localhost).
        for (const char* reserved : {".example", "example.", ".test", ".invalid", "localhost"}) {
            EXPECT_EQ(host.find(reserved), std::string::npos) << row.Name << ": " << host;
        }
    }
    EXPECT_EQ(links, 6);
    const int site = FindMenuRow("mnuHINoLimits");
    ASSERT_GE(site, 0);
    EXPECT_EQ(Host(MenuLayout()[static_cast<std::size_t>(site)].Address),
              "www.nolimitscoaster.com");
}

}  // namespace
}  // namespace railkit::app
