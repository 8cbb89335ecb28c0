#include "tools/track/tunnel_test.h"

#include <gtest/gtest.h>

#include <vector>

#include "track/track_record.h"

namespace railkit::tools {
namespace {

track::TrackRecord WithTunnels(const std::vector<bool>& tunnels) {
    track::TrackRecord t;
    for (bool tunnel : tunnels) {
        track::TrackSegment s;
        s.Tunnel = tunnel;
        s.Color1 = 7;
        t.Segments.push_back(s);
    }
    t.SegmentCount = static_cast<std::int32_t>(t.Segments.size());
    return t;
}

std::vector<bool> Tunnels(const track::TrackRecord& t) {
    std::vector<bool> flags;
    for (const auto& s : t.Segments) flags.push_back(s.Tunnel);
    return flags;
}

TEST(SetTunnels, ModesSetEverySegment) {
    const std::vector<bool> mixed{true, false, false, true};
    struct Case {
        std::int16_t Mode;
        std::vector<bool> Expected;
    };
    const Case cases[] = {{kTunnelToggle, {false, true, true, false}},
                          {kTunnelAll, {true, true, true, true}},
                          {kTunnelNone, {false, false, false, false}},
                          {3, mixed},
                          {-1, mixed}};
    for (const Case& c : cases) {
        track::TrackRecord t = WithTunnels(mixed);
        SetTunnels(t, c.Mode);
        EXPECT_EQ(Tunnels(t), c.Expected) << "mode " << c.Mode;
        EXPECT_EQ(t.Segments[2].Color1, 7);
    }
}

TEST(SetTunnels, ToggleTwiceGivesBackTheFlags) {
    const std::vector<bool> mixed{false, true, true, false, true};
    track::TrackRecord t = WithTunnels(mixed);
    SetTunnels(t, kTunnelToggle);
    SetTunnels(t, kTunnelToggle);
    EXPECT_EQ(Tunnels(t), mixed);
}

TEST(SetTunnels, AllThenToggleLeavesNoTunnel) {
    track::TrackRecord t = WithTunnels({false, true, false});
    SetTunnels(t, kTunnelAll);
    SetTunnels(t, kTunnelToggle);
    EXPECT_EQ(Tunnels(t), (std::vector<bool>{false, false, false}));
}

TEST(SetTunnels, OnlySegmentsBelowTheCount) {
    track::TrackRecord t = WithTunnels({false, false, false});
    t.SegmentCount = 2;
    SetTunnels(t, kTunnelAll);
    EXPECT_EQ(Tunnels(t), (std::vector<bool>{true, true, false}));
    t.SegmentCount = 0;
    SetTunnels(t, kTunnelNone);
    EXPECT_EQ(Tunnels(t), (std::vector<bool>{true, true, false}));
}

}  // namespace
}  // namespace railkit::tools
