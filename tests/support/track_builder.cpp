#include "tests/support/track_builder.h"

#include <cmath>
#include <string>

namespace railkit::testing {
namespace {

using track::TrackNode;
using track::TrackRecord;
using track::TrackSegment;

constexpr double kTau = 6.283185307179586;

Vector3 Add(Vector3 a, Vector3 b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
Vector3 Sub(Vector3 a, Vector3 b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
Vector3 Scale(Vector3 a, float k) { return {a.X * k, a.Y * k, a.Z * k}; }

// Sets smooth control points for a closed chain of positions (Catmull-Rom tangents).
void SetClosedControlPoints(std::vector<TrackNode>& nodes) {
    const std::size_t n = nodes.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 prev = nodes[(i + n - 1) % n].Pos;
        const Vector3 next = nodes[(i + 1) % n].Pos;
        const Vector3 tangent = Scale(Sub(next, prev), 1.0f / 6.0f);
        nodes[i].CtrlOut = Add(nodes[i].Pos, tangent);
        nodes[i].CtrlIn = Sub(nodes[i].Pos, tangent);
    }
}

track::SceneObject MakeObject(const std::string& file, float x, float y, float z) {
    track::SceneObject o;
    o.FileName = file;
    o.Text = "";
    o.M11 = o.M22 = o.M33 = 1.0f;
    o.M14 = x;
    o.M24 = y;
    o.M34 = z;
    o.N1 = o.N2 = o.N3 = 1.0f;
    return o;
}

void SetCounts(TrackRecord& t) {
    t.TrainCount = static_cast<std::int32_t>(t.Trains.size());
    t.NodeCount = static_cast<std::int32_t>(t.Nodes.size());
    t.SegmentCount = static_cast<std::int32_t>(t.Segments.size());
    t.FundNodeCount = static_cast<std::int32_t>(t.FundNodes.size());
    t.PrefabNodeCount = static_cast<std::int32_t>(t.PrefabNodes.size());
    t.FreeNodeCount = static_cast<std::int32_t>(t.FreeNodes.size());
    t.BeamCount = static_cast<std::int32_t>(t.Beams.size());
    t.CatwalkCount = static_cast<std::int32_t>(t.Catwalks.size());
    t.TreeCount = static_cast<std::int32_t>(t.Trees.size());
    t.ObjectCount = static_cast<std::int32_t>(t.Objects.size());
}

}  // namespace

TrackRecord MakeSampleTrack() {
    TrackRecord t;
    t.FileVersion = {1, 3, 0, 0};
    t.TrackType = 2;
    t.CarsPerTrain = 4;
    for (int i = 0; i < 2; ++i) {
        track::TrainRec train;
        train.Flag = i == 0;
        train.Color1 = 0xC00000;
        train.Color2 = 0xFFFFFF;
        train.Color3 = 0x202020;
        train.Color4 = 0x808080;
        train.Text = i == 0 ? "Trains\\RedArrow.bmp" : "";
        t.Trains.push_back(train);
    }
    t.TrackColor1 = 0x0050C8;
    t.TrackColor2 = 0xE0E0E0;
    t.TrackColor3 = 0x404040;
    t.TrackColor4 = 0xFFD700;
    t.TrackColor5 = 0x008000;
    t.TrackColor6 = 0x800000;
    t.TrackColor7 = 0x000080;
    t.TrackColor8 = 0x808000;
    t.AuthorComment = "Sample coaster: station, lift, drop, turns, tunnel and brake run.";

    // Plan: an oval about 70 m by 36 m; height profile: station, lift to 24 m, drop, hills.
    const float heights[12] = {2.0f, 2.0f, 8.0f,  16.0f, 24.0f, 20.0f,
                               6.0f, 3.0f, 10.0f, 7.0f,  3.0f,  2.0f};
    for (int i = 0; i < 12; ++i) {
        const double a = kTau * i / 12.0;
        TrackNode n;
        n.Pos = {static_cast<float>(35.0 * std::cos(a)), heights[i],
                 static_cast<float>(18.0 * std::sin(a))};
        n.Roll = (i == 6 || i == 7) ? 30.0f : 0.0f;
        n.Flag1 = (i % 4 == 0);
        n.Flag2 = (i == 5);
        n.Flag3 = (i == 9);
        t.Nodes.push_back(n);
    }
    SetClosedControlPoints(t.Nodes);
    t.CompleteCircuit = true;

    const std::int32_t types[12] = {1, 3, 2, 2, 0, 0, 0, 0, 0, 4, 3, 0};
    for (int i = 0; i < 12; ++i) {
        TrackSegment s;
        s.SegType = types[i];
        s.Tunnel = (i == 7);
        s.CustomColors = (i == 5);
        if (s.CustomColors) {
            s.Color1 = 0xFF8000;
            s.Color2 = 0x00FF80;
            s.Color3 = 0x8000FF;
        }
        if (s.SegType == track::kSegStation) {
            s.Station.Num1 = 12.5f;
            s.Station.Num2 = 3.0f;
            s.Station.Num5 = 1.5f;
            s.Station.Byte1 = 2;
            s.Station.Byte3 = 1;
            s.Station.Flag1 = true;
            s.Station.Flag2 = true;
            s.Station.Num6 = 0.25f;
            s.Station.Num9 = 8.0f;
            s.Station.Num11 = -1.0f;
        } else if (s.SegType == track::kSegLift) {
            s.Lift.Num1 = 3.5f;
            s.Lift.Num2 = 1.0f;
            s.Lift.Byte1 = 1;
            s.Lift.Flag1 = true;
        } else if (s.SegType == track::kSegTransport) {
            s.Transport.Num1 = 2.0f;
            s.Transport.Num3 = 0.5f;
            s.Transport.Byte1 = 3;
            s.Transport.Flag2 = true;
        } else if (s.SegType == track::kSegBrake) {
            s.Brake.Flag1 = true;
            s.Brake.Num1 = 4.0f;
            s.Brake.Num4 = 9.5f;
            s.Brake.Num7 = -2.0f;
            s.Brake.Flag5 = true;
        }
        t.Segments.push_back(s);
    }

    for (int i = 0; i < 4; ++i) {
        track::FundNode f;
        f.Pos = {t.Nodes[static_cast<std::size_t>(3 + i)].Pos.X, 0.0f,
                 t.Nodes[static_cast<std::size_t>(3 + i)].Pos.Z};
        f.Flag1 = true;
        f.Num1 = 0.5f;
        f.Num2 = 1.25f;
        t.FundNodes.push_back(f);
    }
    for (int i = 0; i < 12; ++i) {
        track::PrefabNode p;
        if (i >= 3 && i <= 6) {
            p.Supports.push_back({i == 4 ? 3 : 1, 0.75f});
            if (i == 5) p.Supports.push_back({5, 1.5f});
        }
        p.SupportCount = static_cast<std::int32_t>(p.Supports.size());
        t.PrefabNodes.push_back(p);
    }
    t.FreeNodes = {{30.0f, 12.0f, -8.0f}, {30.0f, 0.0f, -8.0f}, {-20.0f, 5.0f, 14.0f}};
    for (int i = 0; i < 6; ++i) {
        track::SupportBeam b;
        b.EndA1 = 1;
        b.EndA2 = i;
        b.EndA3 = 0;
        b.EndB1 = 2;
        b.EndB2 = i % 3;
        b.EndB3 = 1;
        b.BeamType = i * 2 % 10;
        b.Int1 = 1;
        b.Num1 = 0.4f;
        t.Beams.push_back(b);
    }
    t.Catwalks.push_back({0, 1, 2, 3, 1, 0, 5});
    t.Trees = {{{-40.0f, 0.0f, -25.0f}, 1.0f, 0},
               {{42.0f, 0.0f, 26.0f}, 1.2f, 1},
               {{0.0f, 0.0f, 30.0f}, 0.8f, 2}};
    t.Objects.push_back(MakeObject("Station.3ds", 35.0f, 0.0f, 4.0f));
    t.Objects.push_back(MakeObject("Tree.3DS", -10.0f, 0.0f, -24.0f));

    t.HasTerrain = true;
    t.TerrainCols = 9;
    t.TerrainRows = 9;
    t.TerrainNum1 = 10.0f;
    t.TerrainNum2 = 1.0f;
    t.TerrainNum3 = 0.5f;
    t.TerrainNum4 = 2.0f;
    t.TerrainNum5 = 100.0f;
    t.TerrainText1 = "Terrain\\grass.bmp";
    t.TerrainText2 = "Terrain\\rock.bmp";
    t.TerrainText3 = "";
    t.TerrainFlag = true;
    t.TerrainByte = 4;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            t.TerrainHeights.push_back(static_cast<float>(-1.0 + 0.25 * r + 0.125 * c));
        }
    }
    t.PreferredEnv = "Sunny Day";
    t.EnvText2 = "";
    SetCounts(t);
    return t;
}

element::ElementRecord MakeSampleElement() {
    element::ElementRecord e;
    e.ElemNodeCount = 3;
    e.ElemNodes.resize(4);
    auto& n = e.ElemNodes;
    // Straight 10 m north, then a quarter turn to the east of radius 10, then a 3 m hill over 10 m.
    n[0].CtrlOut = {0, 0, -3.33f};
    n[1].Pos = {0, 0, -10};
    n[1].CtrlIn = {0, 0, -6.67f};
    n[1].CtrlOut = {0, 0, -15.52f};
    n[2].Pos = {10, 0, -20};
    n[2].CtrlIn = {4.48f, 0, -20};
    n[2].CtrlOut = {13.33f, 1.5f, -20};
    n[2].Roll = 0.0f;
    n[3].Pos = {20, 0, -20};
    n[3].CtrlIn = {16.67f, 1.5f, -20};
    n[1].Roll = 15.0f;
    n[1].Flag1 = true;
    n[3].Flag2 = true;
    e.ElemLength = 136 + 50 * 3;
    return e;
}

TrackRecord MakeLargeTrack(const LargeTrackSize& size) {
    TrackRecord t;
    t.FileVersion = {1, 3, 0, 0};
    t.TrackType = 5;
    t.CarsPerTrain = 6;
    t.Trains.resize(3);
    for (auto& train : t.Trains) train.Text = "Trains\\Default.bmp";
    t.AuthorComment = "Large generated track for benchmarks.";
    const int n = size.Nodes;
    for (int i = 0; i < n; ++i) {
        const double a = kTau * i / n;
        // A spiral-sided oval with many hills: about 3 m between nodes.
        TrackNode node;
        node.Pos = {static_cast<float>(2400.0 * std::cos(a)),
                    static_cast<float>(20.0 + 15.0 * std::sin(a * 37.0)),
                    static_cast<float>(1600.0 * std::sin(a))};
        node.Roll = static_cast<float>(20.0 * std::sin(a * 11.0));
        t.Nodes.push_back(node);
    }
    SetClosedControlPoints(t.Nodes);
    t.CompleteCircuit = true;
    for (int i = 0; i < n; ++i) {
        TrackSegment s;
        s.SegType = i % 50 == 0 ? 1 : i % 50 == 1 ? 2 : i % 50 == 2 ? 3 : i % 50 == 3 ? 4 : 0;
        s.Tunnel = i % 17 == 0;
        t.Segments.push_back(s);
    }
    for (int i = 0; i < n; ++i) {
        track::PrefabNode p;
        if (i % 4 == 0) p.Supports.push_back({i % 7, 1.0f});
        p.SupportCount = static_cast<std::int32_t>(p.Supports.size());
        t.PrefabNodes.push_back(p);
    }
    for (int i = 0; i < n / 4; ++i) {
        track::FundNode f;
        f.Pos = {t.Nodes[static_cast<std::size_t>(4 * i)].Pos.X, 0,
                 t.Nodes[static_cast<std::size_t>(4 * i)].Pos.Z};
        t.FundNodes.push_back(f);
    }
    for (int i = 0; i < n / 10; ++i)
        t.FreeNodes.push_back({static_cast<float>(i), 5.0f, static_cast<float>(-i)});
    for (int i = 0; i < size.Beams; ++i) {
        track::SupportBeam b;
        b.EndA2 = i;
        b.EndB2 = i + 1;
        b.BeamType = i % 10;
        t.Beams.push_back(b);
    }
    for (int i = 0; i < n / 50; ++i) t.Catwalks.push_back({i, 0, 0, 0, 0, 0, i % 3});
    for (int i = 0; i < n / 5; ++i)
        t.Trees.push_back({{static_cast<float>(i), 0, 50.0f}, 1.0f, i % 3});
    for (int i = 0; i < size.Objects; ++i) {
        t.Objects.push_back(
            MakeObject("Object" + std::to_string(i % 40) + ".3ds", static_cast<float>(i), 0, 0));
    }
    if (size.TerrainSide > 0) {
        t.HasTerrain = true;
        t.TerrainCols = t.TerrainRows = size.TerrainSide;
        t.TerrainText1 = "Terrain\\grass.bmp";
        t.TerrainHeights.resize(static_cast<std::size_t>(size.TerrainSide) * size.TerrainSide);
        for (std::size_t i = 0; i < t.TerrainHeights.size(); ++i) {
            t.TerrainHeights[i] = static_cast<float>((i * 7919) % 1000) * 0.01f;
        }
    }
    t.PreferredEnv = "Default";
    SetCounts(t);
    return t;
}

}  // namespace railkit::testing
