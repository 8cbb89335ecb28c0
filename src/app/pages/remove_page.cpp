/*
 * Lets the user tick categories of track data and removes them in one step. A box keeps one index
 * from the caption table through boxes_ to the flag it sets, although the boxes are created in
 * another order. Box changes made by the user or by the select buttons go through Change, which
 * keeps the two sub-options of the first box in step. The remove button turns the ticks into flags
 * for RemoveData, and the feedback is then written from the same boxes.
 */
#include "app/pages/remove_page.h"

#include <algorithm>
#include <string_view>

#include "app/page_rows.h"

namespace railkit::app {
namespace {

using namespace rows;

constexpr int kBoxCount = 13;

Rows BuildRows() {
    // Captions, places and flags share this index, so moving an entry here means moving it in
    // kPlaces, kReadingOrder and RemoveFlagsFromBoxes too.
    constexpr const char* kCaptions[kBoxCount] = {"Track",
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
    // The track with its two sub-options, then supports, scenery and texts.
    constexpr int kPlaces[kBoxCount][2] = {{16, 16},  {32, 36},   {32, 56},  {16, 84},  {16, 104},
                                           {16, 124}, {16, 144},  {256, 16}, {256, 36}, {256, 56},
                                           {256, 84}, {256, 104}, {16, 164}};
    constexpr const char* kButtons[3] = {"Select All", "UnSelect All", "Remove Selected Data"};
    // Created in reading order (the left column, then the right), which is the Tab order:
    // "Wooden Catwalks" stands below "Support Beams".
    constexpr int kReadingOrder[kBoxCount] = {0, 1, 2, 3, 4, 5, 6, 12, 7, 8, 9, 10, 11};
    Rows rows;
    for (int i : kReadingOrder) {
        // The row carries the caption index i and not its creation position: "Wooden Catwalks" is
        // created eighth but is still chkRemove 12.
        Add(rows,
            Box("chkRemove", i, kCaptions[i], {kPlaces[i][0], kPlaces[i][1], 220, 17}, false));
    }
    for (int i = 0; i < 3; ++i) {
        // Buttons stand 128 apart, so the third starts at 16 + 256 = 272; it is wider, 137 against
        // 121, for its longer caption.
        Add(rows, Button("btnRemove", i, kButtons[i], {16 + 128 * i, 200, i == 2 ? 137 : 121, 23}));
    }
    return rows;
}

class RemoveModel : public PageModel {
  public:
    RemoveModel(PageContext& context, int page, std::span<const ControlRow> rows)
        : PageModel(context, page, rows) {
        // Looks rows up by name and index, so boxes_[12] is "Wooden Catwalks" whatever its place
        // in the row list.
        for (int i = 0; i < kBoxCount; ++i)
            boxes_[static_cast<std::size_t>(i)] = Row("chkRemove", i);
        for (int i = 0; i < 3; ++i) buttons_[static_cast<std::size_t>(i)] = Row("btnRemove", i);
    }

    void Change(int row, int value) override {
        // The base class runs first because BoxClicked reads the value of box 0 back and must see
        // the new one.
        PageModel::Change(row, value);
        // A change of any box, by the user or by Select All, runs the click rule.
        if (std::find(boxes_.begin(), boxes_.end(), row) != boxes_.end()) BoxClicked();
    }

    void Press(int row) override {
        if (row == buttons_[0] || row == buttons_[1]) {
            // Goes through Change and not straight to the values, so that the sub-options are
            // enabled or disabled along with box 0.
            for (int box : boxes_) Change(box, row == buttons_[0] ? 1 : 0);
            return;
        }
        if (row != buttons_[2]) return;
        // A grey box counts as ticked, and so does a disabled one.
        std::array<bool, kBoxCount> ticked{};
        for (int i = 0; i < kBoxCount; ++i)
            ticked[static_cast<std::size_t>(i)] = Ticked(boxes_[static_cast<std::size_t>(i)]);
        tools::RemoveData(Context().MutableDoc().Track, RemoveFlagsFromBoxes(ticked));
        TrackChanged();
    }

    std::string ActionName(const ControlRow&) const override { return kActionRemoveData; }

    std::string Feedback(const ControlRow&, const RecordSnapshot&) const override {
        std::vector<std::string> removed;
        // Walks the rows in creation order, so "Wooden Catwalks" is named right after "Support
        // Beams". The names come from the box values, not from a comparison with the snapshot.
        for (std::size_t i = 0; i < Rows().size(); ++i) {
            const ControlRow& box = Rows()[i];
            if (std::string_view(box.Name) != "chkRemove") continue;
            if (State(static_cast<int>(i)).Value != 0) removed.push_back(DisplayText(box.Caption));
        }
        return RemoveFeedback(removed);
    }

  private:
    void BoxClicked() {
        // Only the value 1 disables the sub-options; with any other value of box 0 they stay
        // enabled. Their own values are not touched here.
        const bool enabled = RemoveSubOptionsEnabled(Value(boxes_[0]) == 1);
        SetEnabled(boxes_[1], enabled);
        SetEnabled(boxes_[2], enabled);
    }

    std::array<int, kBoxCount> boxes_{};
    std::array<int, 3> buttons_{};
};

std::unique_ptr<PageModel> MakeModel(PageContext& context, int page,
                                     std::span<const ControlRow> rows) {
    return std::make_unique<RemoveModel>(context, page, rows);
}

}  // namespace

const PageParts kRemovePage{&BuildRows, &MakeModel};

// Indexes follow the caption table. Box 12 sits between 6 and 7 here to follow the order of the
// flags.
tools::RemoveFlags RemoveFlagsFromBoxes(const std::array<bool, 13>& ticked) {
    tools::RemoveFlags f;
    f.RemoveTrack = ticked[0];
    f.RemoveTunnels = ticked[1];
    f.RemoveCustomColors = ticked[2];
    f.RemoveFreeNodes = ticked[3];
    f.RemoveFundNodes = ticked[4];
    f.RemovePrefabNodes = ticked[5];
    f.RemoveBeams = ticked[6];
    f.RemoveCatwalks = ticked[12];
    f.RemoveTerrain = ticked[7];
    f.RemoveTrees = ticked[8];
    f.RemoveObjects = ticked[9];
    f.RemoveComment = ticked[10];
    f.RemoveEnvironment = ticked[11];
    return f;
}

bool RemoveSubOptionsEnabled(bool trackTicked) { return !trackTicked; }

std::string RemoveFeedback(const std::vector<std::string>& categories) {
    if (categories.empty()) return "Nothing was selected to remove.";
    std::string text = "Removed ";
    // Puts " and " before the last name and ", " before the others: three names give "Removed
    // Track, Terrain and Trees." and a single one gives "Removed Trees."
    for (std::size_t i = 0; i < categories.size(); ++i) {
        if (i > 0) text += i + 1 == categories.size() ? " and " : ", ";
        text += categories[i];
    }
    return text + ".";
}

}  // namespace railkit::app
