// Feeds arbitrary bytes to the track decoder; whatever it accepts must encode and decode again to
// the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "track/track_io.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    railkit::track::TrackRecord track;
    railkit::common::Status error;
    if (!railkit::track::DecodeTrack(std::span(data, size), track, &error)) return 0;
    const auto first = railkit::track::EncodeTrack(track);
    railkit::track::TrackRecord again;
    if (!railkit::track::DecodeTrack(first, again)) std::abort();
    if (railkit::track::EncodeTrack(again) != first) std::abort();
    return 0;
}
