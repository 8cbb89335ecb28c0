#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "common/file_io.h"
#include "export/exports.h"
#include "tests/export/export_fixtures.h"
#include "tests/support/chunk_builder.h"
#include "tests/support/folder_listing.h"

namespace railkit::exports {
namespace {

using namespace fixtures;

std::string Read(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(common::ReadWholeFile(path, bytes, nullptr)) << path;
    return std::string(bytes.begin(), bytes.end());
}

// A file export holds exactly what the format writes; an element export has its sections text
// beside it.
TEST(ExportToFile, WritesTheFormatAndTheSectionsBeside) {
    testing::TempDir dir;
    const track::TrackRecord track = BankedCircuit();
    ExportOptions options;
    options.Description = "from ride.nltrack";
    for (ExportFormat format : {ExportFormat::Csv, ExportFormat::Nl2Element, ExportFormat::Obj}) {
        const std::string path = dir.File(std::string("ride") + ExportExtension(format));
        ASSERT_TRUE(ExportToFile({.Track = &track}, format, path, options));
        std::string expected;
        if (format == ExportFormat::Csv)
            WriteSplineCsv({.Track = &track}, options, StringSink(expected));
        if (format == ExportFormat::Nl2Element)
            WriteNl2Element({.Track = &track}, options, StringSink(expected));
        if (format == ExportFormat::Obj)
            WriteObjMesh({.Track = &track}, options, StringSink(expected));
        EXPECT_EQ(Read(path), expected);
        EXPECT_EQ(ExportFormatOfPath(path), format);
    }
    EXPECT_EQ(Read(dir.File("ride.sections.txt")),
              SectionsText({.Track = &track}, "ride.nl2elem", "from ride.nltrack"));
    EXPECT_EQ(
        testing::NamesIn(dir.Path()),
        (std::vector<std::string>{"ride.csv", "ride.nl2elem", "ride.obj", "ride.sections.txt"}));
}

// A document with a number that is not finite is refused, naming the node; the file that was
// there stays as it was and no temporary file is left.
TEST(ExportToFile, RefusesNumbersThatAreNotFinite) {
    testing::TempDir dir;
    const std::string path = dir.File("ride.csv");
    ASSERT_TRUE(common::WriteFileAtomic(path, std::string("old")));
    for (float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        track::TrackRecord track = BankedCircuit();
        track.Nodes[3].CtrlIn.Y = bad;
        const common::Status status = ExportToFile({.Track = &track}, ExportFormat::Csv, path, {});
        EXPECT_FALSE(status);
        EXPECT_NE(status.Message.find("Node 3"), std::string::npos) << status.Message;
        EXPECT_EQ(Read(path), "old");
        EXPECT_FALSE(testing::HasTemporary(dir.Path()));
    }
}

TEST(ExportFormats, ByExtensionAndName) {
    EXPECT_EQ(ExportFormatOfPath("a/B.CSV"), ExportFormat::Csv);
    EXPECT_EQ(ExportFormatOfPath("x.Nl2Elem"), ExportFormat::Nl2Element);
    EXPECT_EQ(ExportFormatOfPath("x.obj"), ExportFormat::Obj);
    EXPECT_FALSE(ExportFormatOfPath("x.nlelem"));
    EXPECT_FALSE(ExportFormatOfPath("csv"));
    EXPECT_EQ(ExportFormatOfName("nl2elem"), ExportFormat::Nl2Element);
    EXPECT_FALSE(ExportFormatOfName("CSV "));
    EXPECT_EQ(SectionsPath("d/ride.nl2elem"), "d/ride.sections.txt");
}

}  // namespace
}  // namespace railkit::exports
