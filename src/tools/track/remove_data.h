// Remove Data: drops whole categories of content from a track.
#pragma once

#include "track/track_record.h"

namespace railkit::tools {

// The thirteen categories of the Remove Data page, in the order RemoveData takes them.
struct RemoveFlags {
    bool RemoveTrack = false;
    bool RemoveTunnels = false;
    bool RemoveCustomColors = false;
    bool RemoveFreeNodes = false;
    bool RemoveFundNodes = false;
    bool RemovePrefabNodes = false;
    bool RemoveBeams = false;
    bool RemoveCatwalks = false;
    bool RemoveTerrain = false;
    bool RemoveTrees = false;
    bool RemoveObjects = false;
    bool RemoveComment = false;
    bool RemoveEnvironment = false;
};

// Removes each ticked category by setting its count to 0, its flag to false or its text to
// empty; list contents beyond a count stay in memory. Removing the track sets only NodeCount to
// 0 and skips the tunnel and colour steps. The tunnel and colour flags are cleared on segments
// 0 .. NodeCount - 1 that exist (never past SegmentCount). Cannot fail.
void RemoveData(track::TrackRecord& track, const RemoveFlags& flags);

}  // namespace railkit::tools
