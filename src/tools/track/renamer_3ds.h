// 3DS Renamer: changes the model file name that scenery objects refer to.
#pragma once

#include <cstdint>
#include <string>

#include "track/track_record.h"

namespace railkit::tools {

// Sets the FileName of object index (0-based) to newName (ANSI bytes, stored exactly as given).
// When allOfSameName, every object whose FileName equals the old name of object index without
// regard to case (Windows-1252 lower case, whole string) gets newName instead. Returns false, and
// changes nothing, when index is not an object of the track.
bool RenameObject(track::TrackRecord& track, std::int32_t index, const std::string& newName,
                  bool allOfSameName);

}  // namespace railkit::tools
