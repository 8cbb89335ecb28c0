// The 3DS renamer page (list, selection, Enter key, name length rule) and the element pages.
#include "tests/app/scripted_services.h"
#include "tools/element/reverse_element.h"

namespace railkit::app::testing {
namespace {

track::TrackRecord ThreeObjects() {
    track::TrackRecord t = railkit::testing::MakeSampleTrack();
    t.Objects.resize(3);
    t.Objects[0].FileName = "Tree.3DS";
    t.Objects[1].FileName = "tree.3ds";
    t.Objects[2].FileName = "Rock.3ds";
    t.ObjectCount = 3;
    return t;
}

class RenamerTest : public SessionTest {
  protected:
    void OpenThreeObjects() {
        Start({WriteTrack("Objects.nltrack", ThreeObjects())});
        Press("lblTrackTools_10");
    }
    std::string Name(int i) const {
        return Doc().Track.Objects[static_cast<std::size_t>(i)].FileName;
    }
};

TEST_F(RenamerTest, ListsObjectsAndShowsTheSelectedName) {
    OpenThreeObjects();
    EXPECT_EQ(State("cmbTDSRenamer").Items,
              (std::vector<std::string>{"Object 01", "Object 02", "Object 03"}));
    EXPECT_EQ(Value("cmbTDSRenamer"), 0);
    EXPECT_EQ(Text("txtTDSRenamer"), "Tree.3DS");
    EXPECT_EQ(Text("lblTDSRenamer"), "Tree.3DS");
    Change("cmbTDSRenamer", 2);
    EXPECT_EQ(Text("txtTDSRenamer"), "Rock.3ds");
    EXPECT_EQ(Text("lblTDSRenamer"), "Rock.3ds");
}

TEST_F(RenamerTest, EnterRenamesAllOfTheSameName) {
    OpenThreeObjects();
    Type("txtTDSRenamer", "Oak.3ds");
    Enter("txtTDSRenamer");
    EXPECT_EQ(Name(0), "Oak.3ds");
    EXPECT_EQ(Name(1), "Oak.3ds");
    EXPECT_EQ(Name(2), "Rock.3ds");
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: Objects.nltrack*");
    EXPECT_EQ(Value("cmbTDSRenamer"), 0);
    EXPECT_EQ(Text("lblTDSRenamer"), "Oak.3ds");
}

TEST_F(RenamerTest, ButtonWithBoxClearedRenamesOnlyTheSelectedObject) {
    OpenThreeObjects();
    Change("cmbTDSRenamer", 1);
    Toggle("chkTDSRenamer");
    Type("txtTDSRenamer", "Pine.3ds");
    Press("btnTDSRenamer");
    EXPECT_EQ(Name(0), "Tree.3DS");
    EXPECT_EQ(Name(1), "Pine.3ds");
    // After the rename the list is back at its first entry.
    EXPECT_EQ(Value("cmbTDSRenamer"), 0);
    EXPECT_EQ(Text("txtTDSRenamer"), "Tree.3DS");
}

TEST_F(RenamerTest, NamesOfFourCharactersOrFewerAreIgnored) {
    OpenThreeObjects();
    Type("txtTDSRenamer", "a.3d");
    Press("btnTDSRenamer");
    EXPECT_EQ(Name(0), "Tree.3DS");
    EXPECT_FALSE(Doc().DocumentChanged);
    Type("txtTDSRenamer", "a.3ds");
    Press("btnTDSRenamer");
    EXPECT_EQ(Name(0), "a.3ds");
    EXPECT_TRUE(Doc().DocumentChanged);
}

TEST_F(RenamerTest, TypedTextIsStoredAsItsAnsiBytes) {
    OpenThreeObjects();
    Type("txtTDSRenamer", "B\xC3\xA4ume.3ds");  // "Bäume.3ds" in UTF-8
    Press("btnTDSRenamer");
    EXPECT_EQ(Name(0), "B\xE4ume.3ds");
    EXPECT_EQ(Text("lblTDSRenamer"), "B\xC3\xA4ume.3ds");
}

TEST_F(RenamerTest, NamesWithoutAnAnsiFormAreRefusedWithAMessage) {
    OpenThreeObjects();
    for (const char* typed : {"\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0.3ds",  // "Ёлка.3ds"
                              "Tree\xE2\x88\x9E.3ds",                  // an infinity sign
                              "Bad\xC3.3ds"}) {                        // malformed UTF-8
        services.messages.clear();
        Type("txtTDSRenamer", typed);
        Press("btnTDSRenamer");
        Enter("txtTDSRenamer");
        EXPECT_EQ(Name(0), "Tree.3DS") << typed;
        EXPECT_FALSE(Doc().DocumentChanged) << typed;
        ASSERT_EQ(services.messages.size(), 2u) << typed;
        EXPECT_EQ(services.messages[0].Title, "NoLimits Rail-Kit: Error");
        EXPECT_NE(services.messages[0].Text.find("Windows-1252"), std::string::npos);
    }
}

TEST_F(RenamerTest, TrackWithoutObjectsDisablesThePage) {
    track::TrackRecord none = railkit::testing::MakeSampleTrack();
    none.ObjectCount = 0;
    Start({WriteTrack("None.nltrack", none)});
    EXPECT_TRUE(State("cmbTDSRenamer").Items.empty());
    for (const char* name : {"cmbTDSRenamer", "txtTDSRenamer", "chkTDSRenamer", "btnTDSRenamer"}) {
        EXPECT_FALSE(Enabled(name)) << name;
    }
    Enter("txtTDSRenamer");
    EXPECT_FALSE(Doc().DocumentChanged);
}

using ElementPageTest = SessionTest;

TEST_F(ElementPageTest, ReverseAndRotateChangeTheElement) {
    Start({SampleElement()});
    element::ElementRecord expected = Doc().Element;
    tools::ReverseElement(expected);
    Press("lblElementTools_0");
    Press("btnEReverse");
    const element::ElementRecord& reversed = Doc().Element;
    ASSERT_EQ(reversed.ElemNodes.size(), expected.ElemNodes.size());
    for (std::size_t k = 0; k < expected.ElemNodes.size(); ++k) {
        EXPECT_EQ(reversed.ElemNodes[k].Pos, expected.ElemNodes[k].Pos) << k;
    }
    EXPECT_EQ(Title(), "NoLimits Rail-Kit: Sample.nlelem*");

    Press("lblElementTools_1");
    EXPECT_EQ(Text("lblERotate"), "0 degrees.");
    Change("hsERotate", 450);
    EXPECT_EQ(Text("lblERotate"), "90 degrees.");
    const Vector3 before = Doc().Element.ElemNodes.back().Pos;
    Press("btnERotate_2");  // about Y: (x, z) becomes (z, -x)
    const Vector3 after = Doc().Element.ElemNodes.back().Pos;
    EXPECT_NEAR(after.X, before.Z, 1e-3);
    EXPECT_NEAR(after.Z, -before.X, 1e-3);
    EXPECT_EQ(after.Y, before.Y);
    EXPECT_EQ(Doc().ElementCurve.ElemCurvePointLast, 19 * Doc().Element.ElemNodeCount);
}

}  // namespace
}  // namespace railkit::app::testing
