#include "tools/page_rules.h"

namespace railkit::tools {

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

float ScaleFactor(int value) { return static_cast<float>(value / 10000.0); }

std::string ScaleLabel(int value, const common::NumberSeparators& separators) {
    return common::FormatNumber(value / 10000.0 * 100.0, "##0.00", separators) + "%";
}

float RotateAngle(int value) { return static_cast<float>(static_cast<std::int16_t>(value - 360)); }

std::string RotateLabel(int value) {
    return std::to_string(static_cast<std::int16_t>(value - 360)) + " degrees.";
}

RemoveFlags RemoveFlagsFromBoxes(const std::array<bool, 13>& ticked) {
    RemoveFlags f;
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

bool ShuttleEnabled(const track::TrackRecord& track) { return !track.CompleteCircuit; }

bool RenamerEnabled(const track::TrackRecord& track) { return track.ObjectCount >= 1; }

std::string RenamerEntry(std::int32_t index) {
    const std::int64_t number = std::int64_t{index} + 1;
    std::string digits = std::to_string(number < 0 ? -number : number);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return std::string("Object ") + (number < 0 ? "-" : "") + digits;
}

bool RenameNameAccepted(std::string_view newName) { return newName.size() > 4; }

}  // namespace railkit::tools
