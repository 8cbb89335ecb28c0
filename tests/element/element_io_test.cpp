#include "element/element_io.h"

#include <gtest/gtest.h>

#include "tests/support/chunk_builder.h"
#include "tests/support/track_builder.h"

namespace railkit::element {
namespace {

using format::ByteWriter;
using testing::Bytes;

// An element file of n curve records, with or without the 68 trailing bytes.
Bytes ElementFile(std::int32_t n, bool trailer, const char* tag = "ELEM",
                  std::int32_t length = 1234) {
    ByteWriter w;
    w.WriteTag(tag);
    w.WriteLong(length);
    w.WriteZeros(64);
    w.WriteLong(n);
    for (std::int32_t k = 1; k <= n; ++k) {
        for (int i = 0; i < 9; ++i) w.WriteSingle(static_cast<float>(100 * k + i));
        w.WriteSingle(static_cast<float>(k) / 2);
        w.WriteByte(0x01);
        w.WriteByte(0x00);
        w.WriteZeros(8);
    }
    if (trailer) {
        w.WriteZeros(64);
        w.WriteLong(0);
    }
    return w.Take();
}

TEST(ElementFormat, CurveRecordsFillBothNodesOfTheirPiece) {
    ElementRecord e;
    ASSERT_TRUE(DecodeElement(ElementFile(2, true), e));
    EXPECT_EQ(e.ElemNodeCount, 2);
    ASSERT_EQ(e.ElemNodes.size(), 3u);
    EXPECT_EQ(e.ElemNodes[0].Pos, (Vector3{0, 0, 0}));
    EXPECT_EQ(e.ElemNodes[0].CtrlOut, (Vector3{100, 101, 102}));
    EXPECT_EQ(e.ElemNodes[1].CtrlIn, (Vector3{103, 104, 105}));
    EXPECT_EQ(e.ElemNodes[1].Pos, (Vector3{106, 107, 108}));
    EXPECT_EQ(e.ElemNodes[1].Roll, 0.5f);
    EXPECT_TRUE(e.ElemNodes[1].Flag1);
    EXPECT_FALSE(e.ElemNodes[1].Flag2);
    EXPECT_EQ(e.ElemNodes[1].CtrlOut, (Vector3{200, 201, 202}));
    EXPECT_EQ(e.ElemNodes[2].CtrlOut, (Vector3{0, 0, 0}));
}

TEST(ElementFormat, ReadAndWrittenBackKeepsLengthAndNormalisesFlags) {
    ElementRecord e;
    ASSERT_TRUE(DecodeElement(ElementFile(2, false, "elem"), e));  // no trailer, lower-case tag
    const Bytes written = EncodeElement(e);
    ASSERT_EQ(written.size(), 144u + 100u);
    EXPECT_EQ(written[0], 'E');
    Bytes expected = ElementFile(2, true, "ELEM");
    expected[76 + 40] = 0xFF;  // flags read as 01 come back as FF
    expected[76 + 50 + 40] = 0xFF;
    EXPECT_EQ(written, expected);
    EXPECT_EQ(e.ElemLength, 1234);
}

TEST(ElementFormat, EmptyElementIs144Bytes) {
    ElementRecord e;
    ASSERT_TRUE(DecodeElement(ElementFile(0, false), e));
    ASSERT_EQ(e.ElemNodes.size(), 1u);
    EXPECT_EQ(EncodeElement(e).size(), 144u);
    ClearElement(e);
    EXPECT_EQ(e.ElemLength, 0);
    EXPECT_TRUE(e.ElemNodes.empty());
    const Bytes cleared = EncodeElement(e);
    ASSERT_EQ(cleared.size(), 144u);
    EXPECT_EQ(cleared[7], 0);
}

TEST(ElementFormat, DamagedFilesFail) {
    struct Case {
        const char* name;
        Bytes file;
    };
    Bytes cutRecord = ElementFile(3, false);
    cutRecord.resize(cutRecord.size() - 1);
    const Case cases[] = {
        {"wrong tag", ElementFile(1, true, "NLIM")},
        {"count beyond the records",
         [] {
             Bytes b = ElementFile(1, true);
             b[75] = 9;
             return b;
         }()},
        {"negative count",
         [] {
             Bytes b = ElementFile(0, true);
             b[72] = 0xFF, b[73] = 0xFF, b[74] = 0xFF, b[75] = 0xFF;
             return b;
         }()},
        {"huge count",
         [] {
             Bytes b = ElementFile(0, true);
             b[72] = 0x7F;
             return b;
         }()},
        {"record cut short", cutRecord},
        {"header cut short", Bytes{'E', 'L', 'E', 'M', 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ElementRecord e;
        common::Status error;
        EXPECT_FALSE(DecodeElement(c.file, e, &error));
        EXPECT_FALSE(error.Message.empty());
        EXPECT_LT(e.ElemNodes.capacity(), 100u);
    }
}

TEST(ElementFile, NameRulesOnReadAndWrite) {
    testing::TempDir dir;
    testing::WriteBytes(dir.File("Hill.NLElem"), ElementFile(1, true));
    testing::WriteBytes(dir.File("Hill.nlelem.old"), ElementFile(1, true));
    ElementRecord e;
    e.ElemNodeCount = 77;
    EXPECT_FALSE(ReadElementFile("", e));
    EXPECT_FALSE(ReadElementFile(dir.File("none.nlelem"), e));
    EXPECT_FALSE(ReadElementFile(dir.File("Hill.nlelem.old"), e));
    EXPECT_EQ(e.ElemNodeCount, 77);
    ASSERT_TRUE(ReadElementFile(dir.File("Hill.NLElem"), e));
    EXPECT_EQ(e.ElemNodeCount, 1);

    const common::Status plain = WriteElementFile(dir.File("Copy"), e);
    ASSERT_TRUE(plain) << plain.Message;
    EXPECT_EQ(ElementSavePath(dir.File("Copy")), dir.File("Copy.nlelem"));
    EXPECT_EQ(testing::ReadBytes(dir.File("Copy.nlelem")), EncodeElement(e));
    EXPECT_EQ(ElementSavePath(dir.File("Copy.NLELEM")), dir.File("Copy.NLELEM"));
    ASSERT_TRUE(WriteElementFile(dir.File("Copy.NLELEM"), e));
    EXPECT_EQ(testing::ReadBytes(dir.File("Copy.NLELEM")), EncodeElement(e));
    EXPECT_FALSE(WriteElementFile(dir.File("missing/Copy.nlelem"), e));
}

TEST(ElementFile, SampleRoundTripsByteForByte) {
    const std::string path = std::string(RAILKIT_SAMPLES_DIR) + "/Sample Element.nlelem";
    ElementRecord e;
    ASSERT_TRUE(ReadElementFile(path, e));
    EXPECT_EQ(e.ElemNodeCount, 3);
    EXPECT_EQ(EncodeElement(e), testing::ReadBytes(path));
}

}  // namespace
}  // namespace railkit::element

namespace railkit::element {
namespace {

// An element file whose reserved places hold bytes: 64 after the Length, 8 after each curve's
// flags, and trailing of its own length after the last curve.
Bytes FileWithKeptBytes(std::size_t trailing) {
    Bytes bytes = ElementFile(2, false);
    for (std::size_t i = 0; i < 64; ++i) bytes[8 + i] = static_cast<std::uint8_t>(i + 1);
    for (std::size_t k = 0; k < 2; ++k) {
        for (std::size_t i = 0; i < 8; ++i) {
            bytes[76 + 50 * k + 42 + i] = static_cast<std::uint8_t>(0xA0 + 16 * k + i);
        }
    }
    for (std::size_t i = 0; i < trailing; ++i) bytes.push_back(static_cast<std::uint8_t>(0x30 + i));
    return bytes;
}

// Bytes the reader used to skip are kept as read and written back, so an element another
// writer made loses nothing; each curve's 8 bytes stay with the node the curve ends at.
TEST(ElementFormat, ReservedAndTrailingBytesAreKept) {
    for (std::size_t trailing :
         {std::size_t{0}, std::size_t{5}, std::size_t{68}, std::size_t{90}}) {
        SCOPED_TRACE(trailing);
        Bytes file = FileWithKeptBytes(trailing);
        // The flags are written as FF, as every true flag of this program is.
        file[76 + 40] = 0xFF;
        file[76 + 50 + 40] = 0xFF;
        ElementRecord e;
        ASSERT_TRUE(DecodeElement(file, e));
        EXPECT_EQ(e.HeaderReserved[0], 1);
        EXPECT_EQ(e.HeaderReserved[63], 64);
        EXPECT_EQ(e.ElemNodes[1].RecordExtra[0], 0xA0);
        EXPECT_EQ(e.ElemNodes[2].RecordExtra[7], 0xB7);
        EXPECT_EQ(e.TrailingBytes.size(), trailing);
        Bytes expected = file;
        if (trailing == 0) expected.insert(expected.end(), 68, 0);  // a file of this program's
        EXPECT_EQ(EncodeElement(e), expected);
    }
}

// A new element, and nodes added to one, write zeros in the reserved places.
TEST(ElementFormat, NewNodesAndElementsWriteZeros) {
    ElementRecord e;
    ASSERT_TRUE(DecodeElement(FileWithKeptBytes(3), e));
    e.ElemNodes.push_back(ElementNode{});
    e.ElemNodeCount = 3;
    const Bytes written = EncodeElement(e);
    ASSERT_EQ(written.size(), 76u + 150u + 3u);
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(written[76 + 100 + 42 + i], 0);
    EXPECT_EQ(written[8], 1);

    ElementRecord fresh;
    fresh.ElemNodes.resize(2);
    fresh.ElemNodeCount = 1;
    const Bytes blank = EncodeElement(fresh);
    ASSERT_EQ(blank.size(), 194u);
    for (std::size_t i = 8; i < 72; ++i) EXPECT_EQ(blank[i], 0) << i;
    for (std::size_t i = 76 + 42; i < blank.size(); ++i) EXPECT_EQ(blank[i], 0) << i;
}

}  // namespace
}  // namespace railkit::element
