#include "app/pages/tunnel_page.h"

#include "app/feedback.h"
#include "app/page_rows.h"
#include "tools/track/tunnel_test.h"

namespace railkit::app {
namespace {

using namespace rows;

constexpr int kModeCount = 3;

Rows BuildRows() {
    Rows rows;
    for (int i = 0; i < kModeCount; ++i)
        Add(rows, Button("btnTTunnel", i, TunnelActionName(i), {16, 16 + 32 * i, 160, 23}));
    return rows;
}

class TunnelModel : public PageModel {
  public:
    using PageModel::PageModel;

    void Press(int row) override {
        for (int mode = 0; mode < kModeCount; ++mode) {
            if (row != Row("btnTTunnel", mode)) continue;
            tools::SetTunnels(Context().MutableDoc().Track, static_cast<std::int16_t>(mode));
            TrackChanged();
            return;
        }
    }

    std::string ActionName(const ControlRow& row) const override {
        return TunnelActionName(row.Index);
    }

    std::string Feedback(const ControlRow& row, const RecordSnapshot&) const override {
        const track::TrackRecord& track = Doc().Track;
        return TunnelFeedback(row.Index, UsedCount(track.SegmentCount, track.Segments.size()));
    }
};

std::unique_ptr<PageModel> MakeModel(PageContext& context, int page,
                                     std::span<const ControlRow> rows) {
    return std::make_unique<TunnelModel>(context, page, rows);
}

}  // namespace

const PageParts kTunnelPage{&BuildRows, &MakeModel};

const char* TunnelActionName(int mode) {
    switch (mode) {
        case 0:
            return "Toggle Tunnels";
        case 1:
            return "Tunnel all Segments";
        case 2:
            return "Un-Tunnel all Segments";
        default:
            return "Tunnels";
    }
}

std::string TunnelFeedback(int mode, std::int64_t segments) {
    constexpr const char* kVerbs[kModeCount] = {"toggled", "set", "cleared"};
    const char* verb = mode >= 0 && mode < kModeCount ? kVerbs[mode] : "unchanged";
    return std::string("Tunnels ") + verb + " on " + Counted(segments, "segment", "segments") + ".";
}

}  // namespace railkit::app
