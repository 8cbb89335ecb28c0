#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/chunk_builder.h"
#include "tests/support/track_builder.h"
#include "track/track_io.h"

namespace railkit::track {
namespace {

using testing::Bytes;

std::int32_t LongAt(const Bytes& b, std::size_t at) {
    return static_cast<std::int32_t>((std::uint32_t{b[at]} << 24) |
                                     (std::uint32_t{b[at + 1]} << 16) |
                                     (std::uint32_t{b[at + 2]} << 8) | b[at + 3]);
}

std::size_t Find(const Bytes& b, const std::string& tag) {
    return std::string(b.begin(), b.end()).find(tag);
}

TEST(TrackWriter, EmptyTrackIs665Bytes) {
    TrackRecord t;
    const Bytes file = EncodeTrack(t);
    ASSERT_EQ(file.size(), 665u);
    EXPECT_EQ(t.NlimLength, 657);
    EXPECT_EQ(LongAt(file, 4), 657);
    EXPECT_EQ(t.NlimChildCount, 3);
    // Chunk order of the writer, TERA absent.
    std::size_t last = 0;
    for (const char* tag : {"NLIM", "TRCK", "INFO", "BEZR", "SEGM", "SUPP", "FUND", "RASC", "FREN",
                            "TUBE", "CATW", "SCEN", "SCOB", "ENVC"}) {
        const std::size_t at = Find(file, tag);
        ASSERT_NE(at, std::string::npos) << tag;
        EXPECT_GE(at, last) << tag;
        last = at;
    }
    EXPECT_EQ(Find(file, "TERA"), std::string::npos);
    EXPECT_EQ(file[8], 1);
    EXPECT_EQ(file[9], 3);
}

// The lengths without writing are those the writer measures, also for counts past the lists
// (written as default records) and negative ones (written as none); nothing else changes.
TEST(TrackWriter, ComputedLengthsAreTheWrittenOnes) {
    TrackRecord sample = testing::MakeSampleTrack();
    TrackRecord odd = testing::MakeLargeTrack({12, 5, 3, 4});
    odd.NodeCount += 3;
    odd.BeamCount = -2;
    odd.ObjectCount += 1;
    odd.Catwalks.resize(2);
    odd.Catwalks[0].ExtraSize = 9;
    odd.Catwalks[1].ExtraSize = -4;
    odd.CatwalkCount = 3;
    odd.Segments.at(0).SegType = 7;
    odd.PrefabNodes.at(0).SupportCount = -1;
    odd.AuthorComment = "comment";
    for (TrackRecord* t : {&sample, &odd}) {
        t->NlimChildCount = 99;  // a count as read, which only the writer sets
        TrackRecord computed = *t;
        ComputeTrackLengths(computed);
        EXPECT_EQ(computed.NlimChildCount, 99);
        TrackRecord encoded = *t;
        const Bytes file = EncodeTrack(encoded);
        EXPECT_EQ(static_cast<std::size_t>(computed.NlimLength) + 8, file.size());
        for (auto length :
             {&TrackRecord::NlimLength, &TrackRecord::TrckLength, &TrackRecord::InfoLength,
              &TrackRecord::BezrLength, &TrackRecord::SegmLength, &TrackRecord::SuppLength,
              &TrackRecord::FundLength, &TrackRecord::RascLength, &TrackRecord::FrenLength,
              &TrackRecord::TubeLength, &TrackRecord::CatwLength, &TrackRecord::ScenLength,
              &TrackRecord::ScobLength, &TrackRecord::TeraLength, &TrackRecord::EnvcLength}) {
            EXPECT_EQ(computed.*length, encoded.*length);
        }
        computed.NlimChildCount = encoded.NlimChildCount;
        EXPECT_EQ(EncodeTrack(computed), file);
    }
}

TEST(TrackWriter, EveryLengthCountsTheBytesAfterItsField) {
    TrackRecord t = testing::MakeSampleTrack();
    const Bytes file = EncodeTrack(t);
    EXPECT_EQ(static_cast<std::size_t>(t.NlimLength) + 8, file.size());
    struct Case {
        const char* tag;
        std::int32_t length;
        const char* next;  // the tag that follows the chunk and its children, empty for the end
    };
    const Case cases[] = {{"TRCK", t.TrckLength, "SCEN"}, {"INFO", t.InfoLength, "BEZR"},
                          {"BEZR", t.BezrLength, "SEGM"}, {"SEGM", t.SegmLength, "SUPP"},
                          {"SUPP", t.SuppLength, "SCEN"}, {"CATW", t.CatwLength, "SCEN"},
                          {"SCEN", t.ScenLength, "TERA"}, {"TERA", t.TeraLength, "ENVC"},
                          {"ENVC", t.EnvcLength, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const std::size_t at = Find(file, c.tag);
        EXPECT_EQ(LongAt(file, at + 4), c.length);
        const std::size_t end = *c.next ? Find(file, c.next) : file.size();
        EXPECT_EQ(at + 8 + static_cast<std::size_t>(c.length), end);
    }
}

TEST(TrackWriter, WrittenTrackReadsBackAndWritesAgainByteForByte) {
    TrackRecord original = testing::MakeSampleTrack();
    const Bytes first = EncodeTrack(original);
    TrackRecord reread;
    common::Status e;
    ASSERT_TRUE(DecodeTrack(first, reread, &e)) << e.Describe();
    EXPECT_EQ(EncodeTrack(reread), first);
    EXPECT_EQ(reread.AuthorComment, original.AuthorComment);
    EXPECT_EQ(reread.Objects[1].FileName, "Tree.3DS");
    EXPECT_EQ(reread.Segments[7].Tunnel, true);
    EXPECT_EQ(reread.Segments[0].Station.Num11, -1.0f);
    EXPECT_EQ(reread.Segments[9].Brake.Num7, -2.0f);
    EXPECT_EQ(reread.PrefabNodes[5].SupportCount, 2);
    EXPECT_EQ(reread.TerrainHeights, original.TerrainHeights);
}

TEST(TrackWriter, SegmentBlocksAreWrittenByTypeWithFixedSizes) {
    struct Case {
        std::int32_t type;
        std::size_t recordBytes;
        std::int32_t blockSize;
    };
    for (const Case c : {Case{0, 37, 0}, Case{1, 163, 126}, Case{2, 73, 36}, Case{3, 65, 28},
                         Case{4, 87, 50}, Case{7, 33, -1}}) {
        SCOPED_TRACE(c.type);
        TrackRecord t;
        t.SegmentCount = 1;
        t.Segments.resize(1);
        t.Segments[0].SegType = c.type;
        t.Segments[0].Station.Num1 = 5.0f;  // written only for a station
        const Bytes empty = [] {
            TrackRecord e;
            return EncodeTrack(e);
        }();
        const Bytes file = EncodeTrack(t);
        EXPECT_EQ(file.size() - empty.size(), c.recordBytes);
        const std::size_t record = Find(file, "SEGM") + 8 + 4 + 1 + 16;
        if (c.blockSize >= 0) {
            EXPECT_EQ(LongAt(file, record + 33), c.blockSize);
        }
    }
}

// Where single fields of each parameter block stand, from the first byte after the block size.
TEST(TrackWriter, BlockFieldsStandAtTheirOffsets) {
    struct Case {
        const char* name;
        std::int32_t type;
        void (*set)(TrackSegment&);
        std::size_t offset;
        std::uint8_t
            firstByte;  // of the value: 0x41 for the Single 12.5f, 0xFF for a flag, 7 for a byte
    };
    const Case cases[] = {
        {"Station.Num4", 1, [](TrackSegment& s) { s.Station.Num4 = 12.5f; }, 12, 0x41},
        {"Station.Flag1", 1, [](TrackSegment& s) { s.Station.Flag1 = true; }, 18, 0xFF},
        {"Station.Byte3", 1, [](TrackSegment& s) { s.Station.Byte3 = 7; }, 19, 7},
        {"Station.Flag3", 1, [](TrackSegment& s) { s.Station.Flag3 = true; }, 28, 0xFF},
        {"Station.Num9", 1, [](TrackSegment& s) { s.Station.Num9 = 12.5f; }, 29, 0x41},
        {"Station.Num11", 1, [](TrackSegment& s) { s.Station.Num11 = 12.5f; }, 41, 0x41},
        {"Station.Flag2", 1, [](TrackSegment& s) { s.Station.Flag2 = true; }, 49, 0xFF},
        {"Station.Num8", 1, [](TrackSegment& s) { s.Station.Num8 = 12.5f; }, 58, 0x41},
        {"Lift.Byte1", 2, [](TrackSegment& s) { s.Lift.Byte1 = 7; }, 3, 7},
        {"Lift.Num3", 2, [](TrackSegment& s) { s.Lift.Num3 = 12.5f; }, 12, 0x41},
        {"Lift.Flag2", 2, [](TrackSegment& s) { s.Lift.Flag2 = true; }, 21, 0xFF},
        {"Transport.Byte1", 3, [](TrackSegment& s) { s.Transport.Byte1 = 7; }, 15, 7},
        {"Transport.Flag2", 3, [](TrackSegment& s) { s.Transport.Flag2 = true; }, 17, 0xFF},
        {"Brake.Num7", 4, [](TrackSegment& s) { s.Brake.Num7 = 12.5f; }, 16, 0x41},
        {"Brake.Flag3", 4, [](TrackSegment& s) { s.Brake.Flag3 = true; }, 21, 0xFF},
        {"Brake.Num6", 4, [](TrackSegment& s) { s.Brake.Num6 = 12.5f; }, 30, 0x41},
        {"Brake.Flag5", 4, [](TrackSegment& s) { s.Brake.Flag5 = true; }, 35, 0xFF},
        {"Brake.Flag2", 4, [](TrackSegment& s) { s.Brake.Flag2 = true; }, 36, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrackRecord t;
        t.SegmentCount = 1;
        t.Segments.resize(1);
        t.Segments[0].SegType = c.type;
        c.set(t.Segments[0]);
        const Bytes file = EncodeTrack(t);
        const std::size_t block = Find(file, "SEGM") + 8 + 4 + 1 + 16 + 37;
        const std::size_t blockSizes[] = {0, 126, 36, 28, 50};
        std::size_t nonZero = 0;
        for (std::size_t i = block; i < block + blockSizes[c.type]; ++i) nonZero += file[i] != 0;
        EXPECT_EQ(file[block + c.offset], c.firstByte);
        // 12.5f is 41 48 00 00; a flag or a byte is one byte.
        EXPECT_EQ(nonZero, c.firstByte == 0x41 ? 2u : 1u) << "only the one field is set";
        TrackRecord back;
        ASSERT_TRUE(DecodeTrack(file, back));
        EXPECT_EQ(EncodeTrack(back), file);
    }
}

TEST(TrackWriter, CarriedBytesAreNormalised) {
    TrackRecord t;
    t.SegmentCount = 1;
    t.Segments.resize(1);
    t.Segments[0].Tunnel = true;
    t.Segments[0].Color1 = 0x7F123456;
    t.CatwalkCount = 1;
    t.Catwalks = {{1, 2, 3, 4, 5, 6, 5}};
    t.FileVersion = {9, 9, 9, 9};
    const Bytes file = EncodeTrack(t);
    const std::size_t record = Find(file, "SEGM") + 8 + 4 + 1 + 16;
    EXPECT_EQ(file[record + 5], 0x00);  // colour's first byte
    EXPECT_EQ(file[record + 6], 0x12);
    EXPECT_EQ(file[record + 17], 0xFF);  // True flag
    EXPECT_EQ(file[8], 1);               // version 1.3.0.0, whatever was read
    EXPECT_EQ(t.FileVersion[0], 9);
    const std::size_t catwalk = Find(file, "CATW") + 8 + 16 + 4;
    EXPECT_EQ(LongAt(file, catwalk + 24), 5);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(file[catwalk + 28 + i], 0);
    EXPECT_EQ(t.CatwLength, 40 + 33);
}

TEST(TrackWriter, CountsDecideWhatIsWritten) {
    TrackRecord t = testing::MakeSampleTrack();
    t.NodeCount = 0;       // the array still holds the nodes
    t.HasTerrain = false;  // the terrain fields still hold values
    const Bytes file = EncodeTrack(t);
    EXPECT_EQ(t.BezrLength, 40);
    EXPECT_EQ(t.NlimChildCount, 3);
    EXPECT_EQ(Find(file, "TERA"), std::string::npos);
    TrackRecord back;
    ASSERT_TRUE(DecodeTrack(file, back));
    EXPECT_EQ(back.NodeCount, 0);
    EXPECT_EQ(back.SegmentCount, 12);
    EXPECT_FALSE(back.HasTerrain);
}

TEST(TrackWriter, TerrainIsWrittenRowByRow) {
    TrackRecord t;
    t.HasTerrain = true;
    t.TerrainCols = 3;
    t.TerrainRows = 2;
    t.TerrainHeights = {0, 1, 2, 10, 11, 12};  // row 0 then row 1
    const Bytes file = EncodeTrack(t);
    EXPECT_EQ(t.NlimChildCount, 4);
    EXPECT_EQ(t.TeraLength, 81 + 24);
    TrackRecord back;
    ASSERT_TRUE(DecodeTrack(file, back));
    EXPECT_EQ(TerrainHeight(back, 1, 0), 1.0f);
    EXPECT_EQ(TerrainHeight(back, 0, 1), 10.0f);
}

class TrackSaveTest : public ::testing::Test {
  protected:
    testing::TempDir dir;
};

TEST_F(TrackSaveTest, ExtensionIsAppendedUnlessPresentInAnyCase) {
    TrackRecord t;
    struct Case {
        const char* given;
        const char* written;
    };
    for (const Case c : {Case{"Loop", "Loop.nltrack"}, Case{"Loop.NLTrack", "Loop.NLTrack"},
                         Case{"Loop.txt", "Loop.txt.nltrack"}}) {
        const common::Status r = WriteTrackFile(dir.File(c.given), t);
        ASSERT_TRUE(r) << r.Message;
        EXPECT_EQ(TrackSavePath(dir.File(c.given)), dir.File(c.written));
        EXPECT_EQ(std::filesystem::file_size(dir.File(c.written)), 665u);
    }
}

TEST_F(TrackSaveTest, SavingOverALongerFileLeavesExactlyTheNewBytes) {
    const std::string path = dir.File("x.nltrack");
    testing::WriteBytes(path, Bytes(5000, 0x55));
    TrackRecord t;
    ASSERT_TRUE(WriteTrackFile(path, t));
    EXPECT_EQ(testing::ReadBytes(path), EncodeTrack(t));
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST_F(TrackSaveTest, FailedSaveIsReportedAndLeavesExistingFilesAlone) {
    TrackRecord t;
    const common::Status missingFolder = WriteTrackFile(dir.File("no/such/folder/x.nltrack"), t);
    EXPECT_FALSE(missingFolder);
    EXPECT_FALSE(missingFolder.Message.empty());

    // A folder in the way of the target is not replaced.
    std::filesystem::create_directory(dir.File("taken.nltrack"));
    testing::WriteBytes(dir.File("taken.nltrack/inside"), Bytes{1, 2, 3});
    EXPECT_FALSE(WriteTrackFile(dir.File("taken.nltrack"), t));
    EXPECT_EQ(testing::ReadBytes(dir.File("taken.nltrack/inside")), (Bytes{1, 2, 3}));
}

}  // namespace
}  // namespace railkit::track
