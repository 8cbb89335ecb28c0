// Feeds arbitrary bytes to the track decoder; whatever it accepts must encode and decode again to
// the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "track/track_io.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    railkit::track::TrackRecord track;
    railkit::common::Status error;
    if (!railkit::track::DecodeTrack(input, track, &error)) return 0;
    const auto first = railkit::track::EncodeTrack(track);
    // A file already in the writer's own form decodes to the record just encoded, so the round
    // trip is proven by the one comparison; any other file must reach that form in one step.
    if (std::ranges::equal(first, input)) return 0;
    railkit::track::TrackRecord again;
    if (!railkit::track::DecodeTrack(first, again)) std::abort();
    if (railkit::track::EncodeTrack(again) != first) std::abort();
    return 0;
}
