// The 3DS Renamer page: the object list, the new name, the box and Rename (also Enter in the
// text box), and its help text. The window and railkit-cli share its rules.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/page_model.h"
#include "track/track_record.h"

namespace railkit::app {

extern const PageParts kRenamerPage;

// The name of the page's action, as Undo names it.
inline constexpr const char* kActionRename = "Rename 3DS Objects";

// Returns true when the list and its controls are enabled: when the track has an object.
bool RenamerEnabled(const track::TrackRecord& track);

// Returns the list entry of object index (0-based): "Object " and the 1-based number with at
// least two digits ("Object 01", "Object 100").
std::string RenamerEntry(std::int32_t index);

// Returns true when a new name (ANSI bytes, one per character) is applied: when it is longer
// than 4 characters. A shorter one is ignored without a message box.
bool RenameNameAccepted(std::string_view newName);

// Returns "3 objects renamed to Oak.3ds." (newName in UTF-8).
std::string RenameFeedback(std::int64_t renamed, std::string_view newName);

// Why the renamer refused a name.
enum class RenameRefusal {
    TooShort,   // 4 characters or fewer
    NoObject,   // no object is selected
    NotStored,  // a character has no Windows-1252 form, so the file cannot hold it
};

// Returns "Not renamed: the name "Oak" must be longer than 4 characters (as in Oak.3ds)." and
// the like; character is the first character that cannot be stored (NotStored only, UTF-8).
std::string RenameRefusedFeedback(RenameRefusal reason, std::string_view newName,
                                  std::string_view character = {});

}  // namespace railkit::app
