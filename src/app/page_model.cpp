#include "app/page_model.h"

#include <algorithm>

#include "app/amounts.h"

namespace railkit::app {

ControlState InitialState(const ControlRow& row) {
    ControlState state;
    state.Enabled = (row.Flags & kDisabled) == 0;
    state.Visible = (row.Flags & kHidden) == 0;
    state.Place = row.Place;
    switch (row.Kind) {
        case ControlKind::ScrollBar:
            state.Value = row.Range.Value;
            break;
        case ControlKind::CheckBox:
        case ControlKind::Option:
            state.Value = (row.Flags & kChecked) != 0 ? 1 : 0;
            break;
        case ControlKind::ComboBox:
        case ControlKind::ProgressBar:
            state.Value = -1;
            break;
        default:
            break;
    }
    // Text boxes and the overview start empty; everything else shows its caption.
    if (row.Kind != ControlKind::TextBox && row.Kind != ControlKind::TextView &&
        row.Kind != ControlKind::ComboBox) {
        state.Text = DisplayText(row.Caption);
    }
    return state;
}

PageModel::PageModel(PageContext& context, int page, std::span<const ControlRow> rows)
    : context_(context), page_(page), rows_(rows) {
    states_.reserve(rows_.size());
    for (const ControlRow& row : rows_) states_.push_back(InitialState(row));
}

const ControlState& PageModel::State(int row) const {
    return states_.at(static_cast<std::size_t>(row));
}

int PageModel::Row(std::string_view name, int index) const { return FindRow(rows_, name, index); }

void PageModel::SetPlace(int row, Rect place) {
    if (State(row).Place != place) Mutable(row).Place = place;
}

ControlState& PageModel::Mutable(int row) {
    context_.PageChanged(page_);
    return states_.at(static_cast<std::size_t>(row));
}

void PageModel::SetEnabled(int row, bool enabled) {
    if (State(row).Enabled != enabled) Mutable(row).Enabled = enabled;
}

void PageModel::SetText(int row, std::string text) {
    if (State(row).Text != text) Mutable(row).Text = std::move(text);
}

void PageModel::SetValue(int row, int value) {
    if (State(row).Value != value) Mutable(row).Value = value;
}

void PageModel::Press(int) {}

void PageModel::Change(int row, int value) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    const ControlRow& control = rows_[static_cast<std::size_t>(row)];
    if (control.Kind == ControlKind::Option) {
        if (value == 0) return;  // an option is cleared only by choosing another
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (rows_[i].Kind == ControlKind::Option && rows_[i].Group == control.Group &&
                static_cast<int>(i) != row) {
                SetValue(static_cast<int>(i), 0);
            }
        }
        value = 1;
    }
    if (control.Kind == ControlKind::ScrollBar) {
        value = std::max(0, std::min(value, control.Range.Max));
    }
    SetValue(row, value);
}

void PageModel::Edit(int row, const std::string& text) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    SetText(row, text);
}

void PageModel::Enter(int) {}

std::string PageModel::ActionName(const ControlRow&) const { return {}; }

std::string PageModel::Feedback(const ControlRow&, const RecordSnapshot&) const { return {}; }

std::optional<std::string> PageModel::Refusal(const ControlRow&, bool) const {
    return std::nullopt;
}

int PageModel::AmountBar() const {
    const AmountRule* rule = Amount();
    return rule != nullptr ? Row(rule->Bar) : -1;
}

int PageModel::AmountLabel() const {
    const AmountRule* rule = Amount();
    return rule != nullptr ? Row(rule->Label) : -1;
}

std::string PageModel::AmountQuestion() const {
    const AmountRule* rule = Amount();
    const int row = rule != nullptr ? Row(rule->Question) : -1;
    if (row < 0) return {};
    return DisplayText(rows_[static_cast<std::size_t>(row)].Caption);
}

void PageModel::TrackChanged() {
    context_.RefreshTrackPages();
    context_.HasChanged();
}

void PageModel::ElementChanged() {
    context_.RefreshElementPages();
    context_.HasChanged();
}

void PageModel::ShowError(const std::string& text) {
    MessageRequest request{kErrorTitle,     text, "", MessageIcon::Exclamation, MessageButtons::Ok,
                           context_.Owner()};
    context_.Ask().ShowMessage(request);
}

}  // namespace railkit::app
