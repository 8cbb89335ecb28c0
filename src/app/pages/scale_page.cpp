/*
 * Builds a page that resizes the track to a percentage, and handles its button. One bar position
 * is a hundredth of a percent; ScaleFactor turns it into the plain factor that tools::ScaleTrack
 * takes, while ScaleLabel and ScaleFeedback turn it into a percentage for display. Press edits the
 * document's track first and calls TrackChanged after it.
 */
#include "app/pages/scale_page.h"

#include "app/amounts.h"
#include "app/page_rows.h"
#include "tools/track/scale_track.h"

namespace railkit::app {
namespace {

using namespace rows;

// 100.0 is positions per percent, not per unit of factor: 150 % is position 150 * 100 = 15000,
// which ScaleFactor turns into 1.5.
constexpr AmountRule kAmount{
    "hsTScale", "lblTScale", "Label6",  "%",
    100.0,      0.0,         kScaleMax, "Enter a percentage from 0.00 to 200.00, in steps of 0.01.",
    &ScaleLabel};

Rows BuildRows() {
    Rows rows;
    AddAmount(rows, "Scale to:", kAmount.Question, kAmount.Bar, kAmount.Label, kScaleMax,
              kScaleLargeChange, kScaleDefault);
    Add(rows, Below(Box("chkTScale", -1, "Rescale Support Nodes with Track",
                        {8, kBelowPreviews + 62, 300, 17}, true)));
    Add(rows, Below(Button("btnTScale", -1, "Scale", {8, kBelowPreviews + 90, 97, 23})));
    return rows;
}

class ScaleModel : public AmountModel {
  public:
    ScaleModel(PageContext& context, int page, std::span<const ControlRow> rows)
        : AmountModel(context, page, rows, kAmount, "chkTScale"), button_(Row("btnTScale")) {}

    void Press(int row) override {
        if (row != button_) return;
        tools::ScaleTrack(Context().MutableDoc().Track, ScaleFactor(BarValue()), WithSupports());
        TrackChanged();
    }

    std::string ActionName(const ControlRow&) const override { return kActionScale; }

    std::string Feedback(const ControlRow&, const RecordSnapshot&) const override {
        return ScaleFeedback(ScaleFactor(BarValue()), Separators());
    }

  private:
    int button_;
};

std::unique_ptr<PageModel> MakeModel(PageContext& context, int page,
                                     std::span<const ControlRow> rows) {
    return std::make_unique<ScaleModel>(context, page, rows);
}

}  // namespace

const PageParts kScalePage{&BuildRows, &MakeModel, &kAmount};

// The division is done in double and narrowed once at the end; an integer division would turn
// 15000 into 1.
float ScaleFactor(int value) { return static_cast<float>(value / 10000.0); }

std::string ScaleLabel(int value, const common::NumberSeparators& separators) {
    return common::FormatNumber(value / 10000.0 * 100.0, "##0.00", separators) + "%";
}

std::string ScaleFeedback(double factor, const common::NumberSeparators& separators) {
    // Takes the factor, not the bar position, so it multiplies by 100 only: 2.5 gives "250.00".
    // Two decimals also hide the small error of a factor that was a float.
    return "Scaled to " + common::FormatNumber(factor * 100.0, "##0.00", separators) + "%.";
}

}  // namespace railkit::app
