// File > Export... and View > Check Track...: the menus, the dialog, the files written, the
// check window's lines and the place a line shows in the large view.
#include "app/document_export.h"

#include <algorithm>
#include <limits>

#include "app/large_view.h"
#include "app/version.h"
#include "export/exports.h"
#include "tests/app/scripted_services.h"

namespace railkit::app::testing {
namespace {

class DocumentExportTest : public SessionTest {
  protected:
    bool Told(bool Changes::*field) {
        bool told = false;
        for (const Changes& c : view.seen) told |= c.*field;
        view.seen.clear();
        return told;
    }
    static std::string Text(const std::string& path) {
        std::ifstream file(PathOf(path), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }
};

// Both entries wait for a document.
TEST_F(DocumentExportTest, MenusNeedADocument) {
    Start();
    EXPECT_FALSE(MenuReachable("mnuExport"));
    EXPECT_FALSE(MenuReachable("mnuViewCheck"));
    ASSERT_TRUE(session->OpenDocument(SampleElement()));
    EXPECT_TRUE(MenuReachable("mnuExport"));
    EXPECT_TRUE(MenuReachable("mnuViewCheck"));
    EXPECT_EQ(session->MenuText(FindMenuRow("mnuExport")), "&Export...");
    EXPECT_EQ(session->MenuText(FindMenuRow("mnuViewCheck")), "&Check Track...");
}

struct ExportCase {
    std::string Name;
    std::string Typed;    // the name confirmed in the dialog
    int FilterIndex;      // the type chosen
    std::string Written;  // the file that is written
};

class ExportChoice : public DocumentExportTest, public ::testing::WithParamInterface<ExportCase> {};

// The dialog offers the three formats; the name's own extension wins, else the chosen type's is
// added; the file holds the export and the feedback line names it.
TEST_P(ExportChoice, WritesTheFormatChosen) {
    const ExportCase& c = GetParam();
    Start({SampleTrack()});
    services.QueueFile(Path(c.Typed));
    services.onFileDialog = [&](FileDialogRequest& r) { r.FilterIndex = c.FilterIndex; };
    Choose("mnuExport");
    ASSERT_EQ(services.fileRequests.size(), 1u);
    const FileDialogRequest& request = services.fileRequests[0];
    EXPECT_TRUE(request.Save);
    EXPECT_EQ(request.Title, "Export");
    ASSERT_EQ(request.Filters.size(), 3u);
    EXPECT_EQ(request.Filters[0].Pattern, "*.csv");
    EXPECT_EQ(request.Filters[1].Pattern, "*.nl2elem");
    EXPECT_EQ(request.Filters[2].Pattern, "*.obj");
    EXPECT_EQ(ExportPathFor(Path(c.Typed), c.FilterIndex), Path(c.Written));
    ASSERT_TRUE(Exists(Path(c.Written)));
    EXPECT_EQ(session->Feedback(), "Exported " + c.Written + ".");

    exports::ExportOptions options;
    options.Description =
        "Exported from Sample.nltrack by NoLimits Rail-Kit " + std::string(ProductVersion());
    std::string expected;
    const exports::ExportDocument source{.Track = &Doc().Track};
    const auto format = exports::ExportFormatOfPath(c.Written);
    ASSERT_TRUE(format);
    if (*format == exports::ExportFormat::Csv) {
        exports::WriteSplineCsv(source, options, exports::StringSink(expected));
    } else if (*format == exports::ExportFormat::Nl2Element) {
        exports::WriteNl2Element(source, options, exports::StringSink(expected));
        EXPECT_TRUE(Exists(exports::SectionsPath(Path(c.Written))));
    } else {
        exports::WriteObjMesh(source, options, exports::StringSink(expected));
    }
    EXPECT_EQ(Text(Path(c.Written)), expected);
    EXPECT_FALSE(Doc().DocumentChanged);
}

INSTANTIATE_TEST_SUITE_P(Choices, ExportChoice,
                         ::testing::Values(ExportCase{"CsvByName", "ride.csv", 3, "ride.csv"},
                                           ExportCase{"ElementByType", "ride", 2, "ride.nl2elem"},
                                           ExportCase{"ObjByType", "ride", 3, "ride.obj"},
                                           ExportCase{"UpperCaseName", "RIDE.OBJ", 1, "RIDE.OBJ"}),
                         [](const auto& info) { return info.param.Name; });

// A cancelled dialog writes nothing; a failed export says why in a message box.
TEST_F(DocumentExportTest, CancelAndFailure) {
    Start({SampleTrack()});
    services.QueueFile(std::nullopt);
    Choose("mnuExport");
    EXPECT_TRUE(session->Feedback().empty());
    EXPECT_TRUE(services.messages.empty());

    services.QueueFile(Path("missing-folder/ride.csv"));
    Choose("mnuExport");
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].Title, "Export");
    EXPECT_EQ(services.messages[0].Icon, MessageIcon::Exclamation);
    EXPECT_FALSE(Exists(Path("missing-folder/ride.csv")));
}

// The check lists each finding with its severity and place; a line with a node knows the
// node's position, which the large view then shows in the middle of both panes.
TEST_F(DocumentExportTest, CheckListsFindingsAndShowsTheirPlace) {
    track::TrackRecord track = railkit::testing::MakeSampleTrack();
    track.Segments[2].SegType = 7;
    track.Nodes[5].CtrlOut = track.Nodes[5].Pos;
    Start({WriteTrack("Broken.nltrack", track)});
    view.seen.clear();
    Choose("mnuViewCheck");
    EXPECT_TRUE(Told(&Changes::CheckTrack));
    const CheckList& list = session->Check();
    const auto error = std::find_if(list.Lines.begin(), list.Lines.end(), [](const CheckLine& l) {
        return l.Text.rfind("error: Segment 2 has the type 7", 0) == 0;
    });
    ASSERT_NE(error, list.Lines.end());
    EXPECT_TRUE(error->Error);
    EXPECT_EQ(list.Summary.rfind("1 error, ", 0), 0u) << list.Summary;
    const auto handle = std::find_if(list.Lines.begin(), list.Lines.end(), [](const CheckLine& l) {
        return l.Text.find("Node 5: the outgoing control handle has zero length") !=
               std::string::npos;
    });
    ASSERT_NE(handle, list.Lines.end());
    EXPECT_FALSE(handle->Error);
    EXPECT_NE(handle->Text.find("[node 5, segment 5, "), std::string::npos) << handle->Text;
    ASSERT_TRUE(handle->Place);
    EXPECT_EQ(*handle->Place, track.Nodes[5].Pos);

    LargeViewModel model;
    model.Resize(Doc(), LargeViewModel::kPlanPane, 400, 300);
    model.Resize(Doc(), LargeViewModel::kSidePane, 400, 300);
    model.ShowPlace(*handle->Place);
    const preview::Viewport& plan = model.View(LargeViewModel::kPlanPane);
    const preview::Viewport& side = model.View(LargeViewModel::kSidePane);
    const Vector3 p = *handle->Place;
    EXPECT_GE(plan.Scale, kPlaceScale);
    EXPECT_NEAR(plan.Scale * p.X + plan.CentreX, 200.0, 1e-9);
    EXPECT_NEAR(plan.Scale * p.Z + plan.CentreY, 150.0, 1e-9);
    EXPECT_NEAR(side.Scale * p.X + side.CentreX, 200.0, 1e-9);
    EXPECT_NEAR(side.CentreY - side.Scale * p.Y, 150.0, 1e-9);
    EXPECT_FALSE(model.FollowsFit(LargeViewModel::kPlanPane));

    // The place is marked in both views, in the middle of each, until the views are fitted.
    ASSERT_TRUE(model.Place());
    for (int pane : {LargeViewModel::kPlanPane, LargeViewModel::kSidePane}) {
        const preview::ViewSide side =
            pane == LargeViewModel::kPlanPane ? preview::ViewSide::Plan : preview::ViewSide::Side;
        preview::RasterSurface surface(400, 300);
        DrawLargeView(Doc(), side, model.View(pane), surface);
        EXPECT_NE(surface.PixelAt(204, 154), kPlaceColour);
        DrawPlaceMark(side, model.View(pane), *model.Place(), surface);
        EXPECT_EQ(surface.PixelAt(204, 154), kPlaceColour) << pane;
        EXPECT_EQ(surface.PixelAt(196, 154), kPlaceColour) << pane;
        EXPECT_NE(surface.PixelAt(200, 130), kPlaceColour) << pane;
    }
    model.Fit(Doc());
    EXPECT_FALSE(model.Place());
}

}  // namespace
}  // namespace railkit::app::testing
