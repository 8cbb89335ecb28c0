/*
 * Shows a text report on the open track, with a button that opens the ride analysis. Refresh
 * builds the whole report again from the document and changes nothing in it. Text changes encoding
 * twice on the way: the path and separators go from UTF-8 to ANSI for BuildOverview, and the
 * result comes back to UTF-8 for the control.
 */
#include "app/pages/overview_page.h"

#include "app/page_rows.h"
#include "common/ansi_text.h"
#include "common/file_io.h"
#include "tools/overview/overview.h"

namespace railkit::app {
namespace {

using namespace rows;

Rows BuildRows() {
    ControlRow text = Of(ControlKind::TextView, "txtOverview", -1, "", {4, 4, 497, 372});
    text.Font.Mono = true;
    text.Anchoring = Anchor::Both;
    Rows rows{text};
    // How the track rides: the Ride Analysis window.
    Add(rows, Anchored(Button("btnOverviewRide", -1, "&Ride Analysis...", {4, 382, 121, 23}),
                       Anchor::Bottom));
    return rows;
}

// The overview report in txtOverview, rebuilt by every refresh; the button opens the Ride
// Analysis window.
class OverviewModel : public PageModel {
  public:
    OverviewModel(PageContext& context, int page, std::span<const ControlRow> rows)
        : PageModel(context, page, rows),
          text_(Row("txtOverview")),
          ride_(Row("btnOverviewRide")) {}

    void Press(int row) override {
        if (row == ride_) Context().OpenRideAnalysis();
    }

    void Refresh() override {
        const Document& doc = Doc();
        // The report is single-byte text; the separators come from the user's locale.
        common::NumberSeparators separators = Separators();
        // A separator such as a no-break space takes two bytes in UTF-8, which would count as two
        // characters in a single-byte report.
        separators.Grouping = common::Utf8ToAnsi(separators.Grouping);
        separators.Decimal = common::Utf8ToAnsi(separators.Decimal);
        // The path is converted only as text for the report; FileSize gets it unconverted.
        const std::string report =
            tools::BuildOverview(doc.Track, common::Utf8ToAnsi(doc.DocumentPath),
                                 common::FileSize(doc.DocumentPath), doc.TrackCurve, separators);
        std::string shown = common::AnsiToUtf8(report);
        std::string lines;
        lines.reserve(shown.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // Drops the \r of each \r\n pair, so "a\r\nb" becomes "a\nb". A \r alone or at the
            // very end is kept. The length test comes first to keep shown[i + 1] in range.
            if (shown[i] == '\r' && i + 1 < shown.size() && shown[i + 1] == '\n') continue;
            lines += shown[i];
        }
        SetText(text_, std::move(lines));
    }

  private:
    int text_;
    int ride_;
};

std::unique_ptr<PageModel> MakeModel(PageContext& context, int page,
                                     std::span<const ControlRow> rows) {
    return std::make_unique<OverviewModel>(context, page, rows);
}

}  // namespace

const PageParts kOverviewPage{&BuildRows, &MakeModel};

}  // namespace railkit::app
