#include "format/byte_codec.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace railkit::format {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ByteReader, LongsAreBigEndianTwosComplement) {
    const Bytes bytes = {0x00, 0x00, 0x01, 0x02, 0xFF, 0xFF, 0xFF, 0xFE};
    ByteReader r(bytes);
    EXPECT_EQ(r.ReadLong(), 258);
    EXPECT_EQ(r.ReadLong(), -2);
    EXPECT_EQ(r.Pos(), 8u);
}

TEST(ByteReader, SingleUsesTheBitPattern) {
    const Bytes bytes = {0x3F, 0x80, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00};
    ByteReader r(bytes);
    EXPECT_EQ(r.ReadSingle(), 1.0f);
    const float negativeZero = r.ReadSingle();
    EXPECT_EQ(negativeZero, 0.0f);
    EXPECT_TRUE(std::signbit(negativeZero));
}

TEST(ByteCodec, ColorIgnoresAndDropsTheTopByte) {
    const Bytes bytes = {0x7F, 0x12, 0x34, 0x56};
    ByteReader r(bytes);
    EXPECT_EQ(r.ReadColor(), 0x123456);
    ByteWriter w;
    w.WriteColor(0x7F123456);
    EXPECT_EQ(w.Bytes(), (Bytes{0x00, 0x12, 0x34, 0x56}));
}

TEST(ByteCodec, FlagsReadAnyNonZeroAsTrueAndWriteFF) {
    const Bytes bytes = {0x01, 0x80, 0xFF, 0x00};
    ByteReader r(bytes);
    EXPECT_TRUE(r.ReadFlag());
    EXPECT_TRUE(r.ReadFlag());
    EXPECT_TRUE(r.ReadFlag());
    EXPECT_FALSE(r.ReadFlag());
    ByteWriter w;
    w.WriteFlag(true);
    w.WriteFlag(false);
    EXPECT_EQ(w.Bytes(), (Bytes{0xFF, 0x00}));
}

TEST(ByteReader, TagIsUpperCasedTextIsNot) {
    const Bytes bytes = {0x53, 0x65, 0x67, 0x6D, 'a', 'B'};
    ByteReader r(bytes);
    EXPECT_EQ(r.ReadTag(), "SEGM");
    EXPECT_EQ(r.ReadText(2), "aB");
}

TEST(ByteReader, EmptyTextMovesNothing) {
    const Bytes bytes = {1};
    ByteReader r(bytes);
    EXPECT_EQ(r.ReadText(0), "");
    EXPECT_EQ(r.Pos(), 0u);
}

TEST(ByteReader, ReadsPastTheEndFailWithTheirOffset) {
    const Bytes bytes = {0, 0, 0, 0, 1, 2, 3};
    ByteReader r(bytes);
    r.SkipBytes(4);
    try {
        r.ReadLong();
        FAIL() << "a Long three bytes before the end must not read";
    } catch (const ReadError& e) {
        EXPECT_EQ(e.Offset, 4);
    }
}

TEST(ByteReader, NegativeAndOversizedCountsFail) {
    const Bytes bytes(8, 0);
    ByteReader r(bytes);
    EXPECT_THROW(r.ReadText(-1), ReadError);
    EXPECT_THROW(r.SkipBytes(-4), ReadError);
    EXPECT_THROW(r.SkipBytes(9), ReadError);
    EXPECT_THROW(r.RequireRecords(3, 3, "count"), ReadError);
    EXPECT_THROW(r.RequireRecords(-1, 1, "count"), ReadError);
    EXPECT_THROW(r.RequireRecords(0x7FFFFFFF, 0x7FFFFFFF, "count"), ReadError);
    EXPECT_NO_THROW(r.RequireRecords(2, 4, "count"));
    EXPECT_EQ(r.Pos(), 0u);
}

TEST(ByteWriter, LengthAlwaysEqualsTheCursorAndValuesReadBack) {
    ByteWriter w;
    w.WriteByte(7);
    w.WriteLong(-123456789);
    w.WriteSingle(-0.0f);
    w.WriteSingle(3.25f);
    w.WriteString("Loop");
    w.WriteTag("ENVC");
    w.WriteZeros(3);
    EXPECT_EQ(w.Bytes().size(), w.Pos());
    EXPECT_EQ(w.Pos(), 1u + 4 + 4 + 4 + 8 + 4 + 3);

    ByteReader r(w.Bytes());
    EXPECT_EQ(r.ReadByte(), 7);
    EXPECT_EQ(r.ReadLong(), -123456789);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(r.ReadSingle()), 0x80000000u);
    EXPECT_EQ(r.ReadSingle(), 3.25f);
    EXPECT_EQ(r.ReadString(), "Loop");
    EXPECT_EQ(r.ReadTag(), "ENVC");
    EXPECT_EQ(r.Remaining(), 3u);
}

}  // namespace
}  // namespace railkit::format
