#include "common/file_io.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/chunk_builder.h"

namespace railkit::common {
namespace {

TEST(FileIo, AtomicWriteReplacesWholeAndLeavesNoTemporaryFile) {
    testing::TempDir dir;
    const std::string path = dir.File("a.bin");
    ASSERT_TRUE(WriteFileAtomic(path, std::string(1000, 'x')));
    ASSERT_TRUE(WriteFileAtomic(path, std::string("short")));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes, nullptr));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "short");
    EXPECT_EQ(FileSize(path), 5u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(FileIo, FailuresAreReportedAndTouchNothing) {
    testing::TempDir dir;
    std::filesystem::create_directory(dir.File("folder"));
    const Status intoFolder = WriteFileAtomic(dir.File("folder"), std::string("x"));
    EXPECT_FALSE(intoFolder);
    EXPECT_NE(intoFolder.Message.find("folder"), std::string::npos);
    EXPECT_TRUE(FolderExists(dir.File("folder")));
    EXPECT_FALSE(WriteFileAtomic(dir.File("none/x.bin"), std::string("x")));
    EXPECT_FALSE(WriteFileAtomic("", std::string("x")));

    std::vector<std::uint8_t> bytes = {1, 2};
    std::string error;
    EXPECT_FALSE(ReadWholeFile(dir.File("missing"), bytes, &error));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(error.empty());
    FileBytes file;
    EXPECT_FALSE(file.Load(dir.File("missing"), &error));
    EXPECT_EQ(file.Size(), 0u);
    EXPECT_FALSE(FileSize(dir.File("missing")).has_value());
    EXPECT_FALSE(FileExists(dir.File("folder")));
}

TEST(FileIo, EmptyFilesReadAsNoBytes) {
    testing::TempDir dir;
    ASSERT_TRUE(WriteFileAtomic(dir.File("empty"), std::string()));
    FileBytes file;
    ASSERT_TRUE(file.Load(dir.File("empty"), nullptr));
    EXPECT_EQ(file.Size(), 0u);
    EXPECT_TRUE(FileExists(dir.File("empty")));
}

}  // namespace
}  // namespace railkit::common
