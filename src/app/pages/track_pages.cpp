// The models of the track tool pages: Overview, Remove Data, Move, Scale, Rotate, Mirror, Tunnel
// Test, Shuttle Make, Backwards Rebuild, Node Smoother and 3DS Renamer.
#include <algorithm>
#include <array>

#include "app/pages/page_models.h"
#include "app/typed_text.h"
#include "common/ansi_text.h"
#include "common/file_io.h"
#include "tools/overview/overview.h"
#include "tools/page_rules.h"
#include "tools/smoother/node_smoother.h"
#include "tools/track/backwards.h"
#include "tools/track/mirror_track.h"
#include "tools/track/move_track.h"
#include "tools/track/remove_data.h"
#include "tools/track/renamer_3ds.h"
#include "tools/track/rotate_track.h"
#include "tools/track/scale_track.h"
#include "tools/track/shuttle_make.h"
#include "tools/track/tunnel_test.h"

namespace railkit::app {

// ---- Overview ----

OverviewModel::OverviewModel(PageContext& context)
    : PageModel(context, 1), text_(Row("txtOverview")), ride_(Row("btnOverviewRide")) {}

void OverviewModel::Press(int row) {
    if (row == ride_) Context().OpenRideAnalysis();
}

void OverviewModel::Refresh() {
    const Document& doc = Context().MutableDoc();
    // The report is single-byte text; the separators come from the user's locale.
    common::NumberSeparators separators = Context().Separators();
    separators.Grouping = common::Utf8ToAnsi(separators.Grouping);
    separators.Decimal = common::Utf8ToAnsi(separators.Decimal);
    const std::string report =
        tools::BuildOverview(doc.Track, common::Utf8ToAnsi(doc.DocumentPath),
                             common::FileSize(doc.DocumentPath), doc.TrackCurve, separators);
    std::string shown = common::AnsiToUtf8(report);
    std::string lines;
    lines.reserve(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == '\r' && i + 1 < shown.size() && shown[i + 1] == '\n') continue;
        lines += shown[i];
    }
    SetText(text_, std::move(lines));
}

// ---- Remove Data ----

RemoveModel::RemoveModel(PageContext& context) : PageModel(context, 2) {
    for (int i = 0; i < kBoxCount; ++i) boxes_[static_cast<std::size_t>(i)] = Row("chkRemove", i);
    for (int i = 0; i < 3; ++i) buttons_[static_cast<std::size_t>(i)] = Row("btnRemove", i);
}

void RemoveModel::Change(int row, int value) {
    PageModel::Change(row, value);
    // A change of any box, by the user or by Select All, runs the click rule.
    if (std::find(boxes_.begin(), boxes_.end(), row) != boxes_.end()) BoxClicked();
}

void RemoveModel::BoxClicked() {
    const bool enabled = tools::RemoveSubOptionsEnabled(Value(boxes_[0]) == 1);
    SetEnabled(boxes_[1], enabled);
    SetEnabled(boxes_[2], enabled);
}

void RemoveModel::Press(int row) {
    if (row == buttons_[0] || row == buttons_[1]) {
        for (int box : boxes_) Change(box, row == buttons_[0] ? 1 : 0);
        return;
    }
    if (row != buttons_[2]) return;
    // A grey box counts as ticked, and so does a disabled one.
    std::array<bool, kBoxCount> ticked{};
    for (int i = 0; i < kBoxCount; ++i)
        ticked[static_cast<std::size_t>(i)] = Ticked(boxes_[static_cast<std::size_t>(i)]);
    tools::RemoveData(Context().MutableDoc().Track, tools::RemoveFlagsFromBoxes(ticked));
    TrackChanged();
}

// ---- Move, Scale, Rotate ----

AmountModel::AmountModel(PageContext& context, int page, const char* bar, const char* label,
                         const char* supports, LabelRule rule)
    : PageModel(context, page),
      bar_(Row(bar)),
      label_(Row(label)),
      supports_(Row(supports)),
      rule_(rule) {
    SetText(label_, rule_(Value(bar_), Context().Separators()));
}

void AmountModel::Change(int row, int value) {
    PageModel::Change(row, value);
    // The label follows the bar both while dragging and after a change.
    if (row == bar_) SetText(label_, rule_(Value(bar_), Context().Separators()));
}

MoveModel::MoveModel(PageContext& context)
    : AmountModel(context, 3, "hsTMove", "lblTMove", "chkTMove",
                  [](int v, const common::NumberSeparators& s) { return tools::MoveLabel(v, s); }) {
    for (int i = 0; i < 6; ++i) buttons_[static_cast<std::size_t>(i)] = Row("btnTMove", i);
}

void MoveModel::Press(int row) {
    const auto at = std::find(buttons_.begin(), buttons_.end(), row);
    if (at == buttons_.end()) return;
    const int direction = static_cast<int>(at - buttons_.begin());
    const Vector3 offset = tools::MoveOffset(direction, tools::MoveDistance(Value(Bar())));
    tools::MoveTrack(Context().MutableDoc().Track, offset, Ticked(Supports()));
    TrackChanged();
}

ScaleModel::ScaleModel(PageContext& context)
    : AmountModel(context, 4, "hsTScale", "lblTScale", "chkTScale",
                  [](int v, const common::NumberSeparators& s) { return tools::ScaleLabel(v, s); }),
      button_(Row("btnTScale")) {}

void ScaleModel::Press(int row) {
    if (row != button_) return;
    tools::ScaleTrack(Context().MutableDoc().Track, tools::ScaleFactor(Value(Bar())),
                      Ticked(Supports()));
    TrackChanged();
}

RotateModel::RotateModel(PageContext& context)
    : AmountModel(context, 5, "hsTRotate", "lblTRotate", "chkTRotate",
                  [](int v, const common::NumberSeparators&) { return tools::RotateLabel(v); }),
      button_(Row("btnTRotate")) {}

void RotateModel::Press(int row) {
    if (row != button_) return;
    tools::RotateTrack(Context().MutableDoc().Track, tools::RotateAngle(Value(Bar())),
                       Ticked(Supports()));
    TrackChanged();
}

// ---- Mirror, Tunnel, Shuttle, Backwards, Smoother ----

MirrorModel::MirrorModel(PageContext& context)
    : PageModel(context, 6),
      buttons_{Row("btnTMirror", 0), Row("btnTMirror", 1)},
      supports_(Row("chkTMirror")) {}

void MirrorModel::Press(int row) {
    if (row != buttons_[0] && row != buttons_[1]) return;
    const std::int16_t axis =
        row == buttons_[0] ? tools::kMirrorNorthSouth : tools::kMirrorEastWest;
    tools::MirrorTrack(Context().MutableDoc().Track, axis, Ticked(supports_));
    TrackChanged();
}

TunnelModel::TunnelModel(PageContext& context) : PageModel(context, 7) {}

void TunnelModel::Press(int row) {
    for (int mode = 0; mode < 3; ++mode) {
        if (row != Row("btnTTunnel", mode)) continue;
        tools::SetTunnels(Context().MutableDoc().Track, static_cast<std::int16_t>(mode));
        TrackChanged();
        return;
    }
}

ShuttleModel::ShuttleModel(PageContext& context)
    : PageModel(context, 8), button_(Row("btnTShuttle")) {}

void ShuttleModel::Press(int row) {
    if (row != button_) return;
    tools::MakeShuttle(Context().MutableDoc().Track);
    TrackChanged();
}

void ShuttleModel::Refresh() {
    SetEnabled(button_, tools::ShuttleEnabled(Context().MutableDoc().Track));
}

OneButtonModel::OneButtonModel(PageContext& context, int page, const char* button, Action action)
    : PageModel(context, page), button_(Row(button)), action_(action) {}

void OneButtonModel::Press(int row) {
    if (row != button_) return;
    action_(Context().MutableDoc().Track);
    TrackChanged();
}

// ---- 3DS Renamer ----

RenamerModel::RenamerModel(PageContext& context)
    : PageModel(context, 15),
      list_(Row("cmbTDSRenamer")),
      current_(Row("lblTDSRenamer")),
      name_(Row("txtTDSRenamer")),
      button_(Row("btnTDSRenamer")),
      allOfSameName_(Row("chkTDSRenamer")) {}

void RenamerModel::Change(int row, int value) {
    PageModel::Change(row, value);
    if (row == list_) ObjectSelected(value);
}

void RenamerModel::Press(int row) {
    if (row == button_) Rename();
}

void RenamerModel::Enter(int row) {
    // Enter in the text box renames as the button does.
    if (row == name_) Rename();
}

void RenamerModel::ObjectSelected(int index) {
    const track::TrackRecord& track = Context().MutableDoc().Track;
    if (index < 0 || index >= track.ObjectCount || index >= static_cast<int>(track.Objects.size()))
        return;
    const std::string name =
        common::AnsiToUtf8(track.Objects[static_cast<std::size_t>(index)].FileName);
    SetText(name_, name);
    SetText(current_, name);
}

void RenamerModel::Rename() {
    // A name goes into the file as Windows-1252 bytes: one with characters outside that set is
    // refused rather than stored with "?" in their place.
    if (!HasAnsiForm(State(name_).Text)) {
        if (Value(list_) >= 0) ShowError(NoAnsiFormMessage(State(name_).Text));
        return;
    }
    const std::string newName = common::Utf8ToAnsi(State(name_).Text);
    const int index = Value(list_);
    if (!tools::RenameNameAccepted(newName) || index < 0) return;
    track::TrackRecord& track = Context().MutableDoc().Track;
    if (!tools::RenameObject(track, index, newName, Ticked(allOfSameName_))) return;
    SetText(current_, common::AnsiToUtf8(track.Objects[static_cast<std::size_t>(index)].FileName));
    TrackChanged();
}

void RenamerModel::Refresh() {
    const track::TrackRecord& track = Context().MutableDoc().Track;
    const bool enabled = tools::RenamerEnabled(track);
    for (int row : {list_, name_, allOfSameName_, button_}) SetEnabled(row, enabled);
    std::vector<std::string> entries;
    if (enabled) {
        const std::size_t count =
            std::min(static_cast<std::size_t>(track.ObjectCount), track.Objects.size());
        entries.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            entries.push_back(tools::RenamerEntry(static_cast<std::int32_t>(i)));
        }
    }
    if (State(list_).Items != entries) Mutable(list_).Items = std::move(entries);
    SetValue(list_, enabled ? 0 : -1);
    if (enabled) ObjectSelected(0);
}

}  // namespace railkit::app
