/*
 * Builds a page that turns the track by whole degrees, and handles its button. The bar starts at
 * 0, so its positions carry an offset of 360, which RotateAngle and RotateLabel each take off
 * again. Press reads the bar, rotates the document's track and then calls TrackChanged; Feedback
 * reads the same bar for its sentence.
 */
#include "app/pages/rotate_page.h"

#include "app/page_rows.h"
#include "tools/track/rotate_track.h"

namespace railkit::app {
namespace {

using namespace rows;

// 1.0 and 360.0 mirror RotateAngle: 90 degrees is position 90 * 1 + 360 = 450.
constexpr AmountRule kAmount{"hsTRotate", "lblTRotate", "Label7",
                             "\xC2\xB0",  // the degree sign
                             1.0,         360.0,        kRotateMax, kRotateAmountMessage,
                             &RotateEcho};

Rows BuildRows() {
    Rows rows;
    AddAmount(rows, "Rotate:", kAmount.Question, kAmount.Bar, kAmount.Label, kRotateMax,
              kRotateLargeChange, kRotateDefault);
    Add(rows, Below(Box("chkTRotate", -1, "Rotate Support Nodes with Track",
                        {8, kBelowPreviews + 62, 300, 17}, true)));
    Add(rows, Below(Button("btnTRotate", -1, "Rotate", {8, kBelowPreviews + 90, 97, 23})));
    return rows;
}

class RotateModel : public AmountModel {
  public:
    RotateModel(PageContext& context, int page, std::span<const ControlRow> rows)
        : AmountModel(context, page, rows, kAmount, "chkTRotate"), button_(Row("btnTRotate")) {}

    void Press(int row) override {
        if (row != button_) return;
        // The bar's first position, 360, is angle 0 and is passed on like any other.
        tools::RotateTrack(Context().MutableDoc().Track, RotateAngle(BarValue()), WithSupports());
        TrackChanged();
    }

    std::string ActionName(const ControlRow&) const override { return kActionRotate; }

    std::string Feedback(const ControlRow&, const RecordSnapshot&) const override {
        return RotateFeedback(RotateAngle(BarValue()), Separators());
    }

  private:
    int button_;
};

std::unique_ptr<PageModel> MakeModel(PageContext& context, int page,
                                     std::span<const ControlRow> rows) {
    return std::make_unique<RotateModel>(context, page, rows);
}

}  // namespace

const PageParts kRotatePage{&BuildRows, &MakeModel, &kAmount};

// Over the bar's range of 0 to 720 the result runs from -360 to 360, which fits 16 bits, so the
// cast changes no value there.
float RotateAngle(int value) { return static_cast<float>(static_cast<std::int16_t>(value - 360)); }

std::string RotateLabel(int value) {
    return std::to_string(static_cast<std::int16_t>(value - 360)) + " degrees.";
}

// Gives RotateLabel the signature that kAmount's label function needs.
std::string RotateEcho(int value, const common::NumberSeparators&) { return RotateLabel(value); }

std::string Degrees(double degrees, const common::NumberSeparators& separators) {
    // Has no full stop, because RotateFeedback adds its own; RotateLabel carries one in its text.
    return common::FormatShortTwoDecimals(degrees, separators) + " degrees";
}

std::string RotateFeedback(double degrees, const common::NumberSeparators& separators) {
    return "Rotated by " + Degrees(degrees, separators) + ".";
}

}  // namespace railkit::app
