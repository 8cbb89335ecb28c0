// The 3DS renamer page (list, selection, Enter key, name length rule) and the element pages.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "tests/shell/scripted_dialogs.h"
#include "tests/support/track_builder.h"
#include "tools/element/reverse_element.h"

namespace railkit::shell::testing {
namespace {

// The first two names differ only in letter case and the third differs outright, so one rename can
// show both a case-blind match and an object left alone. ObjectCount is a separate field from
// Objects and is set to agree with it.
track::TrackRecord ThreeObjects() {
    track::TrackRecord t = railkit::testing::MakeSampleTrack();
    t.Objects.resize(3);
    t.Objects[0].FileName = "Tree.3DS";
    t.Objects[1].FileName = "tree.3ds";
    t.Objects[2].FileName = "Rock.3ds";
    t.ObjectCount = 3;
    return t;
}

class RenamerTest : public WindowTest {
  protected:
    // Start has to come before Click, because Click looks the label up in the window that Start
    // creates.
    void OpenThreeObjects() {
        Start({QString::fromStdString(WriteTrack("Objects.nltrack", ThreeObjects()))});
        Click("lblTrackTools_10");
    }
    // Selecting the old text first makes the typed keys replace it; without that they would be
    // inserted into the name already shown. Real key events are sent instead of setting the text
    // directly.
    void TypeName(const QString& name) {
        QLineEdit* text = Find<QLineEdit>("txtTDSRenamer");
        text->selectAll();
        QTest::keyClicks(text, name);
    }
    // Reads the name from the document, not from the page, so a test can tell a real rename from a
    // changed label.
    std::string Name(int i) const {
        return window->Doc().Track.Objects[static_cast<std::size_t>(i)].FileName;
    }
};

TEST_F(RenamerTest, ListsObjectsAndShowsTheSelectedName) {
    OpenThreeObjects();
    QComboBox* list = Find<QComboBox>("cmbTDSRenamer");
    ASSERT_EQ(list->count(), 3);
    // Entries are numbered from 1 with two digits, so index 0 reads "Object 01" and index 2 reads
    // "Object 03".
    EXPECT_EQ(list->itemText(0), "Object 01");
    EXPECT_EQ(list->itemText(2), "Object 03");
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(Find<QLineEdit>("txtTDSRenamer")->text(), "Tree.3DS");
    EXPECT_EQ(Find<QLabel>("lblTDSRenamer")->text(), "Tree.3DS");
    list->setCurrentIndex(2);
    EXPECT_EQ(Find<QLineEdit>("txtTDSRenamer")->text(), "Rock.3ds");
    EXPECT_EQ(Find<QLabel>("lblTDSRenamer")->text(), "Rock.3ds");
}

TEST_F(RenamerTest, EnterRenamesAllOfTheSameName) {
    OpenThreeObjects();
    TypeName("Oak.3ds");
    // Return in the text box must do the button's work. The check box keeps its starting state,
    // which renames by name: "Tree.3DS" and "tree.3ds" both become "Oak.3ds", while "Rock.3ds"
    // stays.
    QTest::keyClick(Find<QLineEdit>("txtTDSRenamer"), Qt::Key_Return);
    EXPECT_EQ(Name(0), "Oak.3ds");
    EXPECT_EQ(Name(1), "Oak.3ds");
    EXPECT_EQ(Name(2), "Rock.3ds");
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: Objects.nltrack*");
    EXPECT_EQ(Find<QComboBox>("cmbTDSRenamer")->currentIndex(), 0);
    EXPECT_EQ(Find<QLabel>("lblTDSRenamer")->text(), "Oak.3ds");
}

TEST_F(RenamerTest, ButtonWithBoxClearedRenamesOnlyTheSelectedObject) {
    OpenThreeObjects();
    Find<QComboBox>("cmbTDSRenamer")->setCurrentIndex(1);
    // The box starts ticked, so one click clears it and limits the rename to the selected entry.
    Click("chkTDSRenamer");
    TypeName("Pine.3ds");
    Click("btnTDSRenamer");
    // Object 0 matches the old name "tree.3ds" apart from case, so it would have changed too had
    // the box still been ticked.
    EXPECT_EQ(Name(0), "Tree.3DS");
    EXPECT_EQ(Name(1), "Pine.3ds");
    // After the rename the list is back at its first entry.
    EXPECT_EQ(Find<QComboBox>("cmbTDSRenamer")->currentIndex(), 0);
    EXPECT_EQ(Find<QLineEdit>("txtTDSRenamer")->text(), "Tree.3DS");
}

TEST_F(RenamerTest, NamesOfFourCharactersOrFewerAreIgnored) {
    OpenThreeObjects();
    // Four characters are refused and five are accepted: "a.3d" leaves name and change flag alone,
    // "a.3ds" is stored. The refused name goes first, while the flag is still false.
    TypeName("a.3d");
    Click("btnTDSRenamer");
    EXPECT_EQ(Name(0), "Tree.3DS");
    EXPECT_FALSE(window->Doc().DocumentChanged);
    TypeName("a.3ds");
    Click("btnTDSRenamer");
    EXPECT_EQ(Name(0), "a.3ds");
    EXPECT_TRUE(window->Doc().DocumentChanged);
}

TEST_F(RenamerTest, TrackWithoutObjectsDisablesThePage) {
    track::TrackRecord none = railkit::testing::MakeSampleTrack();
    none.ObjectCount = 0;
    Start({QString::fromStdString(WriteTrack("None.nltrack", none))});
    EXPECT_EQ(Find<QComboBox>("cmbTDSRenamer")->count(), 0);
    for (const char* name : {"cmbTDSRenamer", "txtTDSRenamer", "chkTDSRenamer", "btnTDSRenamer"}) {
        EXPECT_FALSE(Find<QWidget>(name)->isEnabled()) << name;
    }
}

using ElementPageTest = WindowTest;

TEST_F(ElementPageTest, ReverseAndRotateChangeTheElement) {
    Start({QString::fromStdString(SampleElement())});
    // A copy is taken before the click, and the tool runs on it directly, so the page is checked
    // against the tool's own result.
    element::ElementRecord expected = window->Doc().Element;
    tools::ReverseElement(expected);
    Click("lblElementTools_0");
    Click("btnEReverse");
    const element::ElementRecord& reversed = window->Doc().Element;
    ASSERT_EQ(reversed.ElemNodes.size(), expected.ElemNodes.size());
    for (std::size_t k = 0; k < expected.ElemNodes.size(); ++k) {
        EXPECT_EQ(reversed.ElemNodes[k].Pos, expected.ElemNodes[k].Pos) << k;
    }
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: Sample.nlelem*");

    Click("lblElementTools_1");
    EXPECT_EQ(Find<QLabel>("lblERotate")->text(), "0 degrees.");
    // The bar's value is the angle plus 360, so 450 gives 450 - 360 = 90 degrees.
    Find<QScrollBar>("hsERotate")->setValue(450);
    EXPECT_EQ(Find<QLabel>("lblERotate")->text(), "90 degrees.");
    // Taken by value, because the next click changes the node in place.
    const Vector3 before = window->Doc().Element.ElemNodes.back().Pos;
    Click("btnERotate_2");  // about Y: (x, z) becomes (z, -x)
    const Vector3 after = window->Doc().Element.ElemNodes.back().Pos;
    // The turned coordinates get a small tolerance for rounding. Y lies on the axis and must stay
    // exactly equal.
    EXPECT_NEAR(after.X, before.Z, 1e-3);
    EXPECT_NEAR(after.Z, -before.X, 1e-3);
    EXPECT_EQ(after.Y, before.Y);
    EXPECT_EQ(window->Doc().ElementCurve.ElemCurvePointLast,
              19 * window->Doc().Element.ElemNodeCount);
}

}  // namespace
}  // namespace railkit::shell::testing
