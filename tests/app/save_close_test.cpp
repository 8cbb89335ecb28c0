// Save As, the unsaved-changes question on closing, on Exit and on opening another file.
#include "tests/app/scripted_services.h"

namespace railkit::app::testing {
namespace {

class SaveCloseTest : public SessionTest {
  protected:
    // Opens the sample track and changes it with "Mirror North & South".
    void OpenAndChange() {
        track_ = SampleTrack("a.nltrack");
        Start({track_});
        Press("lblTrackTools_5");
        Press("btnTMirror_0");
        ASSERT_EQ(Title(), "NoLimits Rail-Kit: a.nltrack*");
    }
    std::string track_;
};

TEST_F(SaveCloseTest, SaveAsProposesTheCurrentPathAndWritesTheNewName) {
    OpenAndChange();
    const std::string target = Path("b.nltrack");
    services.QueueFile(target);
    Choose("mnuSaveAs");
    ASSERT_EQ(services.fileRequests.size(), 1u);
    const FileDialogRequest& save = services.fileRequests[0];
    EXPECT_TRUE(save.Save);
    EXPECT_EQ(save.Title, "Save NoLimits Track File...");
    EXPECT_EQ(save.FileName, track_);
    EXPECT_EQ(save.Filters,
              (std::vector<FilterEntry>{{"NoLimits Tracks (*.nltrack)", "*.nltrack"}}));
    EXPECT_EQ(save.DefaultExt, "nltrack");
    EXPECT_EQ(save.InitialFolder, install);
    EXPECT_EQ(save.Flags, kOfnOverwritePrompt | kOfnHideReadOnly);
    EXPECT_EQ(save.Owner.Native, &view);
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: b.nltrack");
    EXPECT_EQ(Doc().DocumentPath, target);
    EXPECT_FALSE(Doc().DocumentChanged);
    EXPECT_EQ(session->CurrentPage(), 6);  // the page shown stays
    track::TrackRecord written;
    ASSERT_TRUE(track::ReadTrackFile(target, written));
    EXPECT_EQ(written.Nodes[0].Pos.Z, Doc().Track.Nodes[0].Pos.Z);
}

TEST_F(SaveCloseTest, CancelledSaveChangesNothing) {
    OpenAndChange();
    services.QueueFile(std::nullopt);
    Press("imgToolBar_1");
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: a.nltrack*");
    EXPECT_TRUE(Doc().DocumentChanged);
    EXPECT_EQ(Doc().DocumentPath, track_);
}

TEST_F(SaveCloseTest, FailedSaveShowsTheReasonAndStaysChanged) {
    OpenAndChange();
    services.QueueFile(Path("no such folder/b.nltrack"));
    Choose("mnuSaveAs");
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].Title, "NoLimits Rail-Kit: Error");
    EXPECT_EQ(services.messages[0].Text, "Error Saving Track File!");
    EXPECT_FALSE(services.messages[0].Detail.empty());
    EXPECT_EQ(services.messages[0].Icon, MessageIcon::Exclamation);
    EXPECT_TRUE(Doc().DocumentChanged);
    EXPECT_EQ(Doc().DocumentPath, track_);
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: a.nltrack*");
}

// Every failed open and save names the file once in its box, on the first line of the detail,
// and the reason after it.
TEST_F(SaveCloseTest, ErrorBoxesGiveThePathOnce) {
    const std::string readOnly = Path("locked.nltrack");
    const std::string folder = Path("a folder.nltrack");
    const std::string damaged = Path("damaged.nltrack");
    Touch(readOnly, "x");
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
    std::filesystem::create_directory(folder);
    Touch(damaged, "NLIMxx");
    const struct {
        const char* Menu;
        std::string File;
        const char* Text;
    } cases[] = {
        {"mnuSaveAs", readOnly, "Error Saving Track File!"},
        {"mnuSaveAs", folder, "Error Saving Track File!"},
        {"mnuOpen", Path("missing.nltrack"), "Error Loading Track File!"},
        {"mnuOpen", damaged, "Error Loading Track File!"},
    };
    for (const auto& c : cases) {
#ifndef _WIN32
        if (c.File == readOnly && ::geteuid() == 0) continue;  // root writes any file
#endif
        if (std::string_view(c.Menu) == "mnuSaveAs") {
            OpenAndChange();
        } else {
            Start({SampleTrack("a.nltrack")});  // unchanged: Open asks nothing first
        }
        services.messages.clear();
        services.QueueFile(c.File);
        Choose(c.Menu);
        ASSERT_EQ(services.messages.size(), 1u) << c.File;
        const MessageRequest& box = services.messages[0];
        EXPECT_EQ(box.Title, "NoLimits Rail-Kit: Error");
        EXPECT_EQ(box.Text, c.Text);
        const std::string shown = box.Text + "\n" + box.Detail;
        const std::size_t first = shown.find(c.File);
        ASSERT_NE(first, std::string::npos) << shown;
        EXPECT_EQ(shown.find(c.File, first + 1), std::string::npos) << "twice: " << shown;
        EXPECT_EQ(box.Detail.rfind(c.File + "\n", 0), 0u) << shown;
        EXPECT_GT(box.Detail.size(), c.File.size() + 1) << "no reason: " << shown;
    }
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_all);
}

TEST_F(SaveCloseTest, SaveAsWithoutDocumentDoesNothing) {
    Start();
    Press("imgToolBar_1");  // the picture is never disabled
    EXPECT_TRUE(services.fileRequests.empty());
    EXPECT_EQ(Title(), "NoLimits Rail-Kit");
    EXPECT_EQ(session->SaveDocumentAs(), SaveOutcome::NoDocument);
}

TEST_F(SaveCloseTest, ElementIsSavedWithTheElementDialogAndWriter) {
    const std::string element = SampleElement("e.nlelem");
    Start({SampleTrack()});
    services.QueueFile(element);
    Choose("mnuOpen");
    const std::string target = Path("f.nlelem");
    services.QueueFile(target);
    Choose("mnuSaveAs");
    EXPECT_EQ(services.fileRequests.back().Title, "Save NoLimits Element File...");
    EXPECT_EQ(services.fileRequests.back().DefaultExt, "nlelem");
    element::ElementRecord written;
    EXPECT_TRUE(element::ReadElementFile(target, written));
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: f.nlelem");
}

TEST_F(SaveCloseTest, ClosingWithoutChangesAsksNothing) {
    Start({SampleTrack()});
    EXPECT_TRUE(session->RequestClose());
    EXPECT_TRUE(services.messages.empty());
}

struct CloseCase {
    const char* Name;
    MessageAnswer Answer;
    std::optional<std::string> SaveAs;  // the Save dialog's answer after Yes (nullopt: cancel)
    bool Closes;
    bool Writes;
};

class CloseQuestionTest : public SaveCloseTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseQuestionTest, AnswersDecideWhetherTheWindowCloses) {
    const CloseCase& c = GetParam();
    OpenAndChange();
    const std::string target = Path("saved.nltrack");
    services.QueueAnswer(c.Answer);
    if (c.Answer == MessageAnswer::Yes)
        services.QueueFile(c.SaveAs ? std::optional(target) : std::nullopt);
    EXPECT_EQ(session->RequestClose(), c.Closes);
    ASSERT_GE(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].Title, "Unsaved Changes");
    EXPECT_EQ(services.messages[0].Text, "There are unsaved changes to the file.\r\nSave changes?");
    EXPECT_EQ(services.messages[0].Icon, MessageIcon::Question);
    EXPECT_EQ(services.messages[0].Buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(Exists(target), c.Writes);
    if (!c.Closes) {
        EXPECT_TRUE(Doc().DocumentChanged);
    }
    EXPECT_TRUE(services.Drained());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CloseQuestionTest,
    ::testing::Values(CloseCase{"Cancel", MessageAnswer::Cancel, std::nullopt, false, false},
                      CloseCase{"No", MessageAnswer::No, std::nullopt, true, false},
                      CloseCase{"YesAndSave", MessageAnswer::Yes, "saved", true, true},
                      CloseCase{"YesThenCancelSave", MessageAnswer::Yes, std::nullopt, false,
                                false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SaveCloseTest, ExitAsksTheViewToCloseAsTheCloseBoxDoes) {
    OpenAndChange();
    view.Take();
    Choose("mnuExit");
    // Exit does not close by itself: the view closes its window, which asks.
    EXPECT_TRUE(view.Take().CloseWindow);
    EXPECT_TRUE(services.messages.empty());
    services.QueueAnswer(MessageAnswer::Cancel);
    EXPECT_FALSE(session->RequestClose());
    EXPECT_EQ(services.messages.back().Title, "Unsaved Changes");
}

TEST_F(SaveCloseTest, OpeningAnotherFileAsksFirst) {
    OpenAndChange();
    const std::string other = SampleElement();
    services.QueueFile(other);
    services.QueueAnswer(MessageAnswer::Cancel);
    Choose("mnuOpen");
    EXPECT_EQ(Doc().DocumentKind, kTrackDocument);
    EXPECT_TRUE(Doc().DocumentChanged);
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: a.nltrack*");

    // Yes, then cancelling the Save dialog, keeps the document too.
    services.QueueFile(other);
    services.QueueAnswer(MessageAnswer::Yes);
    services.QueueFile(std::nullopt);
    Choose("mnuOpen");
    EXPECT_EQ(Doc().DocumentKind, kTrackDocument);

    services.QueueFile(other);
    services.QueueAnswer(MessageAnswer::No);
    Choose("mnuOpen");
    EXPECT_EQ(Doc().DocumentKind, kElementDocument);
    EXPECT_FALSE(Doc().DocumentChanged);
    EXPECT_TRUE(services.Drained());
}

}  // namespace
}  // namespace railkit::app::testing
