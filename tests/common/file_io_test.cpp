#include "common/file_io.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "tests/support/chunk_builder.h"

namespace railkit::common {
namespace {

namespace fs = std::filesystem;

// The UTF-8 path of name (UTF-8) inside dir.
std::string InDir(const testing::TempDir& dir, const std::string& name) {
    return Utf8FromPath(dir.Path() / PathFromUtf8(name));
}

// The names in dir, as UTF-8.
std::vector<std::string> Utf8NamesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(Utf8FromPath(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string Read(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(ReadWholeFile(path, bytes, &error)) << error;
    return std::string(bytes.begin(), bytes.end());
}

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

// A streamed save holds every piece in order, replaces the file only as a whole, and runs the
// producer not at all for a target it refuses.
TEST(FileIo, StreamedWriteJoinsThePiecesAndReplacesAtomically) {
    testing::TempDir dir;
    const std::string path = dir.File("a.bin");
    ASSERT_TRUE(WriteFileAtomic(path, std::string("old")));
    std::string expected;
    const Status saved = WriteFileAtomicStreamed(path, [&](const ByteSink& sink) {
        for (int i = 0; i < 300; ++i) {
            const std::string piece(static_cast<std::size_t>(i * 37 % 1000),
                                    static_cast<char>('a' + i % 26));
            expected += piece;
            EXPECT_TRUE(sink(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()));
            // Nothing of the new file shows before the last piece.
            if (i == 150) {
                EXPECT_EQ(Read(path), "old");
            }
        }
        return Status::Success();
    });
    ASSERT_TRUE(saved) << saved.Message;
    EXPECT_EQ(Read(path), expected);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);

    std::filesystem::create_directory(dir.File("folder"));
    bool ran = false;
    const Status refused = WriteFileAtomicStreamed(dir.File("folder"), [&](const ByteSink&) {
        ran = true;
        return Status::Success();
    });
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.Message.find("is a folder"), std::string::npos);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(WriteFileAtomicStreamed("", [&](const ByteSink&) {
        ran = true;
        return Status::Success();
    }));
    EXPECT_FALSE(ran);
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

// Names with characters outside ASCII and outside Windows-1252 are saved, found and read back
// under exactly the name given, and a 240-byte name (15 bytes short of the usual limit) fits.
TEST(FileIo, AnyValidNameIsSavedAndReadBack) {
    const std::string names[] = {
        "Caf\xC3\xA9 \xE2\x80\x93 \xE2\x82\xAC.nltrack",                    // Café – €.nltrack
        "\xD0\x90\xD0\xBC\xD0\xB5\xD1\x80\xD0\xB8\xD0\xBA\xD0\xB0.nlelem",  // Америка.nlelem
        "\xC2\x80\xC2\x9F \xE2\x84\xA2.nltrack",                            // C1 code points, ™
        std::string(232, 'n') + ".nltrack",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size() < 60 ? name : "240-byte name");
        testing::TempDir dir;
        const std::string path = InDir(dir, name);
        const Status first = WriteFileAtomic(path, std::string("first"));
        ASSERT_TRUE(first) << first.Message;
        const Status second = WriteFileAtomic(path, std::string("second"));
        ASSERT_TRUE(second) << second.Message;
        EXPECT_EQ(Utf8NamesIn(dir.Path()), std::vector<std::string>{name});
        EXPECT_TRUE(FileExists(path));
        EXPECT_TRUE(PathExists(path));
        EXPECT_EQ(FileSize(path), 6u);
        EXPECT_EQ(Read(path), "second");
        FileBytes bytes;
        std::string error;
        EXPECT_TRUE(bytes.Load(path, &error)) << error;
        EXPECT_EQ(bytes.Size(), 6u);
    }
}

TEST(FileIo, PathsConvertFromAndToUtf8) {
    const std::string name = "\xD0\xA2\xD1\x80\xD0\xB5\xD0\xBA/Caf\xC3\xA9 \xE2\x82\xAC";
    EXPECT_EQ(Utf8FromPath(PathFromUtf8(name)), name);
    EXPECT_EQ(Utf8FromPath(PathFromUtf8(name).filename()), "Caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(Utf8FromPath(PathFromUtf8("")), "");
}

// Something that is not a file is reported as what it is, before anything is read.
TEST(FileIo, ReadingAFolderSaysSo) {
    testing::TempDir dir;
    fs::create_directory(dir.File("Coaster.nltrack"));
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(ReadWholeFile(dir.File("Coaster.nltrack"), bytes, &error));
    EXPECT_NE(error.find("Coaster.nltrack\" is a folder."), std::string::npos) << error;
    FileBytes file;
    error.clear();
    EXPECT_FALSE(file.Load(dir.File("Coaster.nltrack"), &error, "NLIM"));
    EXPECT_NE(error.find("is a folder."), std::string::npos) << error;
    EXPECT_TRUE(PathExists(dir.File("Coaster.nltrack")));
    EXPECT_FALSE(FileExists(dir.File("Coaster.nltrack")));
    EXPECT_FALSE(FileSize(dir.File("Coaster.nltrack")).has_value());
}

// count bytes that differ from their neighbours and repeat only every 251 bytes, so that a
// piece read twice, left out or read from the wrong place shows.
std::string Patterned(std::size_t count) {
    std::string bytes(count, '\0');
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) % 256);
    return bytes;
}

TEST(FileIo, TheExpectedTagIsCheckedFirst) {
    struct Case {
        const char* name;
        std::string content;
        bool loads;
    };
    // Files of a few hundred KiB and more are mapped rather than read on Windows.
    const std::size_t large = 1024 * 1024 + 17;
    const Case cases[] = {
        {"large file, right tag", "NLIM" + Patterned(large), true},
        {"large file, other tag", "ELEM" + Patterned(large), false},
        {"large file, tag in lower case", "nLiM" + Patterned(300 * 1024), true},
        {"right tag", std::string("NLIM") + std::string(100, '\0'), true},
        {"tag in lower case", std::string("nlim") + std::string(10, '\1'), true},
        {"other tag", std::string("ELEM") + std::string(100, '\0'), false},
        {"text", "hello, world", false},
        {"exactly the tag", "NLIM", true},
        // Shorter than a tag: read whole, so that the decoder reports where it ends.
        {"three bytes", "NLI", true},
        {"empty", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        const std::string path = dir.File("t.nltrack");
        ASSERT_TRUE(WriteFileAtomic(path, c.content));
        std::vector<std::uint8_t> bytes;
        std::string error;
        EXPECT_EQ(ReadWholeFile(path, bytes, &error, "NLIM"), c.loads) << error;
        FileBytes file;
        EXPECT_EQ(file.Load(path, &error, "NLIM"), c.loads) << error;
        if (c.loads) {
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.content);
            EXPECT_EQ(file.Size(), c.content.size());
            EXPECT_EQ(std::string(file.Span().begin(), file.Span().end()), c.content);
        } else {
            EXPECT_TRUE(bytes.empty());
            EXPECT_EQ(file.Size(), 0u);
            EXPECT_NE(error.find("t.nltrack\" does not start with the tag \"NLIM\"."),
                      std::string::npos)
                << error;
        }
    }
}

// A huge file with the wrong tag is refused after four bytes: nothing of its size is allocated
// or read. The file is sparse, so it takes no room on the disk.
TEST(FileIo, AHugeFileWithTheWrongTagIsNotRead) {
    testing::TempDir dir;
    const std::string path = dir.File("huge.nltrack");
    ASSERT_TRUE(WriteFileAtomic(path, std::string("RIFF")));
    std::error_code ec;
    fs::resize_file(dir.Path() / "huge.nltrack", std::uint64_t{1} << 42, ec);          // 4 TiB
    if (ec) fs::resize_file(dir.Path() / "huge.nltrack", std::uint64_t{1} << 36, ec);  // 64 GiB
    if (ec) GTEST_SKIP() << "this file system holds no sparse 64 GiB file: " << ec.message();
    FileBytes file;
    std::string error;
    EXPECT_FALSE(file.Load(path, &error, "NLIM"));
    EXPECT_NE(error.find("does not start with the tag"), std::string::npos) << error;
}

// Every refusal names the user's file, never a temporary one, and leaves the folder as it was.
TEST(FileIo, RefusedSavesNameTheUsersFileAndCreateNothing) {
    testing::TempDir dir;
    fs::create_directory(dir.File("sub.nltrack"));
    const std::string cases[] = {dir.File("sub.nltrack"), dir.File("none/x.nltrack")};
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        const Status status = WriteFileAtomic(path, std::string("bytes"));
        ASSERT_FALSE(status);
        EXPECT_NE(status.Message.find("\"" + path + "\""), std::string::npos) << status.Message;
        EXPECT_EQ(status.Message.find(".rk"), std::string::npos) << status.Message;
        EXPECT_EQ(Utf8NamesIn(dir.Path()), std::vector<std::string>{"sub.nltrack"});
        EXPECT_TRUE(fs::is_empty(dir.Path() / "sub.nltrack"));
    }
}

}  // namespace
}  // namespace railkit::common

namespace railkit::common {
namespace {

// A streamed save writes what every piece held, in order; a producer that fails, or a sink
// that cannot write, leaves the old file whole and no temporary file.
TEST(FileIo, StreamedWriteIsAtomicToo) {
    testing::TempDir dir;
    const std::string path = dir.File("stream.txt");
    ASSERT_TRUE(WriteFileAtomic(path, std::string("old")));
    const Status written = WriteFileAtomicStreamed(path, [](const ByteSink& sink) {
        for (const char* piece : {"one ", "two ", "three"}) {
            if (!sink(reinterpret_cast<const std::uint8_t*>(piece), std::strlen(piece))) {
                return Status::Failure("stopped");
            }
        }
        return Status::Success();
    });
    ASSERT_TRUE(written) << written.Message;
    EXPECT_EQ(Read(path), "one two three");

    const Status failed = WriteFileAtomicStreamed(path, [](const ByteSink& sink) {
        sink(reinterpret_cast<const std::uint8_t*>("half"), 4);
        return Status::Failure("The producer gave up.");
    });
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.Message, "The producer gave up.");
    EXPECT_EQ(Read(path), "one two three");
    EXPECT_EQ(Utf8NamesIn(dir.Path()), std::vector<std::string>{"stream.txt"});

    // A target that cannot be written is refused before the producer runs.
    std::filesystem::create_directory(dir.File("folder"));
    bool ran = false;
    EXPECT_FALSE(WriteFileAtomicStreamed(dir.File("folder"), [&](const ByteSink&) {
        ran = true;
        return Status::Success();
    }));
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace railkit::common
