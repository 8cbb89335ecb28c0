// File types by extension, file names and titles, and reading and writing the document with the
// program's messages.
#include "app/document.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/app/scripted_services.h"

namespace railkit::app {
namespace {

struct TypeCase {
    const char* Path;
    FileType Expected;
};

class FileTypeTest : public ::testing::TestWithParam<TypeCase> {};

// The rows have no names, so the path is streamed to show which one failed.
TEST_P(FileTypeTest, ChoosesByExtensionInAnyCase) {
    EXPECT_EQ(FileTypeOf(GetParam().Path), GetParam().Expected) << GetParam().Path;
}

// Only the text from the last dot on decides: "x.nltrack.bak" is unknown although it contains a
// known extension. A name that is nothing but the extension still counts, while "nlelem" without
// its dot does not.
INSTANTIATE_TEST_SUITE_P(Paths, FileTypeTest,
                         ::testing::Values(TypeCase{"C:\\Rides\\Loop.NLTRACK", FileType::Track},
                                           TypeCase{"/rides/RIDE.nltrack", FileType::Track},
                                           TypeCase{".nltrack", FileType::Track},
                                           TypeCase{"hill.NlElem", FileType::Element},
                                           TypeCase{"x.nltrack.bak", FileType::Unknown},
                                           TypeCase{"notes.txt", FileType::Unknown},
                                           TypeCase{"nlelem", FileType::Unknown},
                                           TypeCase{"", FileType::Unknown}));

// Both slash styles separate folders, whatever system the test runs on. The star marks unsaved
// changes, and an empty path leaves the bare prefix with its trailing space.
TEST(DocumentTitleTest, NameAfterLastSeparatorWithChangedMark) {
    EXPECT_EQ(DocumentFileName("C:\\Rides\\Loop.NLTRACK"), "Loop.NLTRACK");
    EXPECT_EQ(DocumentFileName("/home/a/b.nlelem"), "b.nlelem");
    EXPECT_EQ(DocumentFileName("plain.nltrack"), "plain.nltrack");
    EXPECT_EQ(DocumentTitle("C:\\Rides\\Loop.nltrack", false), "NoLimits Rail-Kit: Loop.nltrack");
    EXPECT_EQ(DocumentTitle("/r/b.nltrack", true), "NoLimits Rail-Kit: b.nltrack*");
    EXPECT_EQ(DocumentTitle("", false), "NoLimits Rail-Kit: ");
}

using DocumentFileTest = testing::SessionTest;

struct ReadCase {
    const char* Name;
    const char* File;
    const char* Content;
    const char* Message;
    bool KeepsPath;  // a failed reader keeps the previous path; an unknown type empties it
};

// SessionTest is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class ReadFailureTest : public testing::SessionTest,
                        public ::testing::WithParamInterface<ReadCase> {};

// A good track is read first and marked as changed, so that the failed read has a kind, a path and
// a flag to reset. Without that, an untouched empty document would pass most of these checks.
TEST_P(ReadFailureTest, GivesTheProgramsMessageAndNoDocument) {
    Document doc;
    const std::string track = SampleTrack();
    ASSERT_TRUE(ReadDocument(track, doc));
    doc.DocumentChanged = true;
    const std::string bad = Path(GetParam().File);
    Touch(bad, GetParam().Content);
    const FileOutcome outcome = ReadDocument(bad, doc);
    EXPECT_FALSE(outcome);
    EXPECT_EQ(outcome.Message, GetParam().Message);
    EXPECT_EQ(doc.DocumentKind, kNoDocument);
    EXPECT_FALSE(doc.DocumentChanged);
    EXPECT_EQ(doc.DocumentPath, GetParam().KeepsPath ? track : "");
    // A damaged file says where it broke; an unknown type has nothing to add.
    EXPECT_EQ(outcome.Detail.empty(), !GetParam().KeepsPath);
}

// The last two rows have no known extension, so the first bytes choose the reader and with it the
// message: "NLIM" leads to the track reader and "elem", in lower case too, to the element reader.
// "hello" matches neither tag, which leaves the type unknown.
INSTANTIATE_TEST_SUITE_P(
    Failures, ReadFailureTest,
    ::testing::Values(
        ReadCase{"Track", "broken.nltrack", "NLIMxx", "Error Loading Track File!", true},
        ReadCase{"Element", "broken.NLELEM", "ELEM", "Error Loading Element File!", true},
        ReadCase{"Unknown", "notes.txt", "hello", "Unknown File Type!", false},
        ReadCase{"TaggedTrack", "broken", "NLIMxx", "Error Loading Track File!", true},
        ReadCase{"TaggedElement", "broken.bak", "elem", "Error Loading Element File!", true}),
    [](const auto& info) { return std::string(info.param.Name); });

// A name with neither extension (as the desktop offers files by their first bytes) is read by
// the tag the file starts with.
TEST_F(DocumentFileTest, ReadsByTagWhenTheExtensionIsNeither) {
    const struct {
        const char* Name;
        bool Track;
    } cases[] = {{"ride", true}, {"ride.bak", true}, {"piece", false}, {"piece.txt", false}};
    for (const auto& c : cases) {
        const std::string path = Path(c.Name);
        // copy_file throws when the target exists, so the names in the table must differ.
        std::filesystem::copy_file(c.Track ? SampleTrack() : SampleElement(), path);
        // A new document for each row keeps the node counts below from being left over from the
        // row before.
        Document doc;
        const FileOutcome outcome = ReadDocument(path, doc);
        EXPECT_TRUE(outcome) << c.Name << ": " << outcome.Message << " " << outcome.Detail;
        EXPECT_EQ(doc.DocumentKind, c.Track ? kTrackDocument : kElementDocument) << c.Name;
        EXPECT_EQ(doc.DocumentPath, path);
        if (c.Track) {
            EXPECT_GT(doc.Track.NodeCount, 0) << c.Name;
        } else {
            EXPECT_GT(doc.Element.ElemNodeCount, 0) << c.Name;
        }
    }
    // A file that cannot be read at all says why.
    Document doc;
    // With no extension to go by and no first bytes to read, the type stays unknown, but unlike
    // the readable notes.txt above this outcome carries a detail.
    const FileOutcome missing = ReadDocument(Path("gone"), doc);
    EXPECT_EQ(missing.Message, "Unknown File Type!");
    EXPECT_EQ(missing.Detail, "The file \"" + Path("gone") + "\" does not exist.");
}

// The document's kind chooses the writer, and the name "copy" has no extension, so the element one
// is added. Both the outcome and the document must report the completed name, since that is the
// file on disk.
TEST_F(DocumentFileTest, WriteUsesTheKindsWriterAndItsExtensionRule) {
    Document doc;
    ASSERT_TRUE(ReadDocument(SampleElement(), doc));
    EXPECT_EQ(doc.DocumentKind, kElementDocument);
    // Set by hand so that the write can be seen to clear it.
    doc.DocumentChanged = true;
    const FileOutcome written = WriteDocument(doc, Path("copy"));
    ASSERT_TRUE(written) << written.Detail;
    EXPECT_EQ(written.Path, Path("copy.nlelem"));
    EXPECT_EQ(doc.DocumentPath, Path("copy.nlelem"));
    EXPECT_FALSE(doc.DocumentChanged);
    element::ElementRecord back;
    // Reading back with the element reader itself shows that the content, and not just the name,
    // is that of an element file.
    EXPECT_TRUE(element::ReadElementFile(Path("copy.nlelem"), back));
}

// The missing folder makes the write fail. The document must then keep its old path and its
// changed mark, or unsaved work would look saved under a name that does not exist.
TEST_F(DocumentFileTest, FailedWriteSaysWhyAndChangesNothing) {
    Document doc;
    const std::string track = SampleTrack();
    ASSERT_TRUE(ReadDocument(track, doc));
    doc.DocumentChanged = true;
    const FileOutcome outcome = WriteDocument(doc, Path("no such folder/b.nltrack"));
    EXPECT_FALSE(outcome);
    EXPECT_EQ(outcome.Message, "Error Saving Track File!");
    EXPECT_FALSE(outcome.Detail.empty());
    EXPECT_EQ(doc.DocumentPath, track);
    EXPECT_TRUE(doc.DocumentChanged);
}

// A new document has no kind and so no writer. The empty message tells this case from a failed
// save, and no file may be left behind.
TEST_F(DocumentFileTest, NothingToWriteWithoutADocument) {
    Document doc;
    const FileOutcome outcome = WriteDocument(doc, Path("a.nltrack"));
    EXPECT_FALSE(outcome);
    EXPECT_EQ(outcome.Message, "");
    EXPECT_FALSE(Exists(Path("a.nltrack")));
}

}  // namespace
}  // namespace railkit::app
