#include "app/pages/mirror_page.h"

#include <array>

#include "app/page_rows.h"
#include "tools/track/mirror_track.h"

namespace railkit::app {
namespace {

using namespace rows;

Rows BuildRows() {
    Rows rows;
    constexpr const char* kCaptions[2] = {"Mirror North && South", "Mirror East && West"};
    for (int i = 0; i < 2; ++i) {
        Add(rows,
            Below(Button("btnTMirror", i, kCaptions[i], {8 + 168 * i, kBelowPreviews, 160, 23})));
    }
    Add(rows, Below(Box("chkTMirror", -1, "Mirror Support Nodes with Track",
                        {8, kBelowPreviews + 32, 300, 17}, true)));
    return rows;
}

class MirrorModel : public PageModel {
  public:
    MirrorModel(PageContext& context, int page, std::span<const ControlRow> rows)
        : PageModel(context, page, rows),
          buttons_{Row("btnTMirror", 0), Row("btnTMirror", 1)},
          supports_(Row("chkTMirror")) {}

    void Press(int row) override {
        if (row != buttons_[0] && row != buttons_[1]) return;
        const std::int16_t axis =
            row == buttons_[0] ? tools::kMirrorNorthSouth : tools::kMirrorEastWest;
        tools::MirrorTrack(Context().MutableDoc().Track, axis, Ticked(supports_));
        TrackChanged();
    }

    std::string ActionName(const ControlRow&) const override { return kActionMirror; }

    std::string Feedback(const ControlRow& row, const RecordSnapshot&) const override {
        return MirrorFeedback(row.Index);
    }

  private:
    std::array<int, 2> buttons_;
    int supports_;
};

std::unique_ptr<PageModel> MakeModel(PageContext& context, int page,
                                     std::span<const ControlRow> rows) {
    return std::make_unique<MirrorModel>(context, page, rows);
}

}  // namespace

const PageParts kMirrorPage{&BuildRows, &MakeModel};

std::string MirrorFeedback(int axis) {
    return axis == 0 ? "Mirrored north to south." : "Mirrored east to west.";
}

}  // namespace railkit::app
