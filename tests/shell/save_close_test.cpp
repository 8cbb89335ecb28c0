// Save As flows, the unsaved-changes question on closing, on Exit and on opening another file.
#include <QAction>
#include <QFile>
#include <QPushButton>

#include "element/element_io.h"
#include "tests/shell/scripted_dialogs.h"
#include "track/track_io.h"

namespace railkit::shell::testing {
namespace {

// Keeps the path of the opened track, so that tests can check whether DocumentPath moved to a new
// file or stayed.
class SaveCloseTest : public WindowTest {
  protected:
    // Opens the sample track and changes it with "Mirror North & South".
    void OpenAndChange() {
        track_ = SampleTrack("a.nltrack");
        Start({QString::fromStdString(track_)});
        Click("lblTrackTools_5");
        Click("btnTMirror_0");
        // The asterisk marks unsaved changes, which the tests using this helper rely on as their
        // starting state.
        ASSERT_EQ(Title(), "NoLimits Rail-Kit: a.nltrack*");
    }
    bool Exists(const std::string& path) { return QFile::exists(QString::fromStdString(path)); }
    std::string track_;
};

TEST_F(SaveCloseTest, SaveAsProposesTheCurrentPathAndWritesTheNewName) {
    OpenAndChange();
    const std::string target = Path("b.nltrack");
    // The answer is queued before the menu entry is chosen, because the dialog runs inside that
    // call and would otherwise find an empty script and fail the test.
    dialogs.QueueFile(target);
    Choose("mnuSaveAs");
    // Stops the test here if no dialog ran, since the next line indexes the list.
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    const FileDialogRequest& save = dialogs.fileRequests[0];
    EXPECT_TRUE(save.Save);
    EXPECT_EQ(save.Title, "Save NoLimits Track File...");
    // The scripted dialog records its copy of the request before it fills in the answer, so this
    // is the proposed name, not the chosen one.
    EXPECT_EQ(save.FileName, track_);
    EXPECT_EQ(save.Filters,
              (std::vector<FilterEntry>{{"NoLimits Tracks (*.nltrack)", "*.nltrack"}}));
    EXPECT_EQ(save.DefaultExt, "nltrack");
    // The proposed folder is the installation folder, although the track itself lies one level
    // above it.
    EXPECT_EQ(save.InitialFolder, install);
    EXPECT_EQ(save.Flags, kOfnOverwritePrompt | kOfnHideReadOnly);
    // The title takes the new file name and loses its asterisk, in step with DocumentPath and
    // DocumentChanged below.
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: b.nltrack");
    EXPECT_EQ(window->Doc().DocumentPath, target);
    EXPECT_FALSE(window->Doc().DocumentChanged);
    EXPECT_EQ(window->CurrentPage(), 6);  // the page shown stays
    track::TrackRecord written;
    ASSERT_TRUE(track::ReadTrackFile(target, written));
    // Mirroring north and south flips the sign of Z, so reading Z back from disk shows that the
    // changed record was written.
    EXPECT_EQ(written.Nodes[0].Pos.Z, window->Doc().Track.Nodes[0].Pos.Z);
}

TEST_F(SaveCloseTest, CancelledSaveChangesNothing) {
    OpenAndChange();
    // An answer of nullopt makes the file dialog return false, as a user's cancel does. This test
    // goes through the toolbar picture instead of the menu entry.
    dialogs.QueueFile(std::nullopt);
    Click("imgToolBar_1");
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: a.nltrack*");
    EXPECT_TRUE(window->Doc().DocumentChanged);
    EXPECT_EQ(window->Doc().DocumentPath, track_);
}

TEST_F(SaveCloseTest, FailedSaveShowsTheReasonAndStaysChanged) {
    OpenAndChange();
    // The parent folder does not exist, so the writer cannot create the file.
    dialogs.QueueFile(Path("no such folder/b.nltrack"));
    Choose("mnuSaveAs");
    // No answer is queued for the error box: the script answers a plain OK box by itself.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].Title, "Error");
    EXPECT_EQ(dialogs.messages[0].Text, "Error Saving Track File!");
    // Only the presence of the detail is checked, not its wording.
    EXPECT_FALSE(dialogs.messages[0].Detail.empty());
    EXPECT_EQ(dialogs.messages[0].Icon, MessageIcon::Exclamation);
    EXPECT_TRUE(window->Doc().DocumentChanged);
    // A failed save must not take over the new path; the document still belongs to the file it was
    // opened from and stays marked as changed.
    EXPECT_EQ(window->Doc().DocumentPath, track_);
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: a.nltrack*");
}

TEST_F(SaveCloseTest, SaveAsWithoutDocumentDoesNothing) {
    Start();
    Click("imgToolBar_1");  // the picture is never disabled
    // Had a dialog been opened, the empty script would have reported a failure as well.
    EXPECT_TRUE(dialogs.fileRequests.empty());
    EXPECT_EQ(Title(), "NoLimits Rail-Kit");
}

// A track is opened first and an element second, so the save must follow the kind of the current
// document and not that of the first one.
TEST_F(SaveCloseTest, ElementIsSavedWithTheElementDialogAndWriter) {
    const std::string element = SampleElement("e.nlelem");
    Start({QString::fromStdString(SampleTrack())});
    dialogs.QueueFile(element);
    Choose("mnuOpen");
    const std::string target = Path("f.nlelem");
    dialogs.QueueFile(target);
    Choose("mnuSaveAs");
    // The request list already holds the Open dialog, so the Save request is the last entry.
    EXPECT_EQ(dialogs.fileRequests.back().Title, "Save NoLimits Element File...");
    EXPECT_EQ(dialogs.fileRequests.back().DefaultExt, "nlelem");
    element::ElementRecord written;
    // Reading the target back with the element reader shows that it was written in the element
    // format.
    EXPECT_TRUE(element::ReadElementFile(target, written));
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: f.nlelem");
}

TEST_F(SaveCloseTest, ClosingWithoutChangesAsksNothing) {
    Start({QString::fromStdString(SampleTrack())});
    // QWidget::close returns true when the close was accepted. An unexpected question would be
    // recorded in the messages and fail the test.
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(dialogs.messages.empty());
}

// One answer to the unsaved-changes question with its expected outcome. Closes is the return value
// of close, and Writes tells whether the target file exists afterwards.
struct CloseCase {
    const char* Name;
    MessageAnswer Answer;
    // Only the presence of a value counts. The real path is built in the test, because the
    // temporary folder does not exist yet when the cases are created.
    std::optional<std::string> SaveAs;  // the Save dialog's answer after Yes (nullopt: cancel)
    bool Closes;
    bool Writes;
};

// Derives from SaveCloseTest to reuse OpenAndChange and Exists.
class CloseQuestionTest : public SaveCloseTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseQuestionTest, AnswersDecideWhetherTheWindowCloses) {
    const CloseCase& c = GetParam();
    OpenAndChange();
    const std::string target = Path("saved.nltrack");
    dialogs.QueueAnswer(c.Answer);
    // Only Yes leads on to the Save dialog. A file queued for No or Cancel would stay unused and
    // fail the Drained check at the end.
    if (c.Answer == MessageAnswer::Yes)
        dialogs.QueueFile(c.SaveAs ? std::optional(target) : std::nullopt);
    // The question and, after Yes, the Save dialog both run inside close, so their answers must be
    // in place by now.
    EXPECT_EQ(window->close(), c.Closes);
    ASSERT_GE(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].Title, "Unsaved Changes");
    EXPECT_EQ(dialogs.messages[0].Text, "There are unsaved changes to the file.\r\nSave changes?");
    EXPECT_EQ(dialogs.messages[0].Icon, MessageIcon::Question);
    EXPECT_EQ(dialogs.messages[0].Buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(Exists(target), c.Writes);
    EXPECT_EQ(window->isVisible(), !c.Closes);
    // If the window stays open, the changes must still count as unsaved; a cancelled Save dialog
    // after Yes is treated like Cancel.
    if (!c.Closes) EXPECT_TRUE(window->Doc().DocumentChanged);
    EXPECT_TRUE(dialogs.Drained());
}

// The last argument turns the Name field into the test name suffix, so names must be unique and
// free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Answers, CloseQuestionTest,
    ::testing::Values(CloseCase{"Cancel", MessageAnswer::Cancel, std::nullopt, false, false},
                      CloseCase{"No", MessageAnswer::No, std::nullopt, true, false},
                      CloseCase{"YesAndSave", MessageAnswer::Yes, "saved", true, true},
                      CloseCase{"YesThenCancelSave", MessageAnswer::Yes, std::nullopt, false,
                                false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SaveCloseTest, ExitAsksLikeTheCloseRequest) {
    OpenAndChange();
    dialogs.QueueAnswer(MessageAnswer::Cancel);
    Choose("mnuExit");
    // The fixture owns the window, so it can still be asked for its visibility after it has
    // closed.
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(dialogs.messages.back().Title, "Unsaved Changes");
    dialogs.QueueAnswer(MessageAnswer::No);
    Choose("mnuExit");
    EXPECT_FALSE(window->isVisible());
}

TEST_F(SaveCloseTest, OpeningAnotherFileAsksFirst) {
    OpenAndChange();
    const std::string other = SampleElement();
    // Files and answers sit in separate queues, so their order relative to each other does not
    // matter. The Open dialog runs before the question, which therefore guards the replacing of
    // the document and not the choice of a file.
    dialogs.QueueFile(other);
    dialogs.QueueAnswer(MessageAnswer::Cancel);
    Choose("mnuOpen");
    EXPECT_EQ(window->Doc().DocumentKind, kTrackDocument);
    EXPECT_TRUE(window->Doc().DocumentChanged);
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: a.nltrack*");

    // Yes, then cancelling the Save dialog, keeps the document too.
    dialogs.QueueFile(other);
    dialogs.QueueAnswer(MessageAnswer::Yes);
    // Two file answers are used in this round: the Open dialog takes the element path, then the
    // Save dialog takes the cancel.
    dialogs.QueueFile(std::nullopt);
    Choose("mnuOpen");
    EXPECT_EQ(window->Doc().DocumentKind, kTrackDocument);

    dialogs.QueueFile(other);
    dialogs.QueueAnswer(MessageAnswer::No);
    Choose("mnuOpen");
    // No drops the changes and lets the element chosen in the Open dialog replace the track.
    EXPECT_EQ(window->Doc().DocumentKind, kElementDocument);
    EXPECT_FALSE(window->Doc().DocumentChanged);
    EXPECT_TRUE(dialogs.Drained());
}

}  // namespace
}  // namespace railkit::shell::testing
