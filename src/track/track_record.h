// The track document: one group of fields per chunk of a .nltrack file, one vector per list with
// its authoritative count beside it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/vector3.h"

namespace railkit::track {

// One train (all fields carried).
struct TrainRec {
    bool Flag = false;
    std::int32_t Color1 = 0;
    std::int32_t Color2 = 0;
    std::int32_t Color3 = 0;
    std::int32_t Color4 = 0;
    std::string Text;
};

// One node of the track's Bezier curve. Control points are absolute positions.
struct TrackNode {
    Vector3 Pos;
    Vector3 CtrlIn;   // on the side where the track arrives
    Vector3 CtrlOut;  // on the side where the track leaves
    float Roll = 0.0f;
    bool Flag1 = false;
    bool Flag2 = false;
    bool Flag3 = false;  // cleared by the node smoother
};

struct StationBlock {
    float Num1 = 0, Num2 = 0, Num3 = 0, Num4 = 0;
    bool Flag1 = false;
    float Num5 = 0;
    std::uint8_t Byte1 = 0, Byte2 = 0, Byte3 = 0;
    bool Flag2 = false;
    float Num6 = 0, Num7 = 0, Num8 = 0;
    bool Flag3 = false;
    float Num9 = 0;
    float Num10 = 0, Num11 = 0;
};

struct LiftBlock {
    float Num1 = 0, Num2 = 0, Num3 = 0;
    std::uint8_t Byte1 = 0;
    bool Flag1 = false, Flag2 = false;
};

struct TransportBlock {
    float Num1 = 0, Num2 = 0, Num3 = 0;
    std::uint8_t Byte1 = 0;
    bool Flag1 = false, Flag2 = false;
};

struct BrakeBlock {
    bool Flag1 = false, Flag2 = false;
    float Num1 = 0, Num2 = 0, Num3 = 0;
    bool Flag3 = false;
    float Num4 = 0, Num5 = 0, Num6 = 0, Num7 = 0;
    bool Flag4 = false, Flag5 = false;
};

// Segment kinds with a parameter block in the file; other values are kept as read.
enum SegmentType : std::int32_t {
    kSegNormal = 0,
    kSegStation = 1,
    kSegLift = 2,
    kSegTransport = 3,
    kSegBrake = 4,
};

// The stretch of track that leaves the node of the same index. All four blocks live in memory;
// the file holds only the one of SegType.
struct TrackSegment {
    std::int32_t SegType = 0;
    std::int32_t Color1 = 0;
    std::int32_t Color2 = 0;
    std::int32_t Color3 = 0;
    bool CustomColors = false;
    bool Tunnel = false;
    StationBlock Station;
    LiftBlock Lift;
    TransportBlock Transport;
    BrakeBlock Brake;
};

// A fundamental node (footer).
struct FundNode {
    Vector3 Pos;
    bool Flag1 = false;
    float Num1 = 0;
    bool Flag2 = false;
    float Num2 = 0;
};

struct PrefabSupport {
    std::int32_t SupportType = 0;
    float Value = 0;
};

// The pre-fabricated supports of one track node; SupportCount is authoritative.
struct PrefabNode {
    std::int32_t SupportCount = 0;
    std::vector<PrefabSupport> Supports;
};

struct SupportBeam {
    std::int32_t EndA1 = 0, EndA2 = 0, EndA3 = 0;
    std::int32_t EndB1 = 0, EndB2 = 0, EndB3 = 0;
    std::int32_t BeamType = 0;
    std::int32_t Int1 = 0;
    float Num1 = 0;
};

// A wooden catwalk. ExtraSize further bytes follow it in the file; they are not kept and are
// written back as zeros.
struct Catwalk {
    std::int32_t Int1 = 0, Int2 = 0, Int3 = 0, Int4 = 0, Int5 = 0, Int6 = 0;
    std::int32_t ExtraSize = 0;
};

struct TreeRec {
    Vector3 Pos;
    float Num1 = 0;
    std::int32_t TreeType = 0;
};

// A 3D object placed in the scene. In the file the M values stand as three rows of four.
struct SceneObject {
    std::string FileName;  // the 3DS model file
    std::string Text;
    float M11 = 0, M12 = 0, M13 = 0;
    float M21 = 0, M22 = 0, M23 = 0;
    float M31 = 0, M32 = 0, M33 = 0;
    float M14 = 0, M24 = 0, M34 = 0;
    float N1 = 0, N2 = 0, N3 = 0;
};

// The whole track. Every count is authoritative: records 0 .. count - 1 of its vector are the
// content, and a vector may hold more. Lengths and ChildCounts are frame values only.
struct TrackRecord {
    // "NLIM"
    std::int32_t NlimLength = 0, NlimChildCount = 0;
    std::array<std::uint8_t, 4> FileVersion{};

    // "TRCK"
    std::int32_t TrckLength = 0, TrckChildCount = 0;
    std::int32_t TrackType = 0;
    std::int32_t TrainCount = 0;
    std::int32_t CarsPerTrain = 0;
    std::vector<TrainRec> Trains;
    std::int32_t TrackColor1 = 0, TrackColor2 = 0, TrackColor3 = 0, TrackColor4 = 0;
    std::int32_t TrackColor5 = 0, TrackColor6 = 0, TrackColor7 = 0, TrackColor8 = 0;

    // "INFO"
    std::int32_t InfoLength = 0, InfoChildCount = 0;
    std::string AuthorComment;

    // "BEZR"
    std::int32_t BezrLength = 0, BezrChildCount = 0;
    std::int32_t NodeCount = 0;
    std::vector<TrackNode> Nodes;

    // "SEGM"
    std::int32_t SegmLength = 0, SegmChildCount = 0;
    bool CompleteCircuit = false;
    std::int32_t SegmentCount = 0;
    std::vector<TrackSegment> Segments;

    // "SUPP" and its children
    std::int32_t SuppLength = 0, SuppChildCount = 0;
    std::int32_t FundLength = 0, FundChildCount = 0;
    std::int32_t FundNodeCount = 0;
    std::vector<FundNode> FundNodes;
    std::int32_t RascLength = 0, RascChildCount = 0;
    std::int32_t PrefabNodeCount = 0;
    std::vector<PrefabNode> PrefabNodes;
    std::int32_t FrenLength = 0, FrenChildCount = 0;
    std::int32_t FreeNodeCount = 0;
    std::vector<Vector3> FreeNodes;
    std::int32_t TubeLength = 0, TubeChildCount = 0;
    std::int32_t BeamCount = 0;
    std::vector<SupportBeam> Beams;
    std::int32_t CatwLength = 0, CatwChildCount = 0;
    std::int32_t CatwalkCount = 0;
    std::vector<Catwalk> Catwalks;

    // "SCEN" and "SCOB"
    std::int32_t ScenLength = 0, ScenChildCount = 0;
    std::int32_t TreeCount = 0;
    std::vector<TreeRec> Trees;
    std::int32_t ScobLength = 0, ScobChildCount = 0;
    std::int32_t ObjectCount = 0;
    std::vector<SceneObject> Objects;

    // "TERA"
    std::int32_t TeraLength = 0, TeraChildCount = 0;
    bool HasTerrain = false;
    std::int32_t TerrainCols = 0;
    std::int32_t TerrainRows = 0;
    float TerrainNum1 = 0, TerrainNum2 = 0, TerrainNum3 = 0, TerrainNum4 = 0, TerrainNum5 = 0;
    std::string TerrainText1, TerrainText2, TerrainText3;
    bool TerrainFlag = false;
    std::uint8_t TerrainByte = 0;
    // Heights row by row: the height of column c in row r is TerrainHeights[r * TerrainCols + c]
    // (see TerrainHeight). Holds at least TerrainCols * TerrainRows values when HasTerrain.
    std::vector<float> TerrainHeights;

    // "ENVC"
    std::int32_t EnvcLength = 0, EnvcChildCount = 0;
    std::string PreferredEnv;
    std::string EnvText2;
};

// The height of terrain column col in row row.
inline float TerrainHeight(const TrackRecord& track, std::int32_t col, std::int32_t row) {
    return track.TerrainHeights[static_cast<std::size_t>(row) *
                                    static_cast<std::size_t>(track.TerrainCols) +
                                static_cast<std::size_t>(col)];
}

// Resets the record to the empty track: every count, length, number and flag 0, every list and
// string empty.
void ClearTrack(TrackRecord& track);

}  // namespace railkit::track
