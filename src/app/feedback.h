// The short line a tool page shows after an action, saying in numbers what changed ("Tunnels
// toggled on 204 segments.", "Moved 5.00 m north."), or why the action was refused; and the
// names of the actions as the Edit menu's "Undo <action>" shows them. Each text is a function of
// the action's inputs and results only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/number_format.h"

namespace railkit::app {

// The names of the tool actions ("Undo Move", "Redo Toggle Tunnels").
inline constexpr const char* kActionRemoveData = "Remove Data";
inline constexpr const char* kActionMove = "Move";
inline constexpr const char* kActionScale = "Scale";
inline constexpr const char* kActionRotate = "Rotate";
inline constexpr const char* kActionMirror = "Mirror";
inline constexpr const char* kActionShuttle = "Make Shuttle";
inline constexpr const char* kActionBackwards = "Backwards Rebuild";
inline constexpr const char* kActionSmooth = "Smooth Nodes";
inline constexpr const char* kActionRename = "Rename 3DS Objects";
inline constexpr const char* kActionReverse = "Reverse Element";
inline constexpr const char* kActionElementRotate = "Rotate Element";
// The tunnel actions by mode (0 toggle, 1 all, 2 none), as their buttons read.
const char* TunnelActionName(int mode);

// "1 segment", "204 segments": a count with its noun in the singular or plural.
std::string Counted(std::int64_t count, std::string_view singular, std::string_view plural);

// Remove Data: "Removed Trees and 3D Objects." naming the categories removed (by their box
// captions, in page order); "Nothing was selected to remove." when none was.
std::string RemoveFeedback(const std::vector<std::string>& categories);

// Move: "Moved 5.00 m north." for button index 0 N, 1 S, 2 E, 3 W, 4 U ("up"), 5 D ("down"),
// the distance in metres with two decimals and the user's separators.
std::string MoveFeedback(int direction, double metres, const common::NumberSeparators& separators);

// Scale: "Scaled to 250.00%." (the factor 1 is 100 %).
std::string ScaleFeedback(double factor, const common::NumberSeparators& separators);

// Track Rotate: "Rotated by 90 degrees." (negative angles with their sign).
std::string RotateFeedback(double degrees, const common::NumberSeparators& separators);

// Mirror: "Mirrored north to south." (axis 0) or "Mirrored east to west." (axis 1).
std::string MirrorFeedback(int axis);

// Tunnel Test: "Tunnels toggled on 204 segments.", "Tunnels set on ...", "Tunnels cleared on
// ..." for mode 0, 1 and 2.
std::string TunnelFeedback(int mode, std::int64_t segments);

// Shuttle: "Shuttle made: 48 nodes, 47 segments." with the counts after the action.
std::string ShuttleFeedback(std::int64_t nodes, std::int64_t segments);

// Backwards Rebuild: "Track rebuilt backwards: 24 nodes."
std::string BackwardsFeedback(std::int64_t nodes);

// Node Smoother: "Smoothed 24 nodes."
std::string SmoothFeedback(std::int64_t nodes);

// 3DS Renamer: "3 objects renamed to Oak.3ds." (newName in UTF-8).
std::string RenameFeedback(std::int64_t renamed, std::string_view newName);

// Why the 3DS Renamer refused a name.
enum class RenameRefusal {
    TooShort,   // 4 characters or fewer
    NoObject,   // no object is selected
    NotStored,  // a character has no Windows-1252 form, so the file cannot hold it
};
// "The name Oak must be longer than 4 characters (as in Oak.3ds)." and the like; character is
// the first character that cannot be stored (NotStored only, UTF-8).
std::string RenameRefusedFeedback(RenameRefusal reason, std::string_view newName,
                                  std::string_view character = {});

// Element Reverse: "Element reversed: 5 nodes."
std::string ReverseFeedback(std::int64_t nodes);

// Element Rotate: "Rotated by 90 degrees about the X axis." for button index 0 X, 1 Z, 2 Y (the
// order of the page's buttons).
std::string ElementRotateFeedback(int axisButton, double degrees,
                                  const common::NumberSeparators& separators);

// The organizer's run: "Organized 2 environments: 4 textures copied, 4 loose files moved.", or
// "Nothing to organize." when it changed nothing.
std::string OrganizerFeedback(std::int64_t environments, std::int64_t textures,
                              std::int64_t looseFiles);

// The association written: "File association written for you." (the user's own registry) or
// "... for all users."; "File association not written completely." when a step failed.
std::string AssociationFeedback(bool written, bool perUser);

// The detail under a file's error message: the file as the user named it on the first line,
// then the reader's or writer's technical reason (when there is one), which calls the file "the
// file" where it named it, so that the path is given once.
std::string FileDetail(std::string_view path, std::string_view reason);

}  // namespace railkit::app
