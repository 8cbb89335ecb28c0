#include "preview/palette.h"

namespace railkit::preview {

Rgb TrackSegmentColour(std::int32_t segType) {
    if (segType < 0 || segType >= static_cast<std::int32_t>(kTrackPalette.size())) {
        return kTrackPalette[0];
    }
    return kTrackPalette[static_cast<std::size_t>(segType)];
}

}  // namespace railkit::preview
