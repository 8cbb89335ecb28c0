// The environment organizer page (counts, button rule, a run) and the file association page
// (option rules, Browse, the registry written).
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "install/registry.h"
#include "shell/pages/env_organizer_page.h"
#include "tests/shell/scripted_dialogs.h"

namespace railkit::shell::testing {
namespace {

// Environments() joins the folder to install without adding a separator, so install must already
// end in one. The tests fill this folder before Start(), so the files are in place when the page
// counts them.
class OrganizerPageTest : public WindowTest {
  protected:
    std::string Environments() { return install + "Environments/"; }
    void MakeEnvironments() { QDir().mkpath(QString::fromStdString(Environments())); }
};

// The folder exists but holds nothing, so both counts are 0. With nothing left to organize the
// button must stay disabled.
TEST_F(OrganizerPageTest, EmptyFolderShowsZeroAndDisablesTheButton) {
    MakeEnvironments();
    Start();
    Click("lblNolimitsTools_0");
    EXPECT_EQ(Find<QLabel>("lblNLEnvOrganize_0")->text(), "0");
    EXPECT_EQ(Find<QLabel>("lblNLEnvOrganize_1")->text(), "0");
    EXPECT_FALSE(Find<QPushButton>("btnNLEnvOrganize")->isEnabled());
}

// Label 0 counts the environments and label 1 those still to organize. Alpine.env names a texture
// that lies loose in the folder and Plain.env names none, so the labels start at 2 and 1.
TEST_F(OrganizerPageTest, CountsThenOrganizesAndRescans) {
    MakeEnvironments();
    // The texture path inside the .env file starts at the folder above Environments, not at the
    // .env file itself.
    Touch(Environments() + "Alpine.env", "sky.texture.path = Environments/alpine_sky.bmp\r\n");
    Touch(Environments() + "Plain.env", "name = plain\r\n");
    Touch(Environments() + "alpine_sky.bmp", "BMPDATA");
    Start();
    Click("lblNolimitsTools_0");
    EXPECT_EQ(Find<QLabel>("lblNLEnvOrganize_0")->text(), "2");
    EXPECT_EQ(Find<QLabel>("lblNLEnvOrganize_1")->text(), "1");
    ASSERT_TRUE(Find<QPushButton>("btnNLEnvOrganize")->isEnabled());

    Click("btnNLEnvOrganize");
    // The run stays on page 12 and rescans. The total is still 2, so organized environments keep
    // being counted, while the remainder drops from 1 to 0 and disables the button.
    EXPECT_EQ(window->CurrentPage(), 12);
    EXPECT_EQ(Find<QLabel>("lblNLEnvOrganize_0")->text(), "2");
    EXPECT_EQ(Find<QLabel>("lblNLEnvOrganize_1")->text(), "0");
    EXPECT_FALSE(Find<QPushButton>("btnNLEnvOrganize")->isEnabled());
    // The texture is expected in two places: in a folder named after Alpine.env, and in the unused
    // folder, which keeps the loose file's name.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(Environments() + "Alpine/alpine_sky.bmp")));
    EXPECT_TRUE(
        QFile::exists(QString::fromStdString(Environments() + "__Unused Files__/alpine_sky.bmp")));
    // The bar ends green over its whole width.
    const QImage bar = Find<ProgressBox>("pbNLEnvOrganize")->Picture();
    EXPECT_EQ(bar.pixelColor(0, 0), QColor(0, 255, 0));
    EXPECT_EQ(bar.pixelColor(bar.width() - 1, bar.height() - 1), QColor(0, 255, 0));
    EXPECT_FALSE(window->Doc().DocumentChanged);  // the document is not touched
}

// A run handles pending events while it works, so clicks and page changes can arrive in the middle
// of it. This test sends both from inside a run and checks that neither starts a second scan or
// run.
TEST_F(OrganizerPageTest, ButtonIsDisabledWhileARunProcessesEvents) {
    MakeEnvironments();
    Touch(Environments() + "Alpine.env", "sky.texture.path = Environments/alpine_sky.bmp\r\n");
    Touch(Environments() + "Coast.env", "sea.texture.path = Environments/coast_sea.bmp\r\n");
    Touch(Environments() + "alpine_sky.bmp", "BMP");
    Start();
    Click("lblNolimitsTools_0");
    auto* page = Find<EnvOrganizerPage>("ucFTab_12");
    QPushButton* button = Find<QPushButton>("btnNLEnvOrganize");
    ASSERT_TRUE(button->isEnabled());
    // Runs inside the first processing of pending events during the run.
    bool seen = false, enabledDuringRun = true, runningDuringRun = false;
    // A zero timer fires only once events are processed. click() runs the handler before it
    // returns, so the lambda can run during the click only if the run itself processes events. It
    // captures locals by reference, so it has to fire before the test ends.
    QTimer::singleShot(0, window.get(), [&] {
        seen = true;
        enabledDuringRun = button->isEnabled();
        runningDuringRun = page->Running();
        window->ShowTab(12);  // showing the page again must not rescan under the run
        button->click();      // ignored: the button is disabled
    });
    button->click();
    // Without this check a run that never processed events would be harder to tell apart from one
    // with wrong states. The flags start at the opposite of the expected values, so a lambda that
    // never ran cannot pass.
    EXPECT_TRUE(seen);
    EXPECT_FALSE(enabledDuringRun);
    EXPECT_TRUE(runningDuringRun);
    EXPECT_FALSE(page->Running());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(Environments() + "Alpine/alpine_sky.bmp")));
    // Coast's texture does not exist, so it stays unorganized and the button is offered again.
    EXPECT_EQ(Find<QLabel>("lblNLEnvOrganize_1")->text(), "1");
    EXPECT_TRUE(button->isEnabled());
}

using AssociationPageTest = WindowTest;

// The box with the same index as the chosen double-click option is locked and checked, because
// that verb has to be registered. At the start this is index 0.
TEST_F(AssociationPageTest, StartStateAndOptionRules) {
    Start();
    Click("lblNolimitsTools_1");
    EXPECT_TRUE(Find<QRadioButton>("optNLAssocDblClk_0")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("chkNLAssocRtClk_0")->isEnabled());
    EXPECT_TRUE(Find<QCheckBox>("chkNLAssocRtClk_0")->isChecked());
    EXPECT_FALSE(Find<QLineEdit>("txtNLAssoc")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("btnNLAssocBrowse")->isEnabled());
    EXPECT_FALSE(Find<QLabel>("imgNLAssoc")->pixmap().isNull());
    EXPECT_TRUE(Find<QPushButton>("btnNLAssoc")->isEnabled());

    // Moving the choice from 0 to 1 frees box 0 and locks box 1; box 3 belongs to neither and
    // stays free.
    Click("optNLAssocDblClk_1");  // Edit on double-click
    EXPECT_TRUE(Find<QCheckBox>("chkNLAssocRtClk_0")->isEnabled());
    EXPECT_FALSE(Find<QCheckBox>("chkNLAssocRtClk_1")->isEnabled());
    EXPECT_TRUE(Find<QCheckBox>("chkNLAssocRtClk_3")->isEnabled());

    // Option 7 takes the icon from a file: the preview is emptied, and the path field and Browse
    // open up. Going back to option 3 restores a picture and locks the field again.
    Click("optNLAssocIcon_7");
    EXPECT_TRUE(Find<QLabel>("imgNLAssoc")->pixmap().isNull());
    EXPECT_TRUE(Find<QLineEdit>("txtNLAssoc")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>("btnNLAssocBrowse")->isEnabled());
    Click("optNLAssocIcon_3");
    EXPECT_FALSE(Find<QLabel>("imgNLAssoc")->pixmap().isNull());
    EXPECT_FALSE(Find<QLineEdit>("txtNLAssoc")->isEnabled());
}

TEST_F(AssociationPageTest, ButtonWritesTheRegistryWithTheChosenSettings) {
    Start();
    Click("lblNolimitsTools_1");
    Click("optNLAssocDblClk_2");  // Terraform on double-click
    // A click toggles the box, so this removes the verb only because the box was checked. It can
    // be clicked at all because option 2 locks box 2, not box 1.
    Click("chkNLAssocRtClk_1");   // no Edit verb
    Click("optNLAssocIcon_7");
    const std::string icon = Path("mine.ico");
    Touch(icon);
    // The answer must be queued before Browse is clicked, since the dialog asks for it during the
    // click.
    dialogs.QueueFile(icon);
    Click("btnNLAssocBrowse");
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].Title, "Select Icon...");
    EXPECT_EQ(dialogs.fileRequests[0].Filters,
              (std::vector<FilterEntry>{{"Icon Files (*.ico)", "*.ico"}}));
    EXPECT_EQ(dialogs.fileRequests[0].DefaultExt, "ico");
    EXPECT_EQ(Find<QLineEdit>("txtNLAssoc")->text().toStdString(), icon);

    Click("btnNLAssoc");
    // The empty value name addresses the key's default value, which on Windows names the verb used
    // for a double-click. Only the first four characters are compared, so whatever is stored after
    // them does not matter.
    const auto* shell = registry.Find(install::kHkeyClassesRoot, "NoLimits.Trackfile\\Shell", "");
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->Data.substr(0, 4), "Tera");
    EXPECT_FALSE(registry.HasKey(install::kHkeyClassesRoot, "NoLimits.Trackfile\\Shell\\Edit"));
    EXPECT_TRUE(
        registry.HasKey(install::kHkeyClassesRoot, "NoLimits.Trackfile\\Shell\\Tera\\Command"));
    const auto* defaultIcon =
        registry.Find(install::kHkeyClassesRoot, "NoLimits.Trackfile\\DefaultIcon", "");
    ASSERT_NE(defaultIcon, nullptr);
    // ",0" picks the first icon in the file. The compared length is the path plus these 2
    // characters, again leaving out anything stored behind them.
    EXPECT_EQ(defaultIcon->Data.substr(0, icon.size() + 2), icon + ",0");
    // The double-click's own box is checked again by the button.
    EXPECT_TRUE(Find<QCheckBox>("chkNLAssocRtClk_2")->isChecked());
    EXPECT_TRUE(dialogs.messages.empty());
}

// The registry refuses writes from before the window starts. The button must then report exactly
// one error instead of one for each refused value.
TEST_F(AssociationPageTest, RefusedRegistryWritesAreReported) {
    registry.SetReadOnly(true);
    Start();
    Click("lblNolimitsTools_1");
    Click("btnNLAssoc");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].Title, "Error");
    EXPECT_EQ(dialogs.messages[0].Icon, MessageIcon::Exclamation);
    EXPECT_NE(dialogs.messages[0].Text.find("could not be written"), std::string::npos);
}

}  // namespace
}  // namespace railkit::shell::testing
