#include "app/pages/move_page.h"

#include <algorithm>
#include <array>

#include "app/amounts.h"
#include "app/page_rows.h"
#include "tools/track/move_track.h"

namespace railkit::app {
namespace {

using namespace rows;

constexpr AmountRule kAmount{
    "hsTMove", "lblTMove",
    "Label5",  "m",
    100.0,     0.0,
    kMoveMax,  "Enter a distance from 0.00 to 10.00 meters, in steps of 0.01.",
    &MoveLabel};

Rows BuildRows() {
    Rows rows;
    AddAmount(rows, "Distance to Move:", kAmount.Question, kAmount.Bar, kAmount.Label, kMoveMax,
              kMoveLargeChange, kMoveDefault);
    Add(rows, Below(Box("chkTMove", -1, "Move Supports and Nodes with Track",
                        {8, kBelowPreviews + 62, 300, 17}, true)));
    constexpr const char* kCaptions[6] = {"N", "S", "E", "W", "U", "D"};
    for (int i = 0; i < 6; ++i) {
        Add(rows,
            Below(Button("btnTMove", i, kCaptions[i], {8 + 40 * i, kBelowPreviews + 90, 33, 23})));
    }
    return rows;
}

class MoveModel : public AmountModel {
  public:
    MoveModel(PageContext& context, int page, std::span<const ControlRow> rows)
        : AmountModel(context, page, rows, kAmount, "chkTMove") {
        for (int i = 0; i < 6; ++i) buttons_[static_cast<std::size_t>(i)] = Row("btnTMove", i);
    }

    void Press(int row) override {
        const auto at = std::find(buttons_.begin(), buttons_.end(), row);
        if (at == buttons_.end()) return;
        const int direction = static_cast<int>(at - buttons_.begin());
        const Vector3 offset = MoveOffset(direction, MoveDistance(BarValue()));
        tools::MoveTrack(Context().MutableDoc().Track, offset, WithSupports());
        TrackChanged();
    }

    std::string ActionName(const ControlRow&) const override { return kActionMove; }

    std::string Feedback(const ControlRow& row, const RecordSnapshot&) const override {
        return MoveFeedback(row.Index, MoveDistance(BarValue()), Separators());
    }

  private:
    std::array<int, 6> buttons_{};
};

std::unique_ptr<PageModel> MakeModel(PageContext& context, int page,
                                     std::span<const ControlRow> rows) {
    return std::make_unique<MoveModel>(context, page, rows);
}

}  // namespace

const PageParts kMovePage{&BuildRows, &MakeModel, &kAmount};

float MoveDistance(int value) { return static_cast<float>(value / 100.0); }

Vector3 MoveOffset(int buttonIndex, float distance) {
    Vector3 offset;
    switch (buttonIndex) {
        case 0:
            offset.Z = -distance;
            break;
        case 1:
            offset.Z = distance;
            break;
        case 2:
            offset.X = distance;
            break;
        case 3:
            offset.X = -distance;
            break;
        case 4:
            offset.Y = distance;
            break;
        case 5:
            offset.Y = -distance;
            break;
        default:
            break;
    }
    return offset;
}

std::string MoveLabel(int value, const common::NumberSeparators& separators) {
    return common::FormatNumber(value / 100.0, "#0.00", separators) + " meters.";
}

std::string MoveFeedback(int direction, double metres, const common::NumberSeparators& separators) {
    constexpr const char* kDirections[6] = {"north", "south", "east", "west", "up", "down"};
    const char* where = direction >= 0 && direction < 6 ? kDirections[direction] : "nowhere";
    return "Moved " + common::FormatNumber(metres, "#0.00", separators) + " m " + where + ".";
}

}  // namespace railkit::app
