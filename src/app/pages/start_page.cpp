#include "app/pages/start_page.h"

#include "app/page_rows.h"

namespace railkit::app {
namespace {

using namespace rows;

Rows BuildRows() {
    Rows rows;
    // The white panel fills the page; the logo and the centred texts stay in its middle.
    const int panel = Add(
        rows,
        Anchored(Of(ControlKind::WhitePanel, "picAbout", -1, "", {4, 4, 497, 401}), Anchor::Both));
    ControlRow logo = Of(ControlKind::Picture, "imgLogo", -1, "", {108, 8, 290, 90}, panel);
    logo.Picture = preview::Picture::Logo;
    logo.Anchoring = Anchor::Centre;
    Add(rows, logo);
    Add(rows, Anchored(Label("lblAboutName", -1, "NoLimits Rail-Kit", {8, 108, 489, 37},
                             FontStyle{24, true, true}, panel, kAlignCentre),
                       Anchor::Across));
    Add(rows, Anchored(Label("lblAboutVersion", -1, "Version " RAILKIT_VERSION, {8, 140, 489, 17},
                             FontStyle{9.75, true}, panel, kAlignCentre),
                       Anchor::Across));
    return rows;
}

std::unique_ptr<PageModel> MakeModel(PageContext& context, int page,
                                     std::span<const ControlRow> rows) {
    return std::make_unique<PageModel>(context, page, rows);
}

}  // namespace

const PageParts kStartPage{&BuildRows, &MakeModel};

}  // namespace railkit::app
