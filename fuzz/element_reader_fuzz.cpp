// Feeds arbitrary bytes to the element decoder; whatever it accepts must encode and decode again
// to the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "element/element_io.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    railkit::element::ElementRecord element;
    if (!railkit::element::DecodeElement(input, element)) return 0;
    const auto first = railkit::element::EncodeElement(element);
    // A file already in the writer's own form decodes to the record just encoded, so the round
    // trip is proven by the one comparison; any other file must reach that form in one step.
    if (std::ranges::equal(first, input)) return 0;
    railkit::element::ElementRecord again;
    if (!railkit::element::DecodeElement(first, again)) std::abort();
    if (railkit::element::EncodeElement(again) != first) std::abort();
    return 0;
}
