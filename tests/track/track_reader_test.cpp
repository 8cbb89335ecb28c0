#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/chunk_builder.h"
#include "tests/support/track_builder.h"
#include "track/track_io.h"

namespace railkit::track {
namespace {

using format::ByteWriter;
using testing::Bytes;
using testing::Chunk;
using testing::Fields;
using testing::Root;

Bytes ListFields(std::int32_t count, const Bytes& records) {
    return Fields([&](ByteWriter& w) {
        w.WriteZeros(16);
        w.WriteLong(count);
        w.WriteText(std::string(records.begin(), records.end()));
        w.WriteZeros(16);
    });
}

Bytes BezrChunk(const std::vector<Bytes>& nodeRecords) {
    Bytes records;
    for (const auto& n : nodeRecords) records.insert(records.end(), n.begin(), n.end());
    return Chunk("BEZR", ListFields(static_cast<std::int32_t>(nodeRecords.size()), records));
}

Bytes NodeRecord(float x, std::uint8_t f1, std::uint8_t f3, std::uint8_t f2) {
    return Fields([&](ByteWriter& w) {
        for (int i = 0; i < 9; ++i) w.WriteSingle(i == 0 ? x : static_cast<float>(i));
        w.WriteSingle(0.5f);
        w.WriteByte(f1);
        w.WriteByte(f3);
        w.WriteByte(f2);
        w.WriteZeros(17);
    });
}

Bytes EnvcChunk(const std::string& env) {
    return Chunk("ENVC", Fields([&](ByteWriter& w) {
                     w.WriteZeros(16);
                     w.WriteString(env);
                     w.WriteString("");
                     w.WriteZeros(16);
                 }));
}

bool Decode(const Bytes& bytes, TrackRecord& t, common::Status* e = nullptr) {
    return DecodeTrack(bytes, t, e);
}

TEST(TrackReader, BareRootIsAnEmptyTrack) {
    const Bytes file = Root({}, 0);
    ASSERT_EQ(file.size(), 32u);
    TrackRecord t;
    t.NodeCount = 9;
    ASSERT_TRUE(Decode(file, t));
    EXPECT_EQ(t.NodeCount, 0);
    EXPECT_EQ(t.FileVersion, (std::array<std::uint8_t, 4>{1, 3, 0, 0}));
    EXPECT_FALSE(t.HasTerrain);
}

TEST(TrackReader, TagsAreReadWithoutRegardToCase) {
    const Bytes file = Root({[] {
                                Bytes b = BezrChunk({NodeRecord(4.0f, 0, 0, 0)});
                                b[0] = 'b', b[2] = 'z';  // "bEzR"
                                return b;
                            }()},
                            1, "nLiM");
    TrackRecord t;
    ASSERT_TRUE(Decode(file, t));
    ASSERT_EQ(t.NodeCount, 1);
    EXPECT_EQ(t.Nodes[0].Pos.X, 4.0f);
}

TEST(TrackReader, RootTagOtherThanNlimFails) {
    TrackRecord t;
    common::Status e;
    EXPECT_FALSE(Decode(Root({}, 0, "NLIX"), t, &e));
    EXPECT_NE(e.Message.find("NLIM"), std::string::npos);
}

TEST(TrackReader, NodeFlagsStandInTheOrderOneThreeTwo) {
    struct Case {
        std::uint8_t b40, b41, b42;
        bool flag1, flag2, flag3;
    };
    const Case cases[] = {{1, 0, 0, true, false, false},
                          {0, 1, 0, false, false, true},
                          {0, 0, 1, false, true, false},
                          {0x80, 0xFF, 0x01, true, true, true}};
    for (const Case& c : cases) {
        TrackRecord t;
        ASSERT_TRUE(Decode(Root({BezrChunk({NodeRecord(0, c.b40, c.b41, c.b42)})}), t));
        EXPECT_EQ(t.Nodes[0].Flag1, c.flag1);
        EXPECT_EQ(t.Nodes[0].Flag2, c.flag2);
        EXPECT_EQ(t.Nodes[0].Flag3, c.flag3);
        EXPECT_EQ(t.Nodes[0].Roll, 0.5f);
        EXPECT_EQ(t.Nodes[0].CtrlOut.Z, 8.0f);
    }
}

// A segment of the given type with a block of blockBytes bytes (the size field says 999),
// followed by a normal segment, so the test sees where the reader resumes.
Bytes SegmChunkWith(std::int32_t type, std::size_t blockBytes, std::uint8_t fill) {
    const Bytes records = Fields([&](ByteWriter& w) {
        w.WriteLong(type);
        w.WriteFlag(true);
        w.WriteColor(0x112233);
        w.WriteColor(0x445566);
        w.WriteColor(0x778899);
        w.WriteFlag(true);
        w.WriteZeros(15);
        if (type >= 0 && type <= 4) {
            w.WriteLong(999);
            for (std::size_t i = 0; i < blockBytes; ++i) w.WriteByte(fill);
        }
        w.WriteLong(0);  // second segment: normal
        w.WriteFlag(false);
        w.WriteZeros(12);
        w.WriteFlag(false);
        w.WriteZeros(15);
        w.WriteLong(0);
    });
    return Chunk("SEGM", Fields([&](ByteWriter& w) {
                     w.WriteLong(2);
                     w.WriteFlag(true);
                     w.WriteZeros(16);
                     w.WriteText(std::string(records.begin(), records.end()));
                     w.WriteZeros(16);
                 }));
}

TEST(TrackReader, SegmentRecordsTakeTheBytesOfTheirType) {
    struct Case {
        std::int32_t type;
        std::size_t blockBytes;
    };
    for (const Case c : {Case{0, 0}, Case{1, 126}, Case{2, 36}, Case{3, 28}, Case{4, 50},
                         Case{7, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.type);
        TrackRecord t;
        common::Status e;
        ASSERT_TRUE(Decode(Root({SegmChunkWith(c.type, c.blockBytes, 0x00)}), t, &e))
            << e.Describe();
        ASSERT_EQ(t.SegmentCount, 2);
        EXPECT_TRUE(t.CompleteCircuit);
        EXPECT_EQ(t.Segments[0].SegType, c.type);
        EXPECT_EQ(t.Segments[0].Color2, 0x445566);
        EXPECT_TRUE(t.Segments[0].Tunnel);
        EXPECT_TRUE(t.Segments[0].CustomColors);
        EXPECT_EQ(t.Segments[1].SegType, 0);
        EXPECT_FALSE(t.Segments[1].Tunnel);
    }
}

TEST(TrackReader, BlocksOfOtherTypesStayZero) {
    TrackRecord t;
    ASSERT_TRUE(Decode(Root({SegmChunkWith(2, 36, 0x01)}), t));
    const TrackSegment& s = t.Segments[0];
    EXPECT_EQ(s.Lift.Byte1, 1);
    EXPECT_TRUE(s.Lift.Flag1);
    EXPECT_EQ(s.Station.Num1, 0.0f);
    EXPECT_EQ(s.Transport.Byte1, 0);
    EXPECT_FALSE(s.Brake.Flag1);
}

TEST(TrackReader, TubeEndsStandInTheOrderOneThreeTwo) {
    const Bytes record = Fields([](ByteWriter& w) {
        w.WriteLong(1), w.WriteLong(2), w.WriteLong(3), w.WriteZeros(4);
        w.WriteLong(4), w.WriteLong(5), w.WriteLong(6), w.WriteZeros(4);
        w.WriteLong(7), w.WriteLong(8), w.WriteSingle(9.5f), w.WriteZeros(4);
    });
    TrackRecord t;
    ASSERT_TRUE(Decode(Root({Chunk("TUBE", ListFields(1, record))}), t));
    const SupportBeam& b = t.Beams[0];
    EXPECT_EQ(b.EndA1, 1);
    EXPECT_EQ(b.EndA3, 2);
    EXPECT_EQ(b.EndA2, 3);
    EXPECT_EQ(b.EndB1, 4);
    EXPECT_EQ(b.EndB3, 5);
    EXPECT_EQ(b.EndB2, 6);
    EXPECT_EQ(b.BeamType, 7);
    EXPECT_EQ(b.Int1, 8);
    EXPECT_EQ(b.Num1, 9.5f);
}

TEST(TrackReader, CatwalkExtraBytesAreSkipped) {
    const Bytes records = Fields([](ByteWriter& w) {
        for (int i = 1; i <= 6; ++i) w.WriteLong(i);
        w.WriteLong(5);
        for (int i = 0; i < 5; ++i) w.WriteByte(0xAB);
        for (int i = 1; i <= 6; ++i) w.WriteLong(10 * i);
        w.WriteLong(0);
    });
    TrackRecord t;
    ASSERT_TRUE(Decode(Root({Chunk("CATW", ListFields(2, records))}), t));
    ASSERT_EQ(t.CatwalkCount, 2);
    EXPECT_EQ(t.Catwalks[0].ExtraSize, 5);
    EXPECT_EQ(t.Catwalks[0].Int6, 6);
    EXPECT_EQ(t.Catwalks[1].Int1, 10);
}

Bytes TeraChunk(std::int32_t cols, std::int32_t rows, std::size_t heightCount) {
    return Chunk("TERA", Fields([&](ByteWriter& w) {
                     w.WriteLong(cols);
                     w.WriteLong(rows);
                     w.WriteSingle(1), w.WriteSingle(2);
                     w.WriteString("a");
                     w.WriteSingle(3);
                     w.WriteString("bc");
                     w.WriteSingle(4);
                     w.WriteFlag(true);
                     w.WriteZeros(4);
                     w.WriteString("");
                     w.WriteSingle(5);
                     w.WriteByte(6);
                     w.WriteZeros(15);
                     for (std::size_t i = 0; i < heightCount; ++i)
                         w.WriteSingle(static_cast<float>(i));
                     w.WriteZeros(16);
                 }));
}

TEST(TrackReader, TerrainHeightsAreReadRowByRow) {
    TrackRecord t;
    ASSERT_TRUE(Decode(Root({TeraChunk(3, 2, 6)}), t));
    EXPECT_TRUE(t.HasTerrain);
    EXPECT_EQ(t.TerrainText2, "bc");
    EXPECT_EQ(t.TerrainByte, 6);
    // File order (0,0), (1,0), (2,0), (0,1), (1,1), (2,1).
    EXPECT_EQ(TerrainHeight(t, 0, 0), 0.0f);
    EXPECT_EQ(TerrainHeight(t, 2, 0), 2.0f);
    EXPECT_EQ(TerrainHeight(t, 0, 1), 3.0f);
    EXPECT_EQ(TerrainHeight(t, 2, 1), 5.0f);
}

TEST(TrackReader, SecondLoadWithoutTerrainOrEnvironmentResetsThem) {
    TrackRecord t;
    ASSERT_TRUE(Decode(Root({TeraChunk(1, 1, 1), EnvcChunk("Night")}), t));
    EXPECT_TRUE(t.HasTerrain);
    EXPECT_EQ(t.PreferredEnv, "Night");
    ASSERT_TRUE(Decode(Root({}, 0), t));
    EXPECT_FALSE(t.HasTerrain);
    EXPECT_TRUE(t.TerrainHeights.empty());
    EXPECT_EQ(t.PreferredEnv, "");
}

TEST(TrackReader, ChunksInAnyOrderAndNestingAreRead) {
    // ENVC first, BEZR nested inside it, a later BEZR replacing the first one's nodes.
    const Bytes envcWithChild =
        Chunk("ENVC", Fields([](ByteWriter& w) {
                  w.WriteZeros(16);
                  w.WriteString("Dusk");
                  w.WriteString("x");
                  w.WriteZeros(16);
              }),
              {BezrChunk({NodeRecord(1, 0, 0, 0), NodeRecord(2, 0, 0, 0)})});
    TrackRecord t;
    ASSERT_TRUE(Decode(Root({envcWithChild, BezrChunk({NodeRecord(7, 0, 0, 0)})}, 2), t));
    EXPECT_EQ(t.PreferredEnv, "Dusk");
    EXPECT_EQ(t.EnvText2, "x");
    ASSERT_EQ(t.NodeCount, 1);
    EXPECT_EQ(t.Nodes.size(), 1u);
    EXPECT_EQ(t.Nodes[0].Pos.X, 7.0f);
}

TEST(TrackReader, UnknownChunksWithChildrenAreSkippedByTheirLength) {
    // A chunk of a later format version before ENVC, holding a known tag among its own children:
    // all of it is stepped over, and everything after it is still read.
    const Bytes unknown = Chunk("XTRA", Bytes(10, 0xEE),
                                {Chunk("QQQQ", Bytes(3, 1)), BezrChunk({NodeRecord(9, 0, 0, 0)})});
    TrackRecord t;
    common::Status e;
    ASSERT_TRUE(
        Decode(Root({BezrChunk({NodeRecord(1, 0, 0, 0)}), unknown, EnvcChunk("Rain")}), t, &e))
        << e.Describe();
    ASSERT_EQ(t.NodeCount, 1);
    EXPECT_EQ(t.Nodes[0].Pos.X, 1.0f);
    EXPECT_EQ(t.PreferredEnv, "Rain");
}

TEST(TrackReader, ToleratesAnyLengthsAndTrailingBytes) {
    Bytes file = Root({BezrChunk({NodeRecord(3, 0, 0, 0)}), EnvcChunk("Fog")});
    // Zero every known chunk's Length: the reader never compares them.
    file[4] = file[5] = file[6] = file[7] = 0;
    file[36] = file[37] = file[38] = file[39] = 0;
    file.insert(file.end(), {1, 2, 3, 4, 5});
    TrackRecord t;
    ASSERT_TRUE(Decode(file, t));
    EXPECT_EQ(t.Nodes[0].Pos.X, 3.0f);
    EXPECT_EQ(t.PreferredEnv, "Fog");
}

TEST(TrackReader, CountsThatCannotFitFailBeforeAllocating) {
    struct Case {
        const char* name;
        Bytes chunk;
    };
    Bytes longUnknown = Chunk("ZZZZ", Bytes(4, 0));
    longUnknown[7] = 0x7F;  // its Length says 127 bytes follow, 8 do
    const Case cases[] = {
        {"node count beyond the data", Chunk("BEZR", ListFields(0x7FFFFFFF, {}))},
        {"negative node count", Chunk("BEZR", ListFields(-1, {}))},
        {"negative string length", Chunk("INFO", Fields([](ByteWriter& w) {
                                             w.WriteZeros(16);
                                             w.WriteLong(-5);
                                         }))},
        {"huge string length", Chunk("INFO", Fields([](ByteWriter& w) {
                                         w.WriteZeros(16);
                                         w.WriteLong(0x7FFFFFF0);
                                     }))},
        {"terrain larger than the data", TeraChunk(0x7FFFFFFF, 0x7FFFFFFF, 0)},
        {"negative terrain size", TeraChunk(-2, -2, 4)},
        {"negative catwalk extra size", Chunk("CATW", ListFields(1, Fields([](ByteWriter& w) {
                                                                     for (int i = 0; i < 6; ++i)
                                                                         w.WriteLong(0);
                                                                     w.WriteLong(-8);
                                                                 })))},
        {"unknown chunk longer than the data", longUnknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrackRecord t;
        common::Status e;
        EXPECT_FALSE(Decode(Root({c.chunk}), t, &e));
        EXPECT_GE(e.Offset, 32);
        EXPECT_FALSE(e.Message.empty());
        EXPECT_LT(t.Nodes.capacity(), 1000u);
        EXPECT_LT(t.TerrainHeights.capacity(), 1000u);
    }
}

TEST(TrackReader, AnyCutOfAFileFailsAndNamesTheChunk) {
    TrackRecord sample = testing::MakeSampleTrack();
    const Bytes file = EncodeTrack(sample);
    TrackRecord t;
    for (std::size_t cut = 0; cut < file.size(); ++cut) {
        common::Status e;
        ASSERT_FALSE(DecodeTrack(std::span(file).first(cut), t, &e)) << "cut at " << cut;
        EXPECT_LE(e.Offset, static_cast<std::int64_t>(cut));
    }
    common::Status e;
    // Cut inside the node records: the detail names BEZR.
    const std::size_t bezrAt = std::string(file.begin(), file.end()).find("BEZR");
    ASSERT_FALSE(DecodeTrack(std::span(file).first(bezrAt + 40), t, &e));
    EXPECT_EQ(e.Chunk, "BEZR");
}

TEST(TrackReader, RootAnnouncingOneChunkMoreFails) {
    TrackRecord t;
    EXPECT_FALSE(Decode(Root({EnvcChunk("a")}, 2), t));
}

TEST(TrackReader, NodeAndSegmentCountsAreIndependent) {
    TrackRecord t;
    ASSERT_TRUE(Decode(
        Root({BezrChunk({NodeRecord(0, 0, 0, 0), NodeRecord(1, 0, 0, 0)}), SegmChunkWith(0, 0, 0)}),
        t));
    EXPECT_EQ(t.NodeCount, 2);
    EXPECT_EQ(t.SegmentCount, 2);
    TrackRecord u;
    ASSERT_TRUE(Decode(Root({BezrChunk({NodeRecord(0, 0, 0, 0)}), SegmChunkWith(0, 0, 0)}), u));
    EXPECT_EQ(u.NodeCount, 1);
    EXPECT_EQ(u.SegmentCount, 2);
}

class TrackFileTest : public ::testing::Test {
  protected:
    testing::TempDir dir;
};

TEST_F(TrackFileTest, NameChecksLeaveTheRecordUntouched) {
    const std::string good = dir.File("Loop.NLTrack");
    testing::WriteBytes(good, Root({}, 0));
    testing::WriteBytes(dir.File("Loop.nltrack.bak"), Root({}, 0));
    struct Case {
        std::string path;
        bool ok;
    };
    const Case cases[] = {{"", false},
                          {dir.File("missing.nltrack"), false},
                          {dir.File("Loop.nltrack.bak"), false},
                          {good, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TrackRecord t;
        t.TrackType = 42;
        common::Status e;
        EXPECT_EQ(ReadTrackFile(c.path, t, &e), c.ok);
        EXPECT_EQ(t.TrackType, c.ok ? 0 : 42);
        if (!c.ok) {
            EXPECT_FALSE(e.Message.empty());
        }
    }
}

TEST_F(TrackFileTest, BadContentResetsTheRecord) {
    const std::string path = dir.File("bad.nltrack");
    testing::WriteBytes(path, {'N', 'O', 'P', 'E', 0, 0, 0, 0});
    TrackRecord t;
    t.TrackType = 42;
    EXPECT_FALSE(ReadTrackFile(path, t));
    EXPECT_EQ(t.TrackType, 0);
}

}  // namespace
}  // namespace railkit::track
