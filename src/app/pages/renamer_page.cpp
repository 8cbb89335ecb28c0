/*
 * Renames the object files that a track refers to, in the track record only. A refresh fills the
 * list from the record and selects the first entry, and selecting an entry copies its name into
 * the label and the text box. The button and Enter both lead to Rename, which checks the typed
 * text, changes the record and reports the change. Names are Windows-1252 in the record and UTF-8
 * in the controls, so each crossing converts them. After an attempt, Feedback counts what changed
 * by comparing snapshots, while Refusal works out the reason from the controls.
 */
#include "app/pages/renamer_page.h"

#include <algorithm>
#include <vector>

#include "app/feedback.h"
#include "app/page_rows.h"
#include "app/typed_text.h"
#include "common/ansi_text.h"
#include "tools/track/renamer_3ds.h"

namespace railkit::app {
namespace {

using namespace rows;

constexpr const char* kHelp =
    "    3DS Renamer only renames the 3DS Object filename in the track file itself.  It does not "
    "rename the file on your hard drive.  You can rename an object to point into a subfolder of "
    "the NoLimits Object folder, however this will make the object useless to the Track Editor "
    "because the Track Editor does not look within subfolders.  If you wish to rename objects to "
    "subfolders, do so with caution.";

Rows BuildRows() {
    return {Of(ControlKind::ComboBox, "cmbTDSRenamer", -1, "", {16, 16, 113, 21}),
            Label("lblTDSRenamer", -1, "", {140, 20, 349, 13}),
            Of(ControlKind::TextBox, "txtTDSRenamer", -1, "", {16, 48, 345, 21}),
            Button("btnTDSRenamer", -1, "Rename", {368, 47, 97, 23}),
            Box("chkTDSRenamer", -1, "Rename all objects of same name.", {16, 78, 300, 17}, true),
            Help("Label22", kHelp, {16, 108, 473, 80})};
}

class RenamerModel : public PageModel {
  public:
    RenamerModel(PageContext& context, int page, std::span<const ControlRow> rows)
        : PageModel(context, page, rows),
          list_(Row("cmbTDSRenamer")),
          current_(Row("lblTDSRenamer")),
          name_(Row("txtTDSRenamer")),
          button_(Row("btnTDSRenamer")),
          allOfSameName_(Row("chkTDSRenamer")) {}

    void Change(int row, int value) override {
        // The base class handles the new value before the name fields are filled to match it.
        PageModel::Change(row, value);
        if (row == list_) ObjectSelected(value);
    }

    void Press(int row) override {
        if (row == button_) Rename();
    }

    void Enter(int row) override {
        // Enter in the text box renames as the button does.
        if (row == name_) Rename();
    }

    // Rebuilds the list (one entry per object) and selects the first entry; with no objects the
    // list, the text box, the box and the button are disabled.
    void Refresh() override {
        const track::TrackRecord& track = Doc().Track;
        const bool enabled = RenamerEnabled(track);
        for (int row : {list_, name_, allOfSameName_, button_}) SetEnabled(row, enabled);
        std::vector<std::string> entries;
        if (enabled) {
            // The stored count may exceed the objects present, so the smaller number wins. The
            // cast cannot meet a negative count, because enabled means that ObjectCount is at
            // least 1.
            const std::size_t count =
                std::min(static_cast<std::size_t>(track.ObjectCount), track.Objects.size());
            entries.reserve(count);
            for (std::size_t i = 0; i < count; ++i) {
                entries.push_back(RenamerEntry(static_cast<std::int32_t>(i)));
            }
        }
        // Mutable is called only when the entries differ, so a refresh with the same number of
        // objects leaves the list as it is.
        if (State(list_).Items != entries) Mutable(list_).Items = std::move(entries);
        // -1 stands for no selection; Rename and RefusedText test for it.
        SetValue(list_, enabled ? 0 : -1);
        // Called directly so that the fields show the current name of object 0 even if the list
        // already stood on 0.
        if (enabled) ObjectSelected(0);
    }

    std::string ActionName(const ControlRow&) const override { return kActionRename; }

    std::string Feedback(const ControlRow&, const RecordSnapshot& before) const override {
        const track::TrackRecord& track = Doc().Track;
        // The snapshot must hold a TrackRecord; std::get throws for any other alternative.
        const track::TrackRecord& old = std::get<track::TrackRecord>(before);
        // The smaller used count bounds the loop, since both records are read at the same index.
        const std::int64_t count = std::min(UsedCount(old.ObjectCount, old.Objects.size()),
                                            UsedCount(track.ObjectCount, track.Objects.size()));
        std::int64_t renamed = 0;
        for (std::int64_t i = 0; i < count; ++i) {
            const auto k = static_cast<std::size_t>(i);
            // Objects that already had the new name are not counted, as their name did not change.
            if (old.Objects[k].FileName != track.Objects[k].FileName) ++renamed;
        }
        return RenameFeedback(renamed, State(name_).Text);
    }

    // A press on Rename or Enter in the name that renamed nothing says why.
    std::optional<std::string> Refusal(const ControlRow& row, bool enter) const override {
        // Enter counts only in the name box and a press only on the button; other rows give no
        // refusal text.
        const int pressed = Row(row.Name, row.Index);
        if (pressed != (enter ? name_ : button_)) return std::nullopt;
        return RefusedText();
    }

  private:
    void ObjectSelected(int index) {
        const track::TrackRecord& track = Doc().Track;
        // The index must lie within both the stored count and the vector. An index of -1 also ends
        // here and leaves the fields as they were.
        if (index < 0 || index >= track.ObjectCount ||
            index >= static_cast<int>(track.Objects.size()))
            return;
        const std::string name =
            common::AnsiToUtf8(track.Objects[static_cast<std::size_t>(index)].FileName);
        SetText(name_, name);
        SetText(current_, name);
    }

    void Rename() {
        // A name goes into the file as Windows-1252 bytes: one with characters outside that set
        // is refused rather than stored with "?" in their place.
        if (!HasAnsiForm(State(name_).Text)) {
            // The error is shown only with an object selected; without one, RefusedText gives the
            // missing selection as the reason.
            if (Value(list_) >= 0) ShowError(NoAnsiFormMessage(State(name_).Text));
            return;
        }
        const std::string newName = common::Utf8ToAnsi(State(name_).Text);
        const int index = Value(list_);
        if (!RenameNameAccepted(newName) || index < 0) return;
        // The mutable document is requested only after the checks, so a refused name never reaches
        // it.
        track::TrackRecord& track = Context().MutableDoc().Track;
        if (!tools::RenameObject(track, index, newName, Ticked(allOfSameName_))) return;
        // Reads the name back from the record, so the label shows what was stored and not what was
        // typed.
        SetText(current_,
                common::AnsiToUtf8(track.Objects[static_cast<std::size_t>(index)].FileName));
        TrackChanged();
    }

    // Returns why the renamer did not rename ("" when it is not known).
    std::string RefusedText() const {
        const std::string& typed = State(name_).Text;
        // The missing selection comes first, because no name could be applied without one. The
        // length comes last, after every character is known to convert.
        if (Value(list_) < 0) return RenameRefusedFeedback(RenameRefusal::NoObject, typed);
        // The first character without a Windows-1252 code.
        for (std::size_t i = 0; i < typed.size();) {
            // The lead byte gives the length of the UTF-8 character: 0xC3 starts 2 bytes, 0xE2
            // starts 3 and 0xF0 starts 4. Lower bytes count as 1, so the loop always advances, and
            // substr stops at the end of a cut-off character.
            std::size_t length = 1;
            const auto lead = static_cast<unsigned char>(typed[i]);
            if (lead >= 0xF0) {
                length = 4;
            } else if (lead >= 0xE0) {
                length = 3;
            } else if (lead >= 0xC0) {
                length = 2;
            }
            const std::string character = typed.substr(i, length);
            // A character can be stored if it survives the trip to ANSI and back; one that was
            // replaced on the way comes back different.
            if (common::AnsiToUtf8(common::Utf8ToAnsi(character)) != character) {
                return RenameRefusedFeedback(RenameRefusal::NotStored, typed, character);
            }
            i += length;
        }
        if (!RenameNameAccepted(common::Utf8ToAnsi(typed))) {
            return RenameRefusedFeedback(RenameRefusal::TooShort, typed);
        }
        return {};
    }

    int list_, current_, name_, button_, allOfSameName_;
};

std::unique_ptr<PageModel> MakeModel(PageContext& context, int page,
                                     std::span<const ControlRow> rows) {
    return std::make_unique<RenamerModel>(context, page, rows);
}

}  // namespace

const PageParts kRenamerPage{&BuildRows, &MakeModel};

bool RenamerEnabled(const track::TrackRecord& track) { return track.ObjectCount >= 1; }

std::string RenamerEntry(std::int32_t index) {
    // Widened before adding 1, so the largest 32-bit index gives 2147483648 instead of
    // overflowing.
    const std::int64_t number = std::int64_t{index} + 1;
    std::string digits = std::to_string(number < 0 ? -number : number);
    // Pads the digits before the sign is added: index 0 gives "Object 01", index 99 gives "Object
    // 100" and index -3 gives "Object -02".
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return std::string("Object ") + (number < 0 ? "-" : "") + digits;
}

// ".3ds" alone has 4 characters and is refused, so a name with that extension needs at least one
// more.
bool RenameNameAccepted(std::string_view newName) { return newName.size() > 4; }

std::string RenameFeedback(std::int64_t renamed, std::string_view newName) {
    return Counted(renamed, "object", "objects") + " renamed to " + std::string(newName) + ".";
}

std::string RenameRefusedFeedback(RenameRefusal reason, std::string_view newName,
                                  std::string_view character) {
    switch (reason) {
        case RenameRefusal::TooShort:
            return "Not renamed: the name \"" + std::string(newName) +
                   "\" must be longer than 4 characters (as in Oak.3ds).";
        case RenameRefusal::NoObject:
            return "Not renamed: no object is selected.";
        case RenameRefusal::NotStored:
            return "Not renamed: the character \"" + std::string(character) +
                   "\" cannot be stored in a track file.";
    }
    // Reached only by a value outside the enumeration, as each case above returns.
    return "Not renamed.";
}

}  // namespace railkit::app
