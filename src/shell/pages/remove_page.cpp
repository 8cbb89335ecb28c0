#include "shell/pages/remove_page.h"

#include "shell/page_widgets.h"
#include "tools/page_rules.h"
#include "tools/track/remove_data.h"

namespace railkit::shell {

namespace {

constexpr const char* kBoxCaptions[RemovePage::kBoxCount] = {"Track",
                                                             "Tunnels",
                                                             "Custom Colors",
                                                             "Free Nodes",
                                                             "Fundamental Nodes (Footers)",
                                                             "Pre-Fabricated Support Nodes",
                                                             "Support Beams",
                                                             "Terrain",
                                                             "Trees",
                                                             "3D Objects",
                                                             "Author's Comments",
                                                             "Prefered Environment",
                                                             "Wooden Catwalks"};

constexpr const char* kButtonCaptions[3] = {"Select All", "UnSelect All", "Remove Selected Data"};

// Where each box stands: the track with its two sub-options, then supports, scenery and texts.
struct BoxPlace {
    int Left;
    int Top;
};
constexpr BoxPlace kBoxPlaces[RemovePage::kBoxCount] = {
    {16, 16},  {32, 36},  {32, 56},  {16, 84},  {16, 104},  {16, 124}, {16, 144},
    {256, 16}, {256, 36}, {256, 56}, {256, 84}, {256, 104}, {16, 164}};

}  // namespace

RemovePage::RemovePage(ShellContext& context, QWidget* parent) : ToolPage(context, parent) {
    for (int i = 0; i < kBoxCount; ++i) {
        boxes_[i] = MakeCheckBox(this, ArrayName("chkRemove", i), kBoxCaptions[i],
                                 kBoxPlaces[i].Left, kBoxPlaces[i].Top, 220, 17, false);
        // A change of the value, by the user or by code, runs the click rule.
        connect(boxes_[i], &QCheckBox::stateChanged, this, [this] { BoxClicked(); });
    }
    for (int i = 0; i < 3; ++i) {
        QPushButton* button = MakeButton(this, ArrayName("btnRemove", i), kButtonCaptions[i],
                                         16 + 128 * i, 200, i == 2 ? 137 : 121, 23);
        connect(button, &QPushButton::clicked, this, [this, i] { ButtonClicked(i); });
    }
}

void RemovePage::BoxClicked() {
    const bool enabled = tools::RemoveSubOptionsEnabled(boxes_[0]->checkState() == Qt::Checked);
    boxes_[1]->setEnabled(enabled);
    boxes_[2]->setEnabled(enabled);
}

void RemovePage::ButtonClicked(int index) {
    if (index == 0 || index == 1) {
        for (QCheckBox* box : boxes_) box->setCheckState(index == 0 ? Qt::Checked : Qt::Unchecked);
        return;
    }
    // A grey box counts as ticked, and so does a disabled one.
    std::array<bool, kBoxCount> ticked{};
    for (int i = 0; i < kBoxCount; ++i) ticked[i] = boxes_[i]->checkState() != Qt::Unchecked;
    const tools::RemoveFlags flags = tools::RemoveFlagsFromBoxes(ticked);
    tools::RemoveData(Context().Doc().Track, flags);
    TrackChanged();
}

}  // namespace railkit::shell
