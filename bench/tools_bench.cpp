// The track tools, element tools and the node smoother on a large generated track (5,000 nodes).
#include <benchmark/benchmark.h>

#include "tests/support/track_builder.h"
#include "tools/element/reverse_element.h"
#include "tools/element/rotate_element.h"
#include "tools/smoother/node_smoother.h"
#include "tools/track/backwards.h"
#include "tools/track/mirror_track.h"
#include "tools/track/move_track.h"
#include "tools/track/remove_data.h"
#include "tools/track/renamer_3ds.h"
#include "tools/track/rotate_track.h"
#include "tools/track/scale_track.h"
#include "tools/track/shuttle_make.h"
#include "tools/track/tunnel_test.h"

namespace {

using railkit::track::TrackRecord;
namespace tools = railkit::tools;

// No tool touches the terrain, so the track is built without one to keep copies cheap.
const TrackRecord& LargeTrack() {
    static const TrackRecord track = railkit::testing::MakeLargeTrack({5000, 20000, 1000, 0});
    return track;
}

// An element with the large track's 5,000 nodes.
const railkit::element::ElementRecord& LargeElement() {
    static const railkit::element::ElementRecord element = [] {
        railkit::element::ElementRecord e;
        for (const auto& n : LargeTrack().Nodes) {
            railkit::element::ElementNode node;
            node.Pos = n.Pos;
            node.CtrlIn = n.CtrlIn;
            node.CtrlOut = n.CtrlOut;
            node.Roll = n.Roll;
            e.ElemNodes.push_back(node);
        }
        e.ElemNodeCount = static_cast<std::int32_t>(e.ElemNodes.size()) - 1;
        return e;
    }();
    return element;
}

// Runs tool on a fresh copy of the large track each time; only the tool is timed (the copy and
// the release of the previous one are not).
template <class Tool>
void OnFreshCopy(benchmark::State& state, Tool tool) {
    TrackRecord track;
    for (auto _ : state) {
        state.PauseTiming();
        track = LargeTrack();
        state.ResumeTiming();
        tool(track);
        benchmark::DoNotOptimize(track.Nodes.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * LargeTrack().NodeCount);
}

// Runs tool again and again on one copy: for tools whose repeated result stays bounded.
template <class Tool>
void Repeated(benchmark::State& state, Tool tool) {
    TrackRecord track = LargeTrack();
    int round = 0;
    for (auto _ : state) {
        tool(track, round++);
        benchmark::DoNotOptimize(track.Nodes.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * LargeTrack().NodeCount);
}

// The generated track is 4.8 km long, far beyond the smoother's box (-220 .. 220 m), so no
// control point is ever moved there. The same track scaled to fit the box is smoothed for real.
void BM_SmoothNodes(benchmark::State& state) {
    OnFreshCopy(state, [](TrackRecord& t) { tools::SmoothNodes(t); });
}

void BM_SmoothNodesInsideBox(benchmark::State& state) {
    static const TrackRecord fitted = [] {
        TrackRecord t = LargeTrack();
        tools::ScaleTrack(t, 0.08f, true);  // +-192 m east, +-128 m south, 1.6 .. 2.8 m high
        return t;
    }();
    TrackRecord track;
    for (auto _ : state) {
        state.PauseTiming();
        track = fitted;
        state.ResumeTiming();
        tools::SmoothNodes(track);
        benchmark::DoNotOptimize(track.Nodes.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * fitted.NodeCount);
}

void BM_MoveTrack(benchmark::State& state) {
    Repeated(state, [](TrackRecord& t, int round) {
        tools::MoveTrack(t, {0.0f, 0.0f, round % 2 ? 5.0f : -5.0f}, true);
    });
}

void BM_ScaleTrack(benchmark::State& state) {
    Repeated(state, [](TrackRecord& t, int round) {
        tools::ScaleTrack(t, round % 2 ? 2.0f : 0.5f, true);
    });
}

void BM_RotateTrack(benchmark::State& state) {
    Repeated(state, [](TrackRecord& t, int) { tools::RotateTrack(t, 90.0f, true); });
}

void BM_MirrorTrack(benchmark::State& state) {
    Repeated(state,
             [](TrackRecord& t, int) { tools::MirrorTrack(t, tools::kMirrorNorthSouth, true); });
}

void BM_SetTunnels(benchmark::State& state) {
    Repeated(state, [](TrackRecord& t, int) { tools::SetTunnels(t, tools::kTunnelToggle); });
}

void BM_RemoveData(benchmark::State& state) {
    tools::RemoveFlags flags;
    flags.RemovePrefabNodes = flags.RemoveTunnels = flags.RemoveCustomColors = flags.RemoveBeams =
        true;
    OnFreshCopy(state, [flags](TrackRecord& t) { tools::RemoveData(t, flags); });
}

void BM_MakeShuttle(benchmark::State& state) {
    OnFreshCopy(state, [](TrackRecord& t) { tools::MakeShuttle(t); });
}

void BM_RebuildBackwards(benchmark::State& state) {
    OnFreshCopy(state, [](TrackRecord& t) { tools::RebuildBackwards(t); });
}

// Every one of the 1,000 objects compared; the 25 sharing the first one's model renamed.
void BM_RenameObject(benchmark::State& state) {
    Repeated(state, [](TrackRecord& t, int round) {
        tools::RenameObject(t, 0, round % 2 ? "Tree.3DS" : "Oak Tree.3ds", true);
    });
}

void BM_ReverseElement(benchmark::State& state) {
    railkit::element::ElementRecord e = LargeElement();
    for (auto _ : state) {
        tools::ReverseElement(e);
        benchmark::DoNotOptimize(e.ElemNodes.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(e.ElemNodes.size()));
}

void BM_RotateElement(benchmark::State& state) {
    railkit::element::ElementRecord e = LargeElement();
    for (auto _ : state) {
        tools::RotateElement(e, tools::kElementAxisY, 90.0f);
        benchmark::DoNotOptimize(e.ElemNodes.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(e.ElemNodes.size()));
}

#define TOOL_BENCHMARK(name) \
    BENCHMARK(name)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true)

TOOL_BENCHMARK(BM_SmoothNodes);
TOOL_BENCHMARK(BM_SmoothNodesInsideBox);
TOOL_BENCHMARK(BM_MoveTrack);
TOOL_BENCHMARK(BM_ScaleTrack);
TOOL_BENCHMARK(BM_RotateTrack);
TOOL_BENCHMARK(BM_MirrorTrack);
TOOL_BENCHMARK(BM_SetTunnels);
TOOL_BENCHMARK(BM_RemoveData);
TOOL_BENCHMARK(BM_MakeShuttle);
TOOL_BENCHMARK(BM_RebuildBackwards);
TOOL_BENCHMARK(BM_RenameObject);
TOOL_BENCHMARK(BM_ReverseElement);
TOOL_BENCHMARK(BM_RotateElement);

}  // namespace

BENCHMARK_MAIN();
